#include "engine/render/SdlOffscreenRenderer.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/Image.h"
#include "engine/Log.h"

namespace engine {

SdlOffscreenRenderer::SdlOffscreenRenderer() : SdlRenderer(false) {}

SdlOffscreenRenderer::~SdlOffscreenRenderer() {
    attach(nullptr);
    if (surface_) SDL_FreeSurface(surface_);
}

bool SdlOffscreenRenderer::ensureSurface(int width, int height) {
    if (surface_ && surface_->w == width && surface_->h == height && isReady()) return true;
    attach(nullptr);
    if (surface_) SDL_FreeSurface(surface_);
    surface_ = nullptr;
    hasFrame_ = false;
    if (width > kMaxSide || height > kMaxSide) {
        log("%s: canvas %dx%d is too large to draw off-screen", name(), width, height);
        return false;
    }
    surface_ = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_Renderer* renderer = surface_ ? SDL_CreateSoftwareRenderer(surface_) : nullptr;
    if (!renderer) {
        log("%s: cannot make a %dx%d surface: %s", name(), width, height, SDL_GetError());
        if (surface_) SDL_FreeSurface(surface_);
        surface_ = nullptr;
        return false;
    }
    attach(renderer);
    return true;
}

void SdlOffscreenRenderer::beginFrame(const Size& canvas) {
    int width = std::isfinite(canvas.width) && canvas.width >= 1 ? int(std::ceil(canvas.width)) : 1;
    int height = std::isfinite(canvas.height) && canvas.height >= 1 ? int(std::ceil(canvas.height)) : 1;
    if (!ensureSurface(std::min(width, kMaxSide + 1), std::min(height, kMaxSide + 1))) return;
    inFrame_ = true;
    startFrame(canvas, width, height);
}

void SdlOffscreenRenderer::endFrame() {
    if (!inFrame_) return;
    SDL_RenderFlush(sdl());
    inFrame_ = false;
    hasFrame_ = true;
}

bool SdlOffscreenRenderer::readFrame(Image& out) {
    if (!hasFrame_ || inFrame_ || !surface_) return false;
    Image frame(surface_->w, surface_->h);
    size_t row = size_t(surface_->w) * 4;
    for (int y = 0; y < surface_->h; ++y)
        std::memcpy(frame.data() + row * size_t(y), static_cast<const uint8_t*>(surface_->pixels) + size_t(surface_->pitch) * size_t(y), row);
    out = std::move(frame);
    return true;
}

}  // namespace engine
