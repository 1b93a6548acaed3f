#pragma once

namespace engine {

// Frame deadlines on one steady grid: frame n is due at start + n * interval, so a
// late wake-up shortens the next wait instead of pushing every later frame back.
// A loop that fell a whole frame behind (a stall, a slow frame) skips the missed
// deadlines and keeps the grid's phase. Pure arithmetic on the times it is given,
// so a test can drive it with a clock of its own.
class FramePacer {
public:
    explicit FramePacer(double interval) : interval_(interval) {}

    // Called when a frame's work is done, at `now` (seconds): the time the next
    // frame is due. Never before now.
    double nextDeadline(double now);
    // Forget the grid (after the background): the next frame is due one interval on.
    void restart() { started_ = false; }
    void setInterval(double interval);
    double interval() const { return interval_; }
    // Deadlines skipped so far because the loop was a whole frame late.
    long skippedFrames() const { return skipped_; }

private:
    double interval_;
    double deadline_ = 0;
    bool started_ = false;
    long skipped_ = 0;
};

}  // namespace engine
