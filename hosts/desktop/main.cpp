#include <cstdio>
#include <string>

#include "engine/Application.h"
#include "engine/AudioEngine.h"
#include "engine/DeviceLanguage.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/WindowHost.h"
#include "engine/testing/Screenshot.h"
#include "hosts/desktop/DesktopOptions.h"
#include "hosts/desktop/DesktopProgram.h"
#include "hosts/desktop/HeadlessRun.h"
#include "hosts/desktop/ScreenshotPlan.h"
#include "hosts/desktop/tour/ScreenTour.h"

namespace {

int runWindowed(const DesktopOptions& options, DesktopProgram& program) {
    if (!options.language.empty()) engine::DeviceLanguage::setOverride(options.language);
    engine::AudioEngine::getInstance()->useDeviceBackend();

    engine::WindowHostOptions window;
    window.title = "Zibbo - " + program.name + " - " + std::to_string(options.deviceWidth) + "x" +
                   std::to_string(options.deviceHeight);
    window.frameWidth = options.deviceWidth;
    window.frameHeight = options.deviceHeight;
    window.seconds = options.seconds;
    Autoplay* autoplay = options.autoplay ? program.autoplay.get() : nullptr;
    if (autoplay) window.beforeFrame = [autoplay](int frame, float time) { autoplay->beforeFrame(frame, time); };
    ScreenshotPlan plan(options.screenshotDir, options.seconds > 0 ? options.seconds : kDefaultHeadlessSeconds);
    if (!plan.empty()) {
        window.afterFrame = [&plan](int, float time) {
            for (std::string path = plan.due(time); !path.empty(); path = plan.due(time))
                if (engine::saveScreenshot(path)) std::printf("screenshot %s\n", path.c_str());
        };
    }
    int result = engine::runInWindow(*program.app, window);
    if (result != 0) std::fprintf(stderr, "zibbo: no window could be opened; try --headless --autoplay\n");
    return result;
}

// The game needs its generated pictures; without them the demo shows the engine instead.
bool chooseDemo(const DesktopOptions& options) {
    if (options.demo || options.game) return options.demo;
    engine::FileUtils* files = engine::FileUtils::getInstance();
    if (files->isFileExist("SceneLoading/loading.plist")) return false;
    std::fprintf(stderr, "zibbo: no generated assets in %s (build the assets target); showing the engine demo\n",
                 files->getAssetRoot().c_str());
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    DesktopOptions options;
    std::string error;
    if (!parseDesktopOptions(argc, argv, options, error)) {
        std::fprintf(stderr, "zibbo: %s\n%s", error.c_str(), desktopUsage());
        return 2;
    }
    if (options.help) {
        std::printf("%s", desktopUsage());
        return 0;
    }
    if (!options.tourDir.empty()) {
        DesktopProgram program = makeGameProgram();
        return runScreenTour(options, program);
    }
    DesktopProgram program = chooseDemo(options) ? makeDemoProgram() : makeGameProgram();
    return options.headless ? runHeadless(options, program) : runWindowed(options, program);
}
