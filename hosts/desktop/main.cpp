/*
 * Reads the command line and starts one kind of run: a tour, a monkey run, a replay, a headless
 * run or a game in a window, checked in that order. The window run is put together here: it claims
 * the save directory, settles language and sound, starts a recording if asked, then hangs
 * autoplay, screenshots and the closing digest on the window's frame hooks. The exit status is 2
 * for bad options and 1 when the progress is held by another copy; otherwise the run chosen
 * decides it.
 */
#include <cstdio>
#include <ctime>
#include <memory>
#include <string>
#include <vector>

#include "engine/Application.h"
#include "engine/AudioEngine.h"
#include "engine/DeviceLanguage.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/UserDefault.h"
#include "engine/WindowHost.h"
#include "engine/testing/Screenshot.h"
#include "hosts/desktop/DesktopLog.h"
#include "hosts/desktop/DesktopOptions.h"
#include "hosts/desktop/DesktopProgram.h"
#include "hosts/desktop/HeadlessRun.h"
#include "hosts/desktop/LanguageFlag.h"
#include "hosts/desktop/RecordedRun.h"
#include "hosts/desktop/SaveDirectory.h"
#include "hosts/desktop/ScreenshotPlan.h"
#include "hosts/desktop/tour/ScreenTour.h"

namespace {

// Messages go to standard error, apart from the screenshot lines on standard output.
void say(const std::string& line) { std::fprintf(stderr, "zibbo: %s\n", line.c_str()); }

// The player's progress for a game in a window: this process's alone, or a
// throwaway copy when it cannot be written. False when another copy plays on it.
bool claimProgress(SaveDirectory& save) {
    if (save.state() == SaveDirectory::State::HeldByAnother) {
        say(save.message());
        return false;
    }
    if (save.state() == SaveDirectory::State::NotWritable) {
        std::string problem;
        std::string copy = save.makeThrowawayCopy(problem);
        // An empty path means that no copy was made and `problem` says why. The game starts all
        // the same, since only progress held by another copy stops it.
        if (copy.empty()) {
            say(save.message() + "; " + problem + ", so the game plays on in memory");
        } else {
            // The saves go somewhere that takes them, so nothing else is said about them.
            engine::FileUtils::getInstance()->setWritablePath(copy);
            engine::UserDefault::getInstance()->forget();
            say(save.message() + "; playing on a copy that is gone when the game ends");
        }
    }
    return true;
}

int runWindowed(const DesktopOptions& options, DesktopProgram& program) {
    // Declared outside the block so that the object lasts until the window run returns.
    std::unique_ptr<SaveDirectory> save;
    if (program.savesProgress) {
        save = std::make_unique<SaveDirectory>(engine::FileUtils::getInstance()->writablePathSetting());
        // This comes before the user defaults are read below, so a switch to the throwaway copy is
        // already made when the saved language is looked up.
        if (!claimProgress(*save)) return 1;
    }
    if (!options.language.empty()) {
        engine::DeviceLanguage::setOverride(options.language);
        engine::UserDefault* defaults = engine::UserDefault::getInstance();
        // -1 stands for no saved language. A program that saves no progress gets no note, as it
        // has no saved choice to compare with.
        std::string note = program.savesProgress ? languageFlagNote(options.language, defaults->getIntegerForKey("lan", -1),
                                                                     defaults->getIntegerForKey("lanSub", 0))
                                                 : "";
        if (!note.empty()) say(note);
    }
    // ALSA, below SDL, prints its own lines when there is no sound card; the
    // engine's one line about it says all the player needs.
    std::string chatter = quietStderr([] { engine::AudioEngine::getInstance()->useDeviceBackend(); });
    if (options.verbose && !chatter.empty()) std::fprintf(stderr, "%s", chatter.c_str());

    // Stays null without a record file; the end hook below is set only when it exists.
    std::unique_ptr<InputRecorder> recorder;
    if (!options.recordFile.empty()) {
        prepareRecordedHost(program);
        recorder = startRecording(options.recordFile, recordedStartOf(options, std::time(nullptr), "window"), program);
    }

    engine::WindowHostOptions window;
    window.title = "Zibbo - " + program.name + " - " + std::to_string(options.deviceWidth) + "x" +
                   std::to_string(options.deviceHeight);
    window.frameWidth = options.deviceWidth;
    window.frameHeight = options.deviceHeight;
    window.seconds = options.seconds;
    // Borrowed from the program, which the caller keeps alive for the whole run. It is null when
    // autoplay is off or the program has none.
    Autoplay* autoplay = options.autoplay ? program.autoplay.get() : nullptr;
    if (autoplay) window.beforeFrame = [autoplay](int frame, float time) { autoplay->beforeFrame(frame, time); };
    // The plan divides a run length into moments, so a run without a positive length borrows the
    // headless default.
    ScreenshotPlan plan(options.screenshotDir, options.seconds > 0 ? options.seconds : kDefaultHeadlessSeconds);
    if (!plan.empty()) {
        window.afterFrame = [&plan](int, float time) {
            // due hands out one file per call, and a slow frame may pass several moments, so it is
            // asked until it returns an empty path. The hooks capture `plan` and `recorder` by
            // reference, which holds because both outlive runInWindow.
            for (std::string path = plan.due(time); !path.empty(); path = plan.due(time))
                if (engine::saveScreenshot(path)) std::printf("screenshot %s\n", path.c_str());
        };
    }
    if (recorder) {
        window.atEnd = [&recorder] {
            recorder->finish();
            printDigest();
        };
    }
    int result = engine::runInWindow(*program.app, window);
    if (result != 0) std::fprintf(stderr, "zibbo: no window could be opened; try --headless --autoplay\n");
    return result;
}

// The game needs its generated pictures; without them the demo shows the engine instead.
bool chooseDemo(const DesktopOptions& options) {
    // Either flag settles the choice without looking at the files; with both set, the demo wins.
    if (options.demo || options.game) return options.demo;
    engine::FileUtils* files = engine::FileUtils::getInstance();
    // One file stands for the whole set of generated assets, so a partly built set still counts as
    // present.
    if (files->isFileExist("SceneLoading/loading.plist")) return false;
    std::fprintf(stderr, "zibbo: no generated assets in %s (build the assets target); showing the engine demo\n",
                 files->getAssetRoot().c_str());
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    DesktopOptions options;
    std::string error;
    std::vector<std::string> notes;
    if (!parseDesktopOptions(argc, argv, options, error, &notes)) {
        std::fprintf(stderr, "zibbo: %s\n%s", error.c_str(), desktopUsage());
        return 2;
    }
    if (options.help) {
        std::printf("%s", desktopUsage());
        return 0;
    }
    installDesktopLog(options.verbose);
    for (const std::string& note : notes) say(note);
    // Runs without a window start from an empty writable directory: no language is saved there.
    if (options.headless) {
        // -1 and 0 are the same values the window run gets as defaults when nothing is saved.
        std::string note = languageFlagNote(options.language, -1, 0);
        if (!note.empty()) say(note);
    }
    // A tour is checked first, so it wins over monkey, replay and headless. These runs use the
    // game program even when its assets are missing; only the last choice below falls back to the
    // demo.
    if (!options.tourDir.empty()) {
        DesktopProgram program = makeGameProgram();
        return runScreenTour(options, program);
    }
    if (options.monkey || !options.replayFile.empty()) {
        DesktopProgram program = makeGameProgram();
        // With both given, the monkey run wins and the replay file is ignored.
        return options.monkey ? runMonkey(options, program) : runReplay(options, program);
    }
    DesktopProgram program = chooseDemo(options) ? makeDemoProgram() : makeGameProgram();
    return options.headless ? runHeadless(options, program) : runWindowed(options, program);
}
