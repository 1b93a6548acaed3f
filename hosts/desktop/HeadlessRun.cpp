/*
 * Runs a program without a window, on simulated time: each turn of the loop lets the autoplay act,
 * steps the driver one frame, passes on new log lines and takes the screenshots now due. The
 * preparation has a fixed order, with the temporary directory checked first and the host and
 * recorder ready before the app starts.
 */
#include "hosts/desktop/HeadlessRun.h"

#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "engine/Application.h"
#include "engine/Director.h"
#include "engine/Log.h"
#include "engine/testing/HeadlessDriver.h"
#include "hosts/desktop/DesktopLog.h"
#include "hosts/desktop/RecordedRun.h"
#include "hosts/desktop/ScreenshotPlan.h"

int refuseWithoutTempDir(const char* run, const std::string& problem) {
    std::fprintf(stderr, "zibbo: no temporary directory for %s (%s); set TMPDIR to a writable directory. "
                 "Stopping rather than writing into the real save.\n", run, problem.c_str());
    return 1;
}

int runHeadless(const DesktopOptions& options, DesktopProgram& program) {
    engine::DriverOptions driverOptions;
    driverOptions.language = options.language;
    driverOptions.echoLog = options.verbose;
    engine::HeadlessDriver driver(driverOptions);
    // Without --verbose only the lines that report something wrong, as they come.
    size_t echoed = 0;
    // `echoed` remembers how far the driver's log has been read, so each call prints only what was
    // added since the last one. Verbose runs skip the printing, because echoLog was already asked
    // for.
    auto echoWarnings = [&] {
        const std::vector<std::string>& lines = driver.logLines();
        for (; echoed < lines.size(); ++echoed)
            if (!options.verbose && !isRoutineLogLine(lines[echoed])) std::fprintf(stderr, "%s\n", lines[echoed].c_str());
    };
    if (!driver.writableProblem().empty()) return refuseWithoutTempDir("the headless run", driver.writableProblem());
    if (program.beforeHeadless) program.beforeHeadless();
    std::unique_ptr<InputRecorder> recorder;
    // The recorder has to exist before start(): its constructor pins the clock and copies the save
    // files as they stand.
    if (!options.recordFile.empty()) {
        prepareRecordedHost(program);
        recorder = startRecording(options.recordFile,
                                  recordedStartOf(options, driverOptions.clock, options.autoplay ? "headless autoplay" : "headless"),
                                  program);
    }
    bool started = driver.start(*program.app, float(options.deviceWidth), float(options.deviceHeight));
    echoWarnings();
    if (!started) {
        std::fprintf(stderr, "zibbo: the app did not launch\n");
        return 1;
    }
    float seconds = options.seconds > 0 ? options.seconds : kDefaultHeadlessSeconds;
    ScreenshotPlan plan(options.screenshotDir, seconds);
    Autoplay* autoplay = options.autoplay ? program.autoplay.get() : nullptr;
    if (options.autoplay && !autoplay) engine::log("zibbo: %s has no autoplay; running untouched", program.name.c_str());

    // The small subtraction absorbs rounding: 12 s at 1/60 s may divide to slightly over 720, and
    // ceil would then add a 721st frame.
    int frames = static_cast<int>(std::ceil(seconds / driver.dt() - 1e-3f));
    int shots = 0;
    engine::Director* director = engine::Director::getInstance();
    for (int frame = 0; frame < frames && !director->isEnded(); ++frame) {
        if (autoplay) autoplay->beforeFrame(frame, frame * driver.dt());
        driver.step();
        echoWarnings();
        // The step is done, so the time is that of the frame's end. due() is asked again until it
        // returns an empty path, as one frame may owe several pictures.
        for (std::string path = plan.due((frame + 1) * driver.dt()); !path.empty(); path = plan.due((frame + 1) * driver.dt())) {
            if (driver.screenshot(path)) {
                std::printf("screenshot %s\n", path.c_str());
                ++shots;
            }
        }
    }
    std::printf("zibbo: %s ran %d frames (%.1f s) headless at %dx%d, %d screenshots, %d missing assets%s%s\n",
                program.name.c_str(), driver.framesStepped(), double(driver.framesStepped() * driver.dt()),
                options.deviceWidth, options.deviceHeight, shots, driver.missingAssetCount(),
                driver.missingAssetCount() ? ": " : "", driver.missingAssetNames().c_str());
    // finish() writes the closing frame count and stops observing before the digest is printed.
    if (recorder) {
        recorder->finish();
        printDigest();
    }
    return 0;
}
