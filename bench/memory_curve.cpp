// Resident memory over a long session, headless, played as `zibbo --headless
// --monkey --seconds N --seed S` plays it (the monkey, its checks after every
// frame, its recording, a confirmed exit starting the game again) or by the
// session bot:
// the process's resident size and its high-water mark at every minute of game
// time, the pictures the texture cache holds then (decoded or copied to a
// device), the peak and where it was reached, the growth after the first five
// minutes, and what the picture budget costs: the pictures decoded while a frame
// waited because they had been let go. Game time runs far faster than the clock
// here; both are printed.
//
//   bench_memory_curve [--minutes 60] [--player monkey|bot] [--renderer null|offscreen] [--seed 1] [--device 1080x1920]
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "app/AppDelegate.h"
#include "app/Screens.h"
#include "app/bots/SessionBot.h"
#include "engine/ShownScene.h"
#include "engine/Texture2D.h"
#include "engine/TextureCache.h"
#include "engine/testing/HeadlessDriver.h"
#include "hosts/desktop/DesktopProgram.h"
#include "hosts/desktop/InputRecording.h"
#include "hosts/desktop/Monkey.h"
#include "hosts/desktop/MonkeyChecks.h"
#include "hosts/desktop/RecordedRun.h"

using namespace engine;

namespace {

struct Options {
    int minutes = 60;
    bool monkey = true;
    DriverRenderer renderer = DriverRenderer::Null;
    uint32_t seed = 1;
    int width = 1080, height = 1920;
};

bool parse(int argc, char** argv, Options& out) {
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        const char* value = i + 1 < argc ? argv[i + 1] : nullptr;
        if (!value) return false;
        ++i;
        if (arg == "--minutes") {
            out.minutes = std::atoi(value);
        } else if (arg == "--seed") {
            out.seed = uint32_t(std::strtoul(value, nullptr, 10));
        } else if (arg == "--player") {
            if (std::strcmp(value, "monkey") == 0) out.monkey = true;
            else if (std::strcmp(value, "bot") == 0) out.monkey = false;
            else return false;
        } else if (arg == "--renderer") {
            if (std::strcmp(value, "null") == 0) out.renderer = DriverRenderer::Null;
            else if (std::strcmp(value, "offscreen") == 0) out.renderer = DriverRenderer::OffScreen;
            else return false;
        } else if (arg == "--device") {
            if (std::sscanf(value, "%dx%d", &out.width, &out.height) != 2) return false;
        } else {
            return false;
        }
    }
    return out.minutes > 0 && out.width > 0 && out.height > 0;
}

// Kilobytes of a /proc/self/status line ("VmRSS:", "VmHWM:"); 0 when unreadable.
long statusKb(const char* key) {
    std::ifstream status("/proc/self/status");
    std::string line;
    const size_t length = std::strlen(key);
    while (std::getline(status, line))
        if (line.compare(0, length, key) == 0) return std::atol(line.c_str() + length);
    return 0;
}

double mb(long kb) { return kb / 1024.0; }
double mb(size_t bytes) { return double(bytes) / (1024.0 * 1024.0); }

std::string screenOf(const HeadlessDriver& driver) {
    ScreenId id;
    return screenIdOf(driver.runningScene(), id) ? screenName(id) : "none";
}

}  // namespace

int main(int argc, char** argv) {
    Options options;
    if (!parse(argc, argv, options)) {
        std::fprintf(stderr, "usage: bench_memory_curve [--minutes N] [--player monkey|bot] [--renderer null|offscreen] "
                             "[--seed S] [--device WxH]\n");
        return 2;
    }
    // The game over the simulated host, as the desktop program runs it.
    DesktopProgram program = makeGameProgram();
    if (program.beforeHeadless) program.beforeHeadless();
    DriverOptions driverOptions;
    driverOptions.renderer = options.renderer;
    driverOptions.language = "en";
    // The monkey's clock: apart for each seed, as the desktop program starts it.
    const std::time_t clock = 1700000000 + std::time_t(options.seed % 100000) * 1000;
    if (options.monkey) driverOptions.clock = clock;
    HeadlessDriver driver(driverOptions);
    std::unique_ptr<InputRecorder> recorder;
    std::unique_ptr<Monkey> monkey;
    std::unique_ptr<MonkeyChecks> checks;
    const std::string recording = "/tmp/bench-memory-curve-" + std::to_string(::getpid()) + ".zrec";
    if (options.monkey) {
        if (!program.simulatedHost) {
            std::fprintf(stderr, "memory curve: no simulated host for the monkey\n");
            return 1;
        }
        DesktopOptions desktop;
        desktop.deviceWidth = options.width;
        desktop.deviceHeight = options.height;
        prepareRecordedHost(program);
        RecordedStart start = recordedStartOf(desktop, clock, "bench_memory_curve");
        start.exitRestarts = true;
        recorder = startRecording(recording, start, program);
        monkey = std::make_unique<Monkey>(options.seed, driver, *program.simulatedHost, recorder.get());
        checks = std::make_unique<MonkeyChecks>(driver);
    }
    if (!driver.start(*program.app, float(options.width), float(options.height))) {
        std::fprintf(stderr, "memory curve: the headless driver refused to start; nothing to measure\n");
        return 1;
    }
    SessionBot bot(options.seed, 6.0f, SessionBot::kAutoplayMissChance);
    TextureCache* textures = TextureCache::getInstance();

    std::printf("memory over %d minutes of game time, %s (seed %u), %s renderer, %dx%d, picture budget %.0f MB\n",
                options.minutes, options.monkey ? "the monkey" : "the session bot", options.seed,
                options.renderer == DriverRenderer::Null ? "null" : "off-screen", options.width, options.height,
                mb(textures->pictureBudget()));
    std::printf("%6s %9s %9s %9s %12s %9s  %s\n", "minute", "RSS MB", "max MB", "HWM MB", "pictures MB", "wall s", "screen");

    const int framesPerMinute = int(60.0f / driver.dt() + 0.5f);
    const auto start = std::chrono::steady_clock::now();
    // The highest resident size sampled in minutes 5 to 10, and in the last five.
    long peakSampled = 0, minuteMax = 0, hwmAtFive = 0, maxFiveToTen = 0, maxLastFive = 0;
    int peakFrame = 0, hwmFrame = 0;
    long lastHwm = 0;
    std::string peakScreen, hwmScreen;
    auto row = [&](int minute) {
        const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        std::printf("%6d %9.1f %9.1f %9.1f %12.1f %9.1f  %s\n", minute, mb(statusKb("VmRSS:")), mb(minuteMax),
                    mb(statusKb("VmHWM:")), mb(textures->heldPictureBytes()), wall, screenOf(driver).c_str());
        std::fflush(stdout);
    };
    row(0);
    const int frames = options.minutes * framesPerMinute;
    std::string fault;
    for (int frame = 1; frame <= frames && fault.empty(); ++frame) {
        if (monkey) {
            monkey->beforeFrame(driver.dt());
            if (restartIfEnded(*program.app, options.width, options.height)) monkey->restarted();
        } else {
            Vec2 tap;
            if (bot.decide(shownScene(), driver.dt(), tap)) driver.tap(tap);
        }
        driver.step();
        if (checks) fault = checks->afterFrame(driver.dt(), monkey->inBackground());
        const long rss = statusKb("VmRSS:");
        // Reached inside a frame (a decode beside its device copy), so found by the frame it grew in.
        if (const long hwmNow = statusKb("VmHWM:"); hwmNow > lastHwm) {
            lastHwm = hwmNow;
            hwmFrame = frame;
            hwmScreen = screenOf(driver) + (driver.isInTransition() ? " (fading)" : "");
        }
        if (rss > minuteMax) minuteMax = rss;
        if (rss > peakSampled) {
            peakSampled = rss;
            peakFrame = frame;
            peakScreen = screenOf(driver) + (driver.isInTransition() ? " (fading)" : "");
        }
        if (frame > 5 * framesPerMinute && frame <= 10 * framesPerMinute && rss > maxFiveToTen) maxFiveToTen = rss;
        if (frame > frames - 5 * framesPerMinute && rss > maxLastFive) maxLastFive = rss;
        if (frame % framesPerMinute == 0) {
            const int minute = frame / framesPerMinute;
            row(minute);
            if (minute == 5) hwmAtFive = statusKb("VmHWM:");
            minuteMax = 0;
        }
    }
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    const long hwm = statusKb("VmHWM:");
    if (recorder) recorder->finish();
    std::remove(recording.c_str());
    if (!fault.empty()) {
        std::fprintf(stderr, "memory curve: the monkey found a fault after %d frames: %s\n", driver.framesStepped(),
                     fault.c_str());
        return 1;
    }
    const double gameSeconds = driver.framesStepped() * double(driver.dt());
    std::printf("game time %.1f min, wall time %.1f s (%.0fx real time), %ld %s\n", gameSeconds / 60, wall,
                gameSeconds / wall, monkey ? monkey->events() : long(bot.tapsMade()),
                monkey ? "monkey events" : "bot taps");
    const Texture2D::Decodes spot = Texture2D::decodedOnTheSpot();
    std::printf("pictures decoded when drawn (held undecoded, or let go when idle): %d, %.1f MB\n", spot.count,
                mb(spot.bytes));
    std::printf("peak resident memory (VmHWM): %.1f MB (target < 100), reached in the frame at minute %.2f, %s\n", mb(hwm),
                hwmFrame / double(framesPerMinute), hwmScreen.c_str());
    std::printf("highest sampled between frames: %.1f MB at minute %.1f, %s\n", mb(peakSampled),
                peakFrame / double(framesPerMinute), peakScreen.c_str());
    if (options.minutes >= 15)
        std::printf("growth after minute 5: high-water mark %+.1f MB; highest sampled in the last five minutes %.1f MB "
                    "against %.1f MB in minutes 5 to 10, %+.1f MB (target < 2)\n",
                    mb(hwm - hwmAtFive), mb(maxLastFive), mb(maxFiveToTen), mb(maxLastFive - maxFiveToTen));
    return 0;
}
