#pragma once
#include "engine/render/SdlRenderer.h"

struct SDL_Surface;

namespace engine {

// Draws into an RGBA surface of the canvas size with SDL's software renderer
// (screenshots, tests, the share picture). readFrame gives the last finished frame.
class SdlOffscreenRenderer : public SdlRenderer {
public:
    // Larger canvases are refused (logged) rather than allocated.
    static constexpr int kMaxSide = 8192;

    SdlOffscreenRenderer();
    ~SdlOffscreenRenderer() override;
    const char* name() const override { return "sdl-offscreen"; }
    void beginFrame(const Size& canvas) override;
    void endFrame() override;
    bool readFrame(Image& out) override;

protected:
    SDL_Surface* directTarget() const override { return surface_; }

private:
    bool ensureSurface(int width, int height);
    SDL_Surface* surface_ = nullptr;
    bool inFrame_ = false;
    bool hasFrame_ = false;
};

}  // namespace engine
