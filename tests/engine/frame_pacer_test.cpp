#include "engine/FramePacer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

using engine::FramePacer;

namespace {

constexpr double kInterval = 1.0 / 60;

// A window loop on a clock of its own: each frame works for `work(n)` seconds,
// then sleeps to the pacer's deadline and wakes up to `overshoot` late, as a
// system sleep does. Returns the times between frame starts.
template <class Work>
std::vector<double> runLoop(int frames, Work work, double overshoot) {
    FramePacer pacer(kInterval);
    std::vector<double> intervals;
    double now = 0, lastStart = 0;
    unsigned wobble = 12345;
    for (int n = 0; n < frames; ++n) {
        if (n > 0) intervals.push_back(now - lastStart);
        lastStart = now;
        now += work(n);
        double deadline = pacer.nextDeadline(now);
        wobble = wobble * 1103515245u + 12345u;
        now = deadline + overshoot * double((wobble >> 16) % 1000) / 1000.0;
    }
    return intervals;
}

double framesPerSecond(const std::vector<double>& intervals) {
    double sum = 0;
    for (double i : intervals) sum += i;
    return double(intervals.size()) / sum;
}

double p99(std::vector<double> intervals) {
    std::sort(intervals.begin(), intervals.end());
    return intervals[size_t(std::ceil(0.99 * double(intervals.size()))) - 1];
}

}  // namespace

TEST(FramePacerTest, HoldsTheDisplaysPaceWhenTheWorkIsWellUnderTheInterval) {
    struct Case {
        const char* what;
        double overshoot;
    } cases[] = {{"a precise wake-up", 0.0}, {"a sleep a millisecond late", 0.001}, {"three milliseconds late", 0.003}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // 8 ms of work, every 37th frame 14 ms.
        auto intervals = runLoop(3600, [](int n) { return n % 37 == 0 ? 0.014 : 0.008; }, c.overshoot);
        EXPECT_GE(framesPerSecond(intervals), 59.5);
        EXPECT_LE(p99(intervals), 0.020);
    }
}

TEST(FramePacerTest, AStallSkipsTheFramesItMissedAndTheLoopComesBackOnTheGrid) {
    FramePacer pacer(kInterval);
    double first = pacer.nextDeadline(0.005);
    EXPECT_NEAR(first, 0.005 + kInterval, 1e-12);
    // Back on time, then a frame that took 50 ms (three deadlines gone by).
    EXPECT_NEAR(pacer.nextDeadline(first + 0.008), first + kInterval, 1e-12);
    double late = pacer.nextDeadline(first + kInterval + 0.050);
    EXPECT_GT(late, first + kInterval + 0.050);
    double phase = std::fmod(late - first, kInterval);
    EXPECT_TRUE(phase < 1e-9 || kInterval - phase < 1e-9) << "deadline off the grid by " << phase;
    EXPECT_EQ(pacer.skippedFrames(), 3);
}

TEST(FramePacerTest, ALateWakeUpShortensTheNextWaitInsteadOfPushingTheGridBack) {
    FramePacer pacer(kInterval);
    double d1 = pacer.nextDeadline(0);
    // Woke 4 ms late and worked 8 ms: the next frame is still due one interval after d1.
    EXPECT_NEAR(pacer.nextDeadline(d1 + 0.004 + 0.008), d1 + kInterval, 1e-12);
}

TEST(FramePacerTest, RestartAndANewIntervalStartAFreshGrid) {
    FramePacer pacer(kInterval);
    pacer.nextDeadline(0);
    pacer.restart();
    EXPECT_NEAR(pacer.nextDeadline(10.0), 10.0 + kInterval, 1e-9);
    pacer.setInterval(1.0 / 30);
    EXPECT_NEAR(pacer.nextDeadline(20.0), 20.0 + 1.0 / 30, 1e-9);
}
