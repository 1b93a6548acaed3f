/*
 * Runs an app without a window by driving the engine's singletons directly. The constructor
 * captures the log, resets the director, audio and clock, and points the file paths at a save
 * directory; start() then hands the director a renderer and launches the app, and step() turns the
 * director's main loop. Touches and host events go straight to the engine between those frames.
 * The destructor undoes the constructor's settings, so the saved paths and options must stay
 * untouched in between.
 */
#include "engine/testing/HeadlessDriver.h"

#include <stdlib.h>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <thread>

#include "engine/Application.h"
#include "engine/AudioEngine.h"
#include "engine/AutoreleasePool.h"
#include "engine/Clock.h"
#include "engine/DeviceLanguage.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/GLView.h"
#include "engine/HostEventHandler.h"
#include "engine/Image.h"
#include "engine/Log.h"
#include "engine/TouchInput.h"
#include "engine/UserDefault.h"
#include "engine/render/NullRenderer.h"
#include "engine/render/RecordingRenderer.h"
#include "engine/render/Renderer.h"
#include "engine/render/SdlOffscreenRenderer.h"
#include "engine/testing/Screenshot.h"

namespace engine {

// The main thread's lines go straight in; another thread's wait until the main
// thread reads, so that the main thread alone ever touches `lines`.
struct HeadlessDriver::LogStore {
    // The thread that constructs the driver counts as the main one. logLines(), logContains() and
    // clearLog() belong on that thread, as they use `lines` without a lock.
    std::thread::id mainThread = std::this_thread::get_id();
    std::vector<std::string> lines;
    std::mutex pendingMutex;
    std::vector<std::string> pending;
    // Waiting lines are appended in the order they arrived, behind what is already in `lines`. A
    // worker's line can therefore stand after a main-thread line that was written later.
    void take() {
        std::lock_guard<std::mutex> lock(pendingMutex);
        for (std::string& line : pending) lines.push_back(std::move(line));
        pending.clear();
    }
};

namespace {
// Not owned; it serves to notice a second driver, and holds the one constructed last.
HeadlessDriver* liveDriver = nullptr;

// A fresh directory under the system's temporary one; empty, with the reason, when none can be made.
std::string makeTempDir(std::string& problem) {
    const char* tmpdir = std::getenv("TMPDIR");
    std::error_code error;
    // An empty TMPDIR counts as unset, as the C library and mktemp take it.
    std::filesystem::path base =
        tmpdir && !*tmpdir ? std::filesystem::path("/tmp") : std::filesystem::temp_directory_path(error);
    // The overload taking an error code reports a missing or unusable directory here instead of
    // throwing.
    if (error) {
        problem = std::string(tmpdir ? tmpdir : "the temporary directory") + ": " + error.message();
        return "";
    }
    // mkdtemp replaces the six X in place, so the pattern has to be a writable string, and
    // afterwards it holds the name of the directory made.
    std::string pattern = (base / "zibbo-driver-XXXXXX").string();
    if (!mkdtemp(pattern.data())) {
        problem = base.string() + ": " + std::strerror(errno);
        return "";
    }
    return pattern;
}

TouchInput* touches() { return Director::getInstance()->getTouchInput(); }

// Null leaves the switch for the final return, which also catches a value outside the enum, so the
// result is never a null pointer.
std::unique_ptr<Renderer> makeRenderer(DriverRenderer kind) {
    switch (kind) {
        case DriverRenderer::Recording: return std::make_unique<RecordingRenderer>();
        case DriverRenderer::OffScreen: return std::make_unique<SdlOffscreenRenderer>();
        case DriverRenderer::Null: break;
    }
    return std::make_unique<NullRenderer>();
}
}  // namespace

// renderer_ is chosen from options_, since the argument has been moved from by then. This relies
// on options_ being declared before renderer_ in the class.
HeadlessDriver::HeadlessDriver(DriverOptions options)
    : options_(std::move(options)),
      renderer_(makeRenderer(options_.renderer)),
      log_(std::make_shared<LogStore>()) {
    // This message and the one about dt go out before the sink below is installed, so they reach
    // the sink already in place and not this driver's logLines().
    if (liveDriver) log("HeadlessDriver: a second driver while one lives; the engine state is shared");
    liveDriver = this;
    // Written as a negation so that NaN fails along with zero and negative values. stepSeconds()
    // divides by this dt.
    if (!(options_.dt > 0) || std::isinf(options_.dt)) {
        log("HeadlessDriver: dt %f is not usable; using 1/60", static_cast<double>(options_.dt));
        options_.dt = 1.0f / 60;
    }

    // The sink holds its own share of the store and no pointer to the driver, so the store lives
    // as long as the sink does.
    std::shared_ptr<LogStore> store = log_;
    bool echo = options_.echoLog;
    setLogSink([store, echo](const std::string& line) {
        if (std::this_thread::get_id() == store->mainThread) {
            store->lines.push_back(line);
        } else {
            std::lock_guard<std::mutex> lock(store->pendingMutex);
            store->pending.push_back(line);
        }
        if (echo) std::fprintf(stderr, "%s\n", line.c_str());
    });

    Director::getInstance()->reset();
    resetAudio();
    resetMissingAssets();
    if (options_.clock != 0) Clock::pin(options_.clock);
    if (!options_.language.empty()) DeviceLanguage::setOverride(options_.language);

    FileUtils* files = FileUtils::getInstance();
    // Both paths are saved before the early return below, because restoreEngine() writes them back
    // even for a driver that got no directory.
    previousAssetRoot_ = files->getAssetRoot();
    previousWritablePath_ = files->writablePathSetting();
    if (!options_.assetRoot.empty()) files->setAssetRoot(options_.assetRoot);
    // The option wins over the environment variable, and that over a temporary directory. Only the
    // last is owned, so a directory the caller named is not deleted.
    writablePath_ = options_.writableDir;
    const char* kept = std::getenv("ZIBBO_HEADLESS_SAVE_DIR");
    if (writablePath_.empty() && kept && *kept) writablePath_ = kept;
    if (writablePath_.empty()) {
        writablePath_ = makeTempDir(writableProblem_);
        ownsWritableDir_ = !writablePath_.empty();
    }
    // Never the directory set before: that is the player's real save.
    if (!writableProblem_.empty()) {
        log("HeadlessDriver: no temporary directory (%s); the app will not start", writableProblem_.c_str());
        return;
    }
    files->setWritablePath(writablePath_);
    // Read back, so that writablePath() and the removal in the destructor use the path as
    // FileUtils reports it.
    writablePath_ = files->getWritablePath();
    // Settings are kept in memory once read: read them from the new directory.
    UserDefault::getInstance()->reload();
}

// The engine is restored first, while the directory and the log sink still exist for scenes that
// save or log as they exit. The directory goes once the file paths no longer point at it, and the
// sink goes after that.
HeadlessDriver::~HeadlessDriver() {
    restoreEngine();
    if (ownsWritableDir_) {
        // A failed removal leaves files behind but must not throw out of a destructor.
        std::error_code ignored;
        std::filesystem::remove_all(writablePath_, ignored);
    }
    setLogSink(nullptr);
    if (liveDriver == this) liveDriver = nullptr;
}

// Scenes, caches and autoreleased objects go before the renderers, so that nothing released here
// can outlive a renderer it still refers to.
void HeadlessDriver::restoreEngine() {
    Director* director = Director::getInstance();
    director->reset();
    director->purgeCachedData();
    // A renderer someone else has set since start() stays in place.
    if (director->getRenderer() == renderer_.get()) director->setRenderer(nullptr);
    AutoreleasePool::getInstance()->clear();
    renderer_.reset();
    screenshotRenderer_.reset();
    // Clock and language are undone under the same conditions that set them, so a pin or override
    // made elsewhere survives when the option was not used.
    if (options_.clock != 0) Clock::unpin();
    if (!options_.language.empty()) DeviceLanguage::clearOverride();
    FileUtils* files = FileUtils::getInstance();
    files->setAssetRoot(previousAssetRoot_);
    files->setWritablePath(previousWritablePath_);
    // Not read now: after a headless run that directory may be the player's real one.
    UserDefault::getInstance()->forget();
}

// The app is not owned and must outlive later background() and foreground() calls. The renderer is
// set before the launch so that the app finds it there, and app_ stays set even when the launch
// returns false.
bool HeadlessDriver::start(Application& app, float frameWidth, float frameHeight) {
    if (!writableProblem_.empty()) {
        log("HeadlessDriver: not starting without a writable directory of its own");
        return false;
    }
    app_ = &app;
    Director::getInstance()->setRenderer(renderer_.get());
    return app.launch(frameWidth, frameHeight);
}

void HeadlessDriver::step(int frames) { step(frames, options_.dt); }

// framesStepped_ counts the calls of mainLoop() with either dt; zero or negative `frames` makes
// none.
void HeadlessDriver::step(int frames, float dt) {
    Director* director = Director::getInstance();
    for (int i = 0; i < frames; ++i) {
        director->mainLoop(dt);
        ++framesStepped_;
    }
}

// Rounds up to whole frames. At 1/60, 0.61 s is 36.6 frames and steps 37, while a time below a
// thousandth of a frame steps none. NaN fails the comparison and steps nothing.
void HeadlessDriver::stepSeconds(float seconds) {
    if (!(seconds > 0)) return;
    // The small slack keeps 0.6 / (1/60) at 36 frames, not 37.
    step(static_cast<int>(std::ceil(seconds / options_.dt - 1e-3f)));
}

// The predicate is asked once more after the last frame, so with maxFrames 3 it can be called four
// times and a condition met by the third frame still counts. With 0 it is asked once and nothing
// is stepped.
bool HeadlessDriver::stepUntil(const std::function<bool()>& done, int maxFrames) {
    for (int i = 0; i < maxFrames; ++i) {
        if (done()) return true;
        step(1);
    }
    return done();
}

void HeadlessDriver::touchDown(const Vec2& point, int id) { touches()->began(id, point); }
void HeadlessDriver::touchMove(const Vec2& point, int id) { touches()->moved(id, point); }
void HeadlessDriver::touchUp(const Vec2& point, int id) { touches()->ended(id, point); }

void HeadlessDriver::tap(const Vec2& point, int holdFrames, int id) {
    touchDown(point, id);
    step(holdFrames);
    touchUp(point, id);
}

// Each move follows its frame, so from x 0 to 100 over 4 frames the moves come at 25, 50, 75 and
// 100, and no frame passes between the last move and the release. With `frames` 0 there is no move
// at all, just down and up.
void HeadlessDriver::drag(const Vec2& from, const Vec2& to, int frames, int id) {
    touchDown(from, id);
    for (int i = 1; i <= frames; ++i) {
        step(1);
        float f = static_cast<float>(i) / static_cast<float>(frames);
        touchMove(from + (to - from) * f, id);
    }
    touchUp(to, id);
}

void HeadlessDriver::touchDownAtPixel(const Vec2& pixel, int id) { touches()->beganInFrame(id, pixel); }
void HeadlessDriver::touchMoveAtPixel(const Vec2& pixel, int id) { touches()->movedInFrame(id, pixel); }
void HeadlessDriver::touchUpAtPixel(const Vec2& pixel, int id) { touches()->endedInFrame(id, pixel); }

void HeadlessDriver::tapAtPixel(const Vec2& pixel, int holdFrames, int id) {
    touchDownAtPixel(pixel, id);
    step(holdFrames);
    touchUpAtPixel(pixel, id);
}

void HeadlessDriver::backKey() { HostEventHandler::sendBackKey(); }
void HeadlessDriver::videoResult(int result) { HostEventHandler::sendVideoResult(result); }

void HeadlessDriver::background() {
    if (!app_) {
        log("HeadlessDriver: background before start; ignored");
        return;
    }
    // Done while the app is still in the foreground. foreground() does not bring the touches back,
    // so a finger held across the pause needs a new touchDown().
    touches()->cancelAll();
    app_->enterBackground();
}

void HeadlessDriver::foreground() {
    if (!app_) {
        log("HeadlessDriver: foreground before start; ignored");
        return;
    }
    app_->enterForeground();
}

// The renderer for pictures is made on first use, shared with readScreen() and kept until
// restoreEngine(). It is separate from renderer_, so pictures work with the Null renderer too.
bool HeadlessDriver::screenshot(const std::string& pngPath) {
    if (!screenshotRenderer_) screenshotRenderer_ = std::make_unique<SdlOffscreenRenderer>();
    return saveScreenshot(pngPath, screenshotRenderer_.get());
}

bool HeadlessDriver::readScreen(Image& out) {
    if (!screenshotRenderer_) screenshotRenderer_ = std::make_unique<SdlOffscreenRenderer>();
    return drawScreen(out, screenshotRenderer_.get());
}

Scene* HeadlessDriver::runningScene() const { return Director::getInstance()->getRunningScene(); }

Scene* HeadlessDriver::contentScene() const {
    return shownScene(runningScene());
}

bool HeadlessDriver::isInTransition() const {
    Scene* scene = runningScene();
    return scene && scene->isTransition();
}

Size HeadlessDriver::canvasSize() const { return Director::getInstance()->getWinSize(); }
Size HeadlessDriver::frameSize() const { return Director::getInstance()->getOpenGLView()->getFrameSize(); }

// The engine:: prefix is needed: without it the name finds this member, which would call itself
// without end.
int HeadlessDriver::missingAssetCount() const { return engine::missingAssetCount(); }
std::string HeadlessDriver::missingAssetNames() const { return engine::missingAssetNames(); }

const std::vector<AudioEvent>& HeadlessDriver::audioEvents() const { return AudioEngine::getInstance()->events(); }

void HeadlessDriver::clearAudioEvents() { AudioEngine::getInstance()->clearEvents(); }

void HeadlessDriver::resetAudio() {
    // Recorded, and as a fresh process finds it: silent, full volumes, nothing asked yet.
    AudioEngine* audio = AudioEngine::getInstance();
    audio->useRecordingBackend();
    audio->stopBackgroundMusic();
    audio->setBackgroundMusicVolume(1);
    audio->setEffectsVolume(1);
    // Last, so that the stop and volume calls above cannot show up among the events.
    audio->clearEvents();
}

// The reference is to the live list: later main-thread lines extend it and clearLog() empties it,
// so copy it to keep a snapshot.
const std::vector<std::string>& HeadlessDriver::logLines() const {
    log_->take();
    return log_->lines;
}

void HeadlessDriver::clearLog() {
    // Waiting lines are taken in first; otherwise lines written before the clear would turn up at
    // the next read.
    log_->take();
    log_->lines.clear();
}

// The text must lie within a single line; an empty text matches as soon as one line exists.
bool HeadlessDriver::logContains(const std::string& text) const {
    for (const std::string& line : logLines())
        if (line.find(text) != std::string::npos) return true;
    return false;
}

}  // namespace engine
