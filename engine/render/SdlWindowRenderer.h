#pragma once
#include "engine/render/SdlRenderer.h"

struct SDL_Window;

namespace engine {

// Draws into a window: the canvas letterboxed into the window's drawable size,
// smoothly scaled. Falls back to SDL's software renderer when no accelerated
// one can be made; isReady() is false (and logged) when neither can.
class SdlWindowRenderer : public SdlRenderer {
public:
    explicit SdlWindowRenderer(SDL_Window* window, bool vsync = true);
    const char* name() const override { return "sdl-window"; }
    void beginFrame(const Size& canvas) override;
    void endFrame() override;

    // A point in window coordinates (as mouse events give it) as a canvas point,
    // through the placement of the last frame.
    Vec2 windowToCanvas(const Vec2& windowPoint) const;

private:
    SDL_Window* window_;
    bool inFrame_ = false;
};

}  // namespace engine
