#pragma once

namespace engine {
class Sprite;
}

// A frame-by-frame effect player driven by its owner's tick. The owner embeds it by
// value, fills frames, durations and count once after init(), and calls update() only
// while current is 0 or more. The sprites belong to the owner's layer.
struct EffectAni {
    static constexpr int kMaxFrames = 30;

    engine::Sprite* frames[kMaxFrames] = {};
    float durations[kMaxFrames] = {};
    int current = -1;   // frame on show; -1 while idle
    int count = 0;      // frames in use, set by the owner
    float elapsed = 0;  // seconds on the current frame
    int mark = 0;       // the owner's latch
    bool finished = false;

    void init();
    void start();
    void update(float dt);
    void stop();
    bool isRunning() const { return current >= 0; }

private:
    int framesInUse() const;
};
