#pragma once

// Plays the running app by itself (--autoplay): before each frame it may put
// fingers down, move or lift them through the director's TouchInput.
class Autoplay {
public:
    virtual ~Autoplay() = default;
    // frame counts from 0; time is the game time before this frame, in seconds.
    virtual void beforeFrame(int frame, float time) = 0;
};
