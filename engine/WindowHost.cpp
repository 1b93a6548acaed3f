#include "engine/WindowHost.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "engine/Application.h"
#include "engine/Director.h"
#include "engine/FramePacer.h"
#include "engine/HostEventHandler.h"
#include "engine/Log.h"
#include "engine/StorageWriter.h"
#include "engine/TouchInput.h"
#include "engine/render/SdlWindowRenderer.h"

namespace engine {
namespace {

SDL_Window* runningWindow = nullptr;

// A long stall (a dragged window, a debugger) must not jump the game ahead.
constexpr double kLongestFrame = 0.25;
constexpr int kMouseFinger = 0;

// The window: the device frame scaled down until it fits the usable screen.
void windowSizeFor(int frameWidth, int frameHeight, int& width, int& height) {
    SDL_Rect usable{0, 0, 1280, 720};
    if (SDL_GetDisplayUsableBounds(0, &usable) != 0 || usable.w <= 0 || usable.h <= 0) usable = SDL_Rect{0, 0, 1280, 720};
    double scale = std::min({1.0, 0.92 * usable.w / frameWidth, 0.92 * usable.h / frameHeight});
    width = std::max(1, static_cast<int>(std::lround(frameWidth * scale)));
    height = std::max(1, static_cast<int>(std::lround(frameHeight * scale)));
}

class WindowLoop {
public:
    WindowLoop(Application& app, const WindowHostOptions& options, SDL_Window* window)
        : app_(app), options_(options), renderer_(window) {}

    bool ready() const { return renderer_.isReady(); }

    void run() {
        Director* director = Director::getInstance();
        director->setRenderer(&renderer_);
        Uint64 last = SDL_GetPerformanceCounter();
        FramePacer pacer(director->getAnimationInterval());
        double gameTime = 0;
        int frame = 0;
        while (!quit_ && !director->isEnded()) {
            pumpEvents();
            if (quit_ || director->isEnded()) break;
            if (!director->isAnimating()) {
                // In the background: nothing to draw, wait for the window to come back.
                SDL_WaitEventTimeout(nullptr, 100);
                last = SDL_GetPerformanceCounter();
                pacer.restart();
                continue;
            }
            Uint64 now = SDL_GetPerformanceCounter();
            double interval = director->getAnimationInterval();
            double dt = frame == 0 ? interval : std::min(seconds(now - last), kLongestFrame);
            last = now;
            if (options_.beforeFrame) options_.beforeFrame(frame, static_cast<float>(gameTime));
            director->mainLoop(static_cast<float>(dt));
            if (options_.afterFrame) options_.afterFrame(frame, static_cast<float>(gameTime));
            gameTime += dt;
            ++frame;
            if (options_.seconds > 0 && gameTime >= options_.seconds) break;
            if (watchingPresents(frame, dt, interval)) continue;
            pacer.setInterval(interval);
            double deadline = pacer.nextDeadline(seconds(SDL_GetPerformanceCounter()));
            if (!vsyncPaces_) sleepUntil(deadline);
        }
        // The window closed: the last save lands before the program ends (and lets its directory go).
        StorageWriter::getInstance()->finish();
        director->setRenderer(nullptr);
    }

private:
    static double seconds(Uint64 counter) { return double(counter) / double(SDL_GetPerformanceFrequency()); }

    // The renderer may be asked for vsync and still not wait for the display (a
    // virtual display, a driver without it). Over the first frames the loop does
    // not sleep and watches the pace the presents alone keep: only a present that
    // really waits is left to pace the loop, so it never waits on two clocks.
    bool watchingPresents(int frame, double dt, double interval) {
        if (!renderer_.asksForVsync() || presentsWatched_ > kPresentsToWatch) return false;
        if (frame > 1) periodSum_ += dt;  // the first frames carry the launch
        if (++presentsWatched_ <= kPresentsToWatch) return true;
        vsyncPaces_ = periodSum_ / (kPresentsToWatch - 1) > 0.85 * interval;
        log("window: frames paced by %s", vsyncPaces_ ? "the display's vsync" : "the loop's clock");
        return false;
    }

    // Sleeps in whole milliseconds while the deadline is far, then yields until it
    // is reached: the system's sleep overshoots by up to a millisecond or more.
    static void sleepUntil(double deadline) {
        for (;;) {
            double left = deadline - seconds(SDL_GetPerformanceCounter());
            if (left <= 0) return;
            if (left > 0.002)
                SDL_Delay(static_cast<Uint32>((left - 0.0015) * 1000));
            else
                SDL_Delay(0);
        }
    }

    void pumpEvents() {
        SDL_Event event;
        while (SDL_PollEvent(&event)) handle(event);
    }

    void handle(const SDL_Event& event) {
        TouchInput* touches = Director::getInstance()->getTouchInput();
        switch (event.type) {
            case SDL_QUIT: quit_ = true; break;
            case SDL_KEYDOWN:
                if (!event.key.repeat && (event.key.keysym.sym == SDLK_ESCAPE || event.key.keysym.sym == SDLK_AC_BACK))
                    HostEventHandler::sendBackKey();
                break;
            case SDL_MOUSEBUTTONDOWN:
                if (event.button.button != SDL_BUTTON_LEFT) break;
                // Captured, so a drag that leaves the window still moves and lifts.
                SDL_CaptureMouse(SDL_TRUE);
                mouseDown_ = true;
                touches->began(kMouseFinger, toCanvas(event.button.x, event.button.y));
                break;
            case SDL_MOUSEMOTION:
                if (mouseDown_) touches->moved(kMouseFinger, toCanvas(event.motion.x, event.motion.y));
                break;
            case SDL_MOUSEBUTTONUP:
                if (event.button.button != SDL_BUTTON_LEFT || !mouseDown_) break;
                SDL_CaptureMouse(SDL_FALSE);
                mouseDown_ = false;
                touches->ended(kMouseFinger, toCanvas(event.button.x, event.button.y));
                break;
            case SDL_WINDOWEVENT: handleWindow(event.window); break;
            default: break;
        }
    }

    void handleWindow(const SDL_WindowEvent& event) {
        switch (event.event) {
            case SDL_WINDOWEVENT_FOCUS_LOST: focused_ = false; break;
            case SDL_WINDOWEVENT_FOCUS_GAINED: focused_ = true; break;
            // Not hidden/shown: X11 sends that pair while the window is being made.
            case SDL_WINDOWEVENT_MINIMIZED: minimised_ = true; break;
            case SDL_WINDOWEVENT_RESTORED:
            case SDL_WINDOWEVENT_MAXIMIZED: minimised_ = false; break;
            default: return;
        }
        bool background = minimised_ || !focused_;
        if (background == app_.isInBackground()) return;
        if (background) {
            if (mouseDown_) SDL_CaptureMouse(SDL_FALSE);
            mouseDown_ = false;
            Director::getInstance()->getTouchInput()->cancelAll();
            app_.enterBackground();
        } else {
            app_.enterForeground();
        }
    }

    Vec2 toCanvas(int x, int y) const { return renderer_.windowToCanvas(Vec2(float(x), float(y))); }

    Application& app_;
    const WindowHostOptions& options_;
    SdlWindowRenderer renderer_;
    bool quit_ = false;
    bool mouseDown_ = false;
    bool focused_ = true;  // no window manager may ever give focus: start as if it had
    bool minimised_ = false;
    static constexpr int kPresentsToWatch = 30;
    int presentsWatched_ = 0;
    double periodSum_ = 0;
    bool vsyncPaces_ = false;
};

}  // namespace

int runInWindow(Application& app, const WindowHostOptions& options) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        log("window: cannot start the video system: %s", SDL_GetError());
        return 1;
    }
    // With no display SDL falls back to a driver whose windows nobody sees; unless
    // that driver was asked for by name, a game running there would play unseen.
    const char* driver = SDL_GetCurrentVideoDriver();
    const char* asked = SDL_getenv("SDL_VIDEODRIVER");
    if (driver && (SDL_strcmp(driver, "offscreen") == 0 || SDL_strcmp(driver, "dummy") == 0) &&
        !(asked && SDL_strcasecmp(asked, driver) == 0)) {
        log("window: no display to show a window on (video driver %s)", driver);
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        return 1;
    }
    // The frame is sized first (even a 1x1 or huge device: the view clamps and logs).
    int width = 0, height = 0;
    windowSizeFor(std::max(1, options.frameWidth), std::max(1, options.frameHeight), width, height);
    SDL_Window* window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width,
                                          height, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!window) {
        log("window: cannot open a %dx%d window: %s", width, height, SDL_GetError());
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        return 1;
    }
    int result = 0;
    runningWindow = window;
    {
        WindowLoop loop(app, options, window);
        if (!loop.ready()) {
            log("window: nothing can draw into the window");
            result = 1;
        } else if (!app.launch(float(options.frameWidth), float(options.frameHeight))) {
            log("window: the app did not launch");
            result = 1;
        } else {
            loop.run();
            if (options.atEnd) options.atEnd();
        }
        // The running scene exits (screens' clean-up runs) while the renderer still exists.
        Director::getInstance()->reset();
        Director::getInstance()->purgeCachedData();
    }
    runningWindow = nullptr;
    SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    return result;
}

namespace windowinput {
namespace {

void post(SDL_Event& event) {
    if (!runningWindow) {
        log("windowinput: no window is running");
        return;
    }
    SDL_PushEvent(&event);
}

SDL_Point toWindow(float x, float y) {
    int w = 0, h = 0;
    if (runningWindow) SDL_GetWindowSize(runningWindow, &w, &h);
    return SDL_Point{static_cast<int>(std::lround(x * w)), static_cast<int>(std::lround(y * h))};
}

void button(Uint32 type, float x, float y) {
    SDL_Event event{};
    event.type = type;
    event.button.button = SDL_BUTTON_LEFT;
    event.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
    SDL_Point p = toWindow(x, y);
    event.button.x = p.x;
    event.button.y = p.y;
    post(event);
}

void window(Uint8 what) {
    SDL_Event event{};
    event.type = SDL_WINDOWEVENT;
    event.window.event = what;
    post(event);
}

}  // namespace

void press(float x, float y) { button(SDL_MOUSEBUTTONDOWN, x, y); }
void release(float x, float y) { button(SDL_MOUSEBUTTONUP, x, y); }

void drag(float x, float y) {
    SDL_Event event{};
    event.type = SDL_MOUSEMOTION;
    event.motion.state = SDL_BUTTON_LMASK;
    SDL_Point p = toWindow(x, y);
    event.motion.x = p.x;
    event.motion.y = p.y;
    post(event);
}

void backKey() {
    SDL_Event event{};
    event.type = SDL_KEYDOWN;
    event.key.state = SDL_PRESSED;
    event.key.keysym.sym = SDLK_ESCAPE;
    event.key.keysym.scancode = SDL_SCANCODE_ESCAPE;
    post(event);
}

void focus(bool gained) { window(gained ? SDL_WINDOWEVENT_FOCUS_GAINED : SDL_WINDOWEVENT_FOCUS_LOST); }
void minimise(bool minimised) { window(minimised ? SDL_WINDOWEVENT_MINIMIZED : SDL_WINDOWEVENT_RESTORED); }

void close() {
    SDL_Event event{};
    event.type = SDL_QUIT;
    post(event);
}

}  // namespace windowinput

}  // namespace engine
