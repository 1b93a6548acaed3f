#pragma once

namespace engine {

// The host's calls into the app that are not touches: the device's back key and
// the end of a rewarded video (1 = watched to the end, 2 = closed early or not
// available). The game installs one handler at start-up; the desktop host and
// the headless driver deliver through it, and know nothing of the game.
class HostEventHandler {
public:
    virtual ~HostEventHandler() = default;
    virtual void backKey() = 0;
    virtual void videoResult(int result) = 0;

    // Null uninstalls. The handler is not owned.
    static void install(HostEventHandler* handler);
    static HostEventHandler* installed();
    // Deliver to the installed handler; logged and dropped when there is none.
    static void sendBackKey();
    static void sendVideoResult(int result);
};

}  // namespace engine
