/*
 * Holds the steps that recording and replaying have in common, so that both set up the host,
 * restart an ended game and report the end state the same way.
 */
#include "hosts/desktop/RecordedRun.h"

#include <cstdio>

#include "app/Screens.h"
#include "engine/Director.h"
#include "engine/GLView.h"
#include "engine/UserDefault.h"
#include "engine/DeviceLanguage.h"
#include "engine/Log.h"
#include "hosts/desktop/SimulatedHost.h"
#include "hosts/desktop/StateDigest.h"

RecordedStart recordedStartOf(const DesktopOptions& options, std::time_t clockStart, const std::string& source) {
    RecordedStart start;
    start.deviceWidth = options.deviceWidth;
    start.deviceHeight = options.deviceHeight;
    // Asked of DeviceLanguage, since options.language is empty when no language was given.
    start.languageCode = engine::DeviceLanguage::code();
    start.languageRegion = engine::DeviceLanguage::region();
    start.clockStart = clockStart;
    start.source = source;
    return start;
}

void prepareRecordedHost(DesktopProgram& program) {
    if (SimulatedHost* host = program.simulatedHost) host->answerWithFrames(true);
}

bool restartIfEnded(engine::Application& app, int frameWidth, int frameHeight) {
    engine::Director* director = engine::Director::getInstance();
    if (!director->isEnded()) return false;
    engine::log("the game ended; it starts again from its save");
    // The order matters: the old scenes and caches go first, then the view gets its size and the
    // settings are read from the save, so that the launch finds all of them as a new process
    // would.
    director->reset();
    director->purgeCachedData();
    director->getOpenGLView()->setFrameSize(float(frameWidth), float(frameHeight));
    engine::UserDefault::getInstance()->reload();
    app.applicationDidFinishLaunching();
    return true;
}

std::unique_ptr<InputRecorder> startRecording(const std::string& path, const RecordedStart& start,
                                              DesktopProgram& program) {
    auto recorder = std::make_unique<InputRecorder>(path, start);
    if (!recorder->isOpen()) std::fprintf(stderr, "zibbo: cannot write the recording %s\n", path.c_str());
    // The callback keeps a bare pointer, so the program's host must live as long as the recorder
    // delivers frames.
    if (SimulatedHost* host = program.simulatedHost) recorder->setBeforeFrame([host](float dt) { host->advance(dt); });
    return recorder;
}

std::string printDigest() {
    std::string line = digestLine(takeStateDigest());
    std::printf("zibbo: %s\n", line.c_str());
    // Flushed so that the line is out at once, even into a pipe.
    std::fflush(stdout);
    return line;
}
