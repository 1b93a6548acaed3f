#pragma once
#include <ctime>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/Geometry.h"
#include "engine/Scene.h"
#include "engine/ShownScene.h"

namespace engine {

class Application;
class Image;
class Renderer;
struct AudioEvent;

// Which renderer draws the frames the driver steps.
enum class DriverRenderer {
    Null,       // draws nothing: pure simulations, fastest
    Recording,  // records the draw calls of each frame (frame-cost checks)
    OffScreen,  // rasterises into memory, as the screenshots do
};

struct DriverOptions {
    DriverRenderer renderer = DriverRenderer::Null;
    float dt = 1.0f / 60;                // default frame time of step()
    std::time_t clock = 1700000000;      // the engine clock is pinned here; 0 leaves it running
    std::string writableDir;             // empty: a fresh temp dir, removed afterwards (user defaults re-read);
                                         // when none can be made, start() refuses (writableProblem()).
                                         // ZIBBO_HEADLESS_SAVE_DIR, when set, stands in for an empty one:
                                         // a run goes on from the save an earlier one left there
    std::string assetRoot;               // empty: the build's generated asset tree
    std::string language;                // "ko", "zh-TW", ...; empty: the environment's
    bool echoLog = false;                // also print captured log lines to stderr
};

// Runs an app with no window, frame by frame, for tests, benchmarks and the
// desktop program's --headless mode. One driver at a time; it owns the engine's
// global state while it lives and hands it back clean when destroyed (the running
// scene exits, caches are purged, the clock, log sink and paths are restored).
//
//   MyAppDelegate app;                  // any engine::Application
//   HeadlessDriver driver;              // options: renderer, dt, clock, dirs, language
//   driver.start(app, 1080, 1920);      // frame size, then applicationDidFinishLaunching
//   driver.step(72);                    // 72 frames at 1/60 s
//   driver.tap(Vec2(360, 200));         // canvas points, origin bottom left
//   auto* menu = driver.runningLayer<SceneMenu>();
//   EXPECT_EQ(driver.missingAssetCount(), 0);
//
// Touches, keys and host events are delivered between frames, as a host does;
// what they cause shows after the next step().
class HeadlessDriver {
public:
    explicit HeadlessDriver(DriverOptions options = {});
    ~HeadlessDriver();
    HeadlessDriver(const HeadlessDriver&) = delete;
    HeadlessDriver& operator=(const HeadlessDriver&) = delete;

    // Like the host's start entry: sizes the view to the device frame (pixels),
    // then calls applicationDidFinishLaunching. Returns what that returned.
    bool start(Application& app, float frameWidth = 1080, float frameHeight = 1920);
    Application* app() const { return app_; }

    // Frames. A stopped animation (background) or an ended director steps nothing.
    void step(int frames = 1);
    void step(int frames, float dt);
    // As many frames of the default dt as cover the time (0.6 s = 36 frames).
    void stepSeconds(float seconds);
    // Steps until the predicate holds (checked before each frame); false when
    // maxFrames went by without it.
    bool stepUntil(const std::function<bool()>& done, int maxFrames);
    int framesStepped() const { return framesStepped_; }
    float dt() const { return options_.dt; }

    // Touches at canvas points (origin bottom left, y up); id tells fingers apart.
    void touchDown(const Vec2& point, int id = 0);
    void touchMove(const Vec2& point, int id = 0);
    void touchUp(const Vec2& point, int id = 0);
    // Down and up with holdFrames frames stepped between (0: in the same gap).
    void tap(const Vec2& point, int holdFrames = 0, int id = 0);
    // Down at from, one move per frame over `frames` frames, up at to.
    void drag(const Vec2& from, const Vec2& to, int frames, int id = 0);
    // The same at device frame pixels (origin top left), through the view.
    void touchDownAtPixel(const Vec2& pixel, int id = 0);
    void touchMoveAtPixel(const Vec2& pixel, int id = 0);
    void touchUpAtPixel(const Vec2& pixel, int id = 0);
    void tapAtPixel(const Vec2& pixel, int holdFrames = 0, int id = 0);

    // Host events, through the handler the game installed (HostEventHandler).
    void backKey();
    void videoResult(int result);
    // The host pausing and resuming the app.
    void background();
    void foreground();

    // Draws the running scene as it stands (no step) into an off-screen
    // renderer of the canvas size and writes a PNG. False (logged) on failure.
    bool screenshot(const std::string& pngPath);
    // The same picture in memory (RGBA, canvas size, rows top to bottom).
    bool readScreen(Image& out);

    // The director's running scene (a TransitionFade while one runs).
    Scene* runningScene() const;
    // The scene being shown: through a running transition to its incoming scene.
    Scene* contentScene() const;
    bool isInTransition() const;
    // The first child of the content scene that is a T (a screen's layer), or null.
    template <class T>
    T* runningLayer() const {
        return shownLayer<T>(runningScene());
    }

    Size canvasSize() const;
    Size frameSize() const;
    // The renderer chosen in the options (cast to RecordingRenderer for Recording).
    Renderer* renderer() const { return renderer_.get(); }
    const std::string& writablePath() const { return writablePath_; }
    // Why no temporary writable directory could be made; empty when the driver has one.
    const std::string& writableProblem() const { return writableProblem_; }

    // Pictures, frames, fonts and sounds asked for and not found since start().
    int missingAssetCount() const;
    std::string missingAssetNames() const;

    // Everything the audio engine was asked since the driver was made (it records,
    // never plays; a sound whose file is missing counts as a missing asset instead).
    const std::vector<AudioEvent>& audioEvents() const;
    void clearAudioEvents();

    // Log lines written since the driver was made. Lines of other threads (the
    // storage writer's) join those of the main thread when it asks.
    const std::vector<std::string>& logLines() const;
    bool logContains(const std::string& text) const;
    void clearLog();

private:
    void restoreEngine();
    static void resetAudio();

    DriverOptions options_;
    Application* app_ = nullptr;
    std::unique_ptr<Renderer> renderer_;
    std::unique_ptr<Renderer> screenshotRenderer_;
    struct LogStore;
    std::shared_ptr<LogStore> log_;
    std::string writablePath_;
    std::string previousWritablePath_;
    std::string writableProblem_;
    std::string previousAssetRoot_;
    bool ownsWritableDir_ = false;
    int framesStepped_ = 0;
};

}  // namespace engine
