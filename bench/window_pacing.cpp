// Frame pacing of the window loop: the game played by the session bot in a real
// window at 720 x 1280 for 20 seconds, each frame's start stamped on the steady
// clock. Prints the frames per second and the frame intervals' median, p99 and
// worst, and names the screen of each frame whose work took over 20 ms. Needs a
// display (run it under xvfb-run); SDL_RENDER_DRIVER=software measures the
// software path. Stops with status 1 when no window opens.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/AppDelegate.h"
#include "app/Screens.h"
#include "app/bots/SessionBot.h"
#include "bench/FrameFigures.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/ShownScene.h"
#include "engine/TouchInput.h"
#include "engine/WindowHost.h"

using namespace engine;

int main(int argc, char** argv) {
    float seconds = argc > 1 ? std::strtof(argv[1], nullptr) : 20.0f;
    char dir[] = "/tmp/zibbo-pacing-XXXXXX";
    if (!mkdtemp(dir)) {
        std::fprintf(stderr, "window pacing: no temporary directory; stopping\n");
        return 1;
    }
    FileUtils::getInstance()->setWritablePath(dir);

    AppDelegate app;
    SessionBot bot(1, 6.0f, SessionBot::kAutoplayMissChance);
    std::vector<BenchClock::time_point> starts;
    starts.reserve(size_t(seconds * 70));
    float lastTime = 0;
    WindowHostOptions options;
    options.frameWidth = 720;
    options.frameHeight = 1280;
    options.seconds = seconds;
    options.beforeFrame = [&](int frame, float time) {
        starts.push_back(BenchClock::now());
        float dt = frame == 0 ? 0 : time - lastTime;
        lastTime = time;
        Vec2 tap;
        if (!bot.decide(shownScene(), dt, tap)) return;
        TouchInput* touches = Director::getInstance()->getTouchInput();
        touches->began(2, tap);
        touches->ended(2, tap);
    };
    std::vector<double> work;
    work.reserve(starts.capacity());
    std::vector<std::string> screens;  // what each frame showed, to name the slow ones
    screens.reserve(starts.capacity());
    options.afterFrame = [&](int, float) {
        work.push_back(msSince(starts.back()));
        ScreenId id;
        screens.push_back(screenIdOf(shownScene(), id) ? screenName(id) : "none");
    };
    if (runInWindow(app, options) != 0 || starts.size() < 120) {
        std::fprintf(stderr, "window pacing: no window ran (no display? try xvfb-run); stopping\n");
        return 1;
    }
    // The launch's first second (loading, first decodes) is left out.
    std::vector<double> intervals;
    for (size_t i = 61; i < starts.size(); ++i)
        intervals.push_back(std::chrono::duration<double, std::milli>(starts[i] - starts[i - 1]).count());
    double total = std::chrono::duration<double>(starts.back() - starts[60]).count();
    Figures f = summarise(intervals);
    Figures w = summarise(std::vector<double>(work.begin() + 61, work.end()));
    std::printf("window pacing at 720x1280, %.0f s of a bot session (renderer: %s)\n", seconds,
                std::getenv("SDL_RENDER_DRIVER") ? std::getenv("SDL_RENDER_DRIVER") : "SDL's choice");
    std::printf("  %.2f frames a second (target >= 59.5); interval median %.2f ms, p99 %.2f ms (target <= 20), "
                "worst %.2f ms\n",
                double(intervals.size()) / total, f.median, f.p99, f.max);
    std::printf("  work of a frame (update, draw, present): median %.2f ms, p99 %.2f ms, worst %.2f ms\n", w.median,
                w.p99, w.max);
    long slow = 0;
    for (double i : intervals) slow += i > 20.0;
    std::printf("  %ld of %zu intervals over 20 ms\n", slow, intervals.size());
    for (size_t i = 61; i < work.size(); ++i)
        if (work[i] > 20.0) std::printf("    frame %zu on the %s screen: work %.2f ms (at %.6f s of the steady clock, to match a trace)\n", i, screens[i].c_str(), work[i], std::chrono::duration<double>(starts[i].time_since_epoch()).count());
    return 0;
}
