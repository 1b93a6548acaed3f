#pragma once
#include <memory>
#include <string>

#include "engine/Image.h"
#include "engine/render/SdlRenderer.h"

struct SDL_Surface;
struct SDL_Window;

namespace engine {

// Draws into a window: the canvas letterboxed into the window's drawable size,
// smoothly scaled. Falls back to software when no accelerated renderer can be
// made; isReady() is false (and logged) when neither can. In software the frame is
// drawn at the canvas's own size, as off-screen (our blits, nearest texels), and
// then stretched once into the window: far cheaper than stretching every sprite.
class SdlWindowRenderer : public SdlRenderer {
public:
    // Draws into a window someone else owns.
    explicit SdlWindowRenderer(SDL_Window* window, bool vsync = true);
    // Opens a resizable window of its own (size in screen points); null (and logged) when none can be opened.
    static std::unique_ptr<SdlWindowRenderer> openWindow(const std::string& title, int width, int height,
                                                         bool vsync = true);
    ~SdlWindowRenderer() override;
    const char* name() const override { return "sdl-window"; }
    void beginFrame(const Size& canvas) override;
    void endFrame() override;
    SDL_Window* window() const { return window_; }
    // Where the canvas lands in the window's pixels (in software the frame is drawn
    // at canvas size first, so this differs from placement()).
    const CanvasPlacement& shownPlacement() const { return composes_ ? shown_ : placement(); }
    // The frame is drawn in software at canvas size, then stretched into the window.
    bool composes() const { return composes_; }

    // Each finished frame's canvas area is read back before it is shown (costly;
    // for screenshots of the desktop program). Off by default.
    void setKeepFrames(bool keep) { keepFrames_ = keep; }
    // The renderer was made to wait for the display at each present; whether it
    // really does is for the loop to find out.
    bool asksForVsync() const { return vsync_; }
    bool readFrame(Image& out) override;
    // The window's pixels as last shown, bars included, when drawing in software.
    bool readShown(Image& out) const;

    // A point in window coordinates (as mouse events give it) as a canvas point,
    // through the placement of the last frame.
    Vec2 windowToCanvas(const Vec2& windowPoint) const;

private:
    void captureCanvas();
    bool ensureCanvasSurface(int width, int height);
    void showCanvasSurface();
    SDL_Surface* directTarget() const override { return composes_ ? canvas_ : nullptr; }
    SDL_Window* window_;
    bool composes_ = false;
    SDL_Surface* canvas_ = nullptr;   // the frame at canvas size, in software
    SDL_Surface* stretched_ = nullptr;  // the frame at the window's size, before the window's own format
    CanvasPlacement shown_;
    bool ownsWindow_ = false;
    bool inFrame_ = false;
    bool keepFrames_ = false;
    bool vsync_ = false;
    Image lastFrame_;
};

}  // namespace engine
