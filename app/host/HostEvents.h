#pragma once

// The host's two calls into the library. They may arrive on a host thread, so
// each only stores one flag that the running screen polls on its next frame.
class HostEvents {
public:
    // The device's back key.
    static void nativeExitGame();
    // A rewarded video ended: 1 watched to the end, 2 closed early or unavailable.
    static void vedioView(int result);
};
