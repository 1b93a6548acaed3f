/*
 * Plays the game without a window under input drawn from a seed, and stops at the first check that
 * fails. Options become a starting clock, an optional richer save and a recording; then each pass
 * of the loop picks a frame time, lets the monkey act, steps the driver and runs the checks. The
 * save has to be written before the recording starts, and the recorder has to exist before the
 * monkey that is handed it. A failure prints the log's end and two ways to repeat the run; a pass
 * prints totals and the state digest.
 */
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>

#include "app/Screens.h"
#include "engine/Application.h"
#include "engine/Director.h"
#include "engine/testing/HeadlessDriver.h"
#include "hosts/desktop/HeadlessRun.h"
#include "hosts/desktop/Monkey.h"
#include "hosts/desktop/MonkeyChecks.h"
#include "hosts/desktop/RecordedRun.h"
#include "hosts/desktop/SimulatedHost.h"
#include "hosts/desktop/StateDigest.h"
#include "data/Collectables.h"
#include "data/UserOptions.h"

namespace {

// Game seconds a monkey plays when --seconds is not given.
constexpr float kDefaultMonkeySeconds = 60;
// The clock a monkey run starts at: fixed, and apart for each seed, so that the
// game's own draws differ from seed to seed.
constexpr std::time_t kMonkeyClock = 1700000000;

// Takes the effective length rather than options.seconds, so a run on the default length is
// repeated at that length too. Seconds are rounded up to a whole number, 90.5 giving 91, so the
// repeat lasts at least as long. The clock needs no flag, since it follows from the seed.
std::string repeatCommand(const DesktopOptions& options, float seconds) {
    std::string command = "zibbo --headless --monkey --seconds " + std::to_string(int(std::ceil(seconds))) +
                          " --seed " + std::to_string(options.seed);
    if (options.deviceWidth != 1080 || options.deviceHeight != 1920)
        command += " --device " + std::to_string(options.deviceWidth) + "x" + std::to_string(options.deviceHeight);
    if (!options.language.empty()) command += " --lang " + options.language;
    if (options.veteran) command += " --veteran";
    return command;
}

// A file the player named wins. Otherwise the process id in the name keeps two runs of the same
// seed from writing one file.
std::string recordingPath(const DesktopOptions& options) {
    if (!options.recordFile.empty()) return options.recordFile;
    std::error_code error;
    std::filesystem::path dir = std::filesystem::temp_directory_path(error);
    if (error) dir = "/tmp";
    return (dir / ("zibbo-monkey-" + std::to_string(options.seed) + "-" + std::to_string(::getpid()) + ".zrec")).string();
}

// Game seconds between two progress lines; a run no longer than this prints none.
constexpr double kProgressEvery = 600;

// The id starts as Loading so that it holds a value even when the running scene is no known
// screen.
ScreenId currentScreen(const engine::HeadlessDriver& driver) {
    ScreenId id = ScreenId::Loading;
    screenIdOf(driver.runningScene(), id);
    return id;
}

// Gives "a 3, b 5", in the map's order by name.
std::string listed(const std::map<std::string, long>& counts) {
    std::string out;
    for (const auto& [name, count] : counts) out += (out.empty() ? "" : ", ") + name + " " + std::to_string(count);
    return out.empty() ? "none" : out;
}

// The sizes are unsigned, so a log shorter than `lines` must start at 0: 10 - 25 would wrap to a
// huge index.
void printLastLog(const engine::HeadlessDriver& driver, size_t lines) {
    const std::vector<std::string>& log = driver.logLines();
    size_t from = log.size() > lines ? log.size() - lines : 0;
    std::fprintf(stderr, "zibbo: the log's last %zu lines:\n", log.size() - from);
    for (size_t i = from; i < log.size(); ++i) std::fprintf(stderr, "  %s\n", log[i].c_str());
}

// A player some weeks in: coins to spend, boosters, dance cards at many levels and
// about half the characters, drawn from the seed, written through the game's own
// save before it launches (the recording then carries that save).
void writeVeteranSave(uint32_t seed) {
    // The xorshift below would stay at 0 for ever from a zero state. Adding 1 in 64 bits keeps
    // even the largest seed from wrapping to 0, and the odd multiplier cannot turn a nonzero value
    // into 0.
    uint64_t state = 0x2545f4914f6cdd1dull * (uint64_t(seed) + 1);
    // Gives 0 to n - 1 for a positive n. Each call moves the shared state on, so a draw added or
    // moved changes what every later one gives for the same seed.
    auto draw = [&state](int n) {
        state ^= state << 13;
        state ^= state >> 7;
        state ^= state << 17;
        return int(state % uint64_t(n));
    };
    UserOptions* options = UserOptions::getInstance();
    options->loadData();
    // 50000 to 499999 coins.
    options->setCoin(50000 + draw(450000));
    for (int i = 0; i < kItemCount; ++i) options->setItem(i, draw(6));
    // Half the cards stay at 0; the others get 0 to kMaxCardLevel, so a drawn card may be 0 as
    // well. The second draw happens only for those others.
    for (int i = 0; i < kDanceCardCount; ++i) options->setDanceCard(i, draw(2) ? draw(kMaxCardLevel + 1) : 0);
    for (int i = 0; i < kTikoSlotCount; ++i) options->setTikoCard(i, draw(2));
    options->setPlayCnt(20 + draw(200));
    options->setFeverCnt(draw(60));
    options->saveData();
}

}  // namespace

// Gives 0 for a run that passed, 1 for a failed check or launch and 2 where there is no simulated
// host to play against.
int runMonkey(const DesktopOptions& options, DesktopProgram& program) {
    if (!program.simulatedHost) {
        std::fprintf(stderr, "zibbo: the monkey plays the game only\n");
        return 2;
    }
    const float seconds = options.seconds > 0 ? options.seconds : kDefaultMonkeySeconds;
    // Seeds lie 1000 s apart: seed 7 starts at 1700007000. The remainder keeps the latest start at
    // 1799999000, which still fits a signed 32-bit time; seeds 100000 apart share a clock.
    const std::time_t clock = kMonkeyClock + std::time_t(options.seed % 100000) * 1000;
    engine::DriverOptions driverOptions;
    driverOptions.language = options.language;
    driverOptions.echoLog = options.verbose;
    driverOptions.clock = clock;
    engine::HeadlessDriver driver(driverOptions);
    if (!driver.writableProblem().empty()) return refuseWithoutTempDir("the monkey", driver.writableProblem());

    const std::string command = repeatCommand(options, seconds);
    const std::string path = recordingPath(options);
    // Said first, so that even a crash's log tells how to repeat it.
    std::fprintf(stderr, "zibbo: monkey seed %u for %.0f s of game time (%s), recording to %s\n", options.seed,
                 double(seconds), command.c_str(), path.c_str());
    if (options.veteran) writeVeteranSave(options.seed);
    prepareRecordedHost(program);
    RecordedStart start = recordedStartOf(options, clock, "monkey: " + command);
    // Tells a replay to restart an ended game before its next frame, as the loop below does.
    start.exitRestarts = true;
    std::unique_ptr<InputRecorder> recorder = startRecording(path, start, program);
    SimulatedHost& host = *program.simulatedHost;
    // The monkey gets a bare pointer to the recorder, which is declared earlier and so outlives
    // it.
    Monkey monkey(options.seed, driver, host, recorder.get());
    MonkeyChecks checks(driver);

    const auto wallStart = std::chrono::steady_clock::now();
    if (!driver.start(*program.app, float(options.deviceWidth), float(options.deviceHeight))) {
        std::fprintf(stderr, "zibbo: the app did not launch\n");
        return 1;
    }
    std::string fault;
    // Summed in double, and the loop stops 1e-4 s short of the target, so rounding in thousands of
    // 1/60 s steps does not add a frame.
    double gameTime = 0;
    double nextProgress = kProgressEvery;
    // The frames' times as the recording has them: 1/60 s, now and then a hitch.
    while (gameTime < seconds - 1e-4 && fault.empty()) {
        // One dt serves the input, the step, the sum and the checks, so all of them agree on how
        // long the frame was.
        const float dt = monkey.frameTime(driver.dt());
        monkey.beforeFrame(dt);
        // A confirmed exit: the player starts the game again.
        if (restartIfEnded(*program.app, options.deviceWidth, options.deviceHeight)) monkey.restarted();
        driver.step(1, dt);
        gameTime += dt;
        // The first fault ends the loop, so the state reported below is that of the failing frame.
        fault = checks.afterFrame(dt, monkey.inBackground());
        // A long run says now and then how far it is, so a watcher sees it move.
        if (seconds > kProgressEvery && gameTime >= nextProgress) {
            // One step is enough, as a frame is far shorter than the interval.
            nextProgress += kProgressEvery;
            std::printf("zibbo: monkey at %.0f s of game time, %.0f s of wall time, %ld events, on %s\n", gameTime,
                        std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count(),
                        monkey.events(), screenName(currentScreen(driver)));
            std::fflush(stdout);
        }
    }
    // Finished before the last checks, so a fault found there also leaves a finished recording to
    // replay.
    recorder->finish();
    if (fault.empty()) fault = checks.atEnd();
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();

    // Left unset on purpose: it is read only when screenIdOf returns true.
    ScreenId id;
    const char* where = screenIdOf(driver.runningScene(), id) ? screenName(id) : "no screen";
    const int played = driver.framesStepped();
    if (!fault.empty()) {
        printLastLog(driver, 25);
        std::fprintf(stderr, "zibbo: monkey seed %u FAILED after %d frames (%.1f s of game time) on %s: %s\n",
                     options.seed, played, gameTime, where, fault.c_str());
        std::fprintf(stderr, "zibbo: repeat it with: %s\n", command.c_str());
        std::fprintf(stderr, "zibbo: or replay its recording: zibbo --headless --replay %s\n", path.c_str());
        return 1;
    }
    std::printf("zibbo: monkey seed %u played %d frames (%.1f s of game time) in %.1f s: %ld events (%s)\n",
                options.seed, played, gameTime, wall, monkey.events(),
                listed(monkey.counts()).c_str());
    std::printf("zibbo: screens (frames): %s\n", listed(checks.screensSeen()).c_str());
    std::printf("zibbo: popups (frames): %s\n", listed(checks.popupsSeen()).c_str());
    std::printf("zibbo: the player at the end: %s\n", snapshotPlayer().describe().c_str());
    printDigest();
    // A run that passed keeps its recording only when asked to.
    if (options.recordFile.empty()) std::remove(path.c_str());
    return 0;
}
