/*
 * Plays a recording back in a temporary directory of its own and runs the monkey's checks on it.
 * The recorded files, language and clock are put in place before the app launches; after that,
 * inputs are delivered in their recorded order and each frame entry is stepped with its own frame
 * time. A fault is reported but does not stop the replay, so the digest still describes the end of
 * the whole recording.
 */
#include <stdlib.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "app/Screens.h"
#include "engine/Application.h"
#include "engine/DeviceLanguage.h"
#include "engine/Director.h"
#include "engine/TouchInput.h"
#include "engine/UserDefault.h"
#include "engine/testing/HeadlessDriver.h"
#include "hosts/desktop/HeadlessRun.h"
#include "hosts/desktop/MonkeyChecks.h"
#include "hosts/desktop/RecordedRun.h"
#include "hosts/desktop/SimulatedHost.h"

namespace {

// A recording cut short by a crash may lack its last run of input-free frames
// (they are written thirty at a time): a replay steps that many more.
constexpr int kFramesACrashMayLose = 30;

// Hands over one input between frames; the next step lets the game act on it. Frames entries do
// nothing here because runReplay steps them itself.
void deliver(const RecordedInput& input, engine::HeadlessDriver& driver, SimulatedHost* host) {
    using Kind = RecordedInput::Kind;
    switch (input.kind) {
        case Kind::Frames: break;
        case Kind::Down: driver.touchDown(input.point, input.id); break;
        case Kind::Move: driver.touchMove(input.point, input.id); break;
        case Kind::Up: driver.touchUp(input.point, input.id); break;
        case Kind::Cancel: engine::Director::getInstance()->getTouchInput()->cancelled(input.id); break;
        case Kind::Back: driver.backKey(); break;
        case Kind::Video: driver.videoResult(input.value); break;
        case Kind::Background: driver.background(); break;
        case Kind::Foreground: driver.foreground(); break;
        case Kind::SignIn:
            // A program without a simulated host has no sign-in to change, so the input is passed
            // over.
            if (host) host->setSignedIn(input.value != 0);
            break;
    }
}

// mkdtemp replaces the X's in `pattern` itself, so the same string is the result. Empty on
// failure, with the reason in `problem`.
std::string makeReplayDir(std::string& problem) {
    std::error_code error;
    std::filesystem::path base = std::filesystem::temp_directory_path(error);
    if (error) base = "/tmp";
    std::string pattern = (base / "zibbo-replay-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) {
        problem = base.string() + ": " + std::strerror(errno);
        return "";
    }
    return pattern;
}

}  // namespace

int runReplay(const DesktopOptions& options, DesktopProgram& program) {
    Recording recording;
    std::string error;
    if (!readRecording(options.replayFile, recording, error)) {
        std::fprintf(stderr, "zibbo: %s\n", error.c_str());
        return 2;
    }
    const RecordedStart& start = recording.start;
    // A directory of its own, whatever the environment names for headless saves:
    // the recording's files go into it.
    std::string problem;
    const std::string dir = makeReplayDir(problem);
    if (dir.empty()) return refuseWithoutTempDir("the replay", problem);
    // Covers every return below. It is declared before the driver and so destroyed after it, which
    // keeps the directory in place for as long as the driver exists.
    struct RemoveAtEnd {
        std::string dir;
        ~RemoveAtEnd() {
            std::error_code ignored;
            std::filesystem::remove_all(dir, ignored);
        }
    } removeAtEnd{dir};
    engine::DriverOptions driverOptions;
    driverOptions.writableDir = dir;
    driverOptions.language = start.languageCode;
    driverOptions.echoLog = options.verbose;
    driverOptions.clock = start.clockStart;
    engine::HeadlessDriver driver(driverOptions);
    if (!driver.writableProblem().empty()) return refuseWithoutTempDir("the replay", driver.writableProblem());
    // The driver's options were given the code alone; this adds the region.
    if (!start.languageCode.empty()) engine::DeviceLanguage::setOverride(start.languageCode, start.languageRegion);
    // These must be in place before the settings are reloaded and the app launches, or the game
    // would start from an empty save.
    for (const auto& [name, bytes] : start.files) {
        std::ofstream out(driver.writablePath() + name, std::ios::binary);
        out << bytes;
        if (!out) {
            std::fprintf(stderr, "zibbo: cannot write %s into the replay's directory\n", name.c_str());
            return 1;
        }
    }
    // The driver existed before the files did, so settings read earlier would not hold the
    // recorded values.
    engine::UserDefault::getInstance()->reload();
    prepareRecordedHost(program);
    GameTimeClock clock(start.clockStart);
    // Pinned before the launch, so that the app already sees the recorded start time while it
    // starts.
    clock.pinStart();
    if (!driver.start(*program.app, float(start.deviceWidth), float(start.deviceHeight))) {
        std::fprintf(stderr, "zibbo: the app did not launch\n");
        return 1;
    }
    // runMonkey writes a source of "monkey: " and its command, which turns the stuck check on;
    // another source, or a shorter one, leaves it off.
    MonkeyChecks checks(driver, start.source.compare(0, 6, "monkey") == 0);
    engine::Application* app = program.app.get();
    std::string fault;
    // Frame time for the extra frames below; the driver's own serves a recording that holds no
    // frames.
    float lastDt = driver.dt();
    // The restart comes before the clock and the step, as in the monkey's loop. Once a fault is
    // found the checks stop, so the first one is kept, but stepping goes on.
    auto stepFrame = [&](float dt) {
        if (start.exitRestarts) restartIfEnded(*app, start.deviceWidth, start.deviceHeight);
        clock.beforeFrame(dt);
        driver.step(1, dt);
        if (fault.empty()) {
            fault = checks.afterFrame(dt, app->isInBackground());
            if (!fault.empty())
                std::fprintf(stderr, "zibbo: at frame %d: %s\n", driver.framesStepped(), fault.c_str());
        }
    };
    for (const RecordedInput& input : recording.inputs) {
        if (input.kind != RecordedInput::Kind::Frames) {
            deliver(input, driver, program.simulatedHost);
            continue;
        }
        lastDt = input.dt;
        // One entry stands for `count` frames of equal length.
        for (int i = 0; i < input.count; ++i) stepFrame(input.dt);
    }
    if (!recording.ended) {
        std::fprintf(stderr, "zibbo: the recording ends without its end line (the run stopped early); "
                             "stepping %d more frames\n", kFramesACrashMayLose);
        // Stops once the game has ended, since no recorded frame says that it went on.
        for (int i = 0; i < kFramesACrashMayLose && !engine::Director::getInstance()->isEnded(); ++i) stepFrame(lastDt);
    }
    if (fault.empty()) {
        // Skipped after an earlier fault, which already decides the result.
        fault = checks.atEnd();
        if (!fault.empty()) std::fprintf(stderr, "zibbo: at the end: %s\n", fault.c_str());
    }
    std::printf("zibbo: replayed %d frames of %s%s\n", driver.framesStepped(), options.replayFile.c_str(),
                start.source.empty() ? "" : (" (" + start.source + ")").c_str());
    printDigest();
    return fault.empty() ? 0 : 1;
}
