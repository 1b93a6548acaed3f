/*
 * Draws frames into a memory surface that is kept from frame to frame and rebuilt when the
 * rounded-up canvas size changes. A frame opens only once that surface stands, and its pixels can
 * be read only between frames.
 */
#include "engine/render/SdlOffscreenRenderer.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "engine/Image.h"
#include "engine/Log.h"
#include "engine/render/SdlPixels.h"

namespace engine {

SdlOffscreenRenderer::SdlOffscreenRenderer() : SdlRenderer(false) {}

SdlOffscreenRenderer::~SdlOffscreenRenderer() {
    // The SDL renderer draws into surface_, so it goes before the surface is freed.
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
    return drawIntoNewSurface(surface_, width, height);
}

void SdlOffscreenRenderer::beginFrame(const Size& canvas) {
    int width = std::isfinite(canvas.width) && canvas.width >= 1 ? int(std::ceil(canvas.width)) : 1;
    int height = std::isfinite(canvas.height) && canvas.height >= 1 ? int(std::ceil(canvas.height)) : 1;
    // Capped one past the limit so an oversized canvas still fails the check: 10000 becomes 8193,
    // over 8192, and no frame opens.
    if (!ensureSurface(std::min(width, kMaxSide + 1), std::min(height, kMaxSide + 1))) return;
    inFrame_ = true;
    startFrame(canvas, width, height);
}

void SdlOffscreenRenderer::endFrame() {
    if (!inFrame_) return;
    // Waiting direct draws run first, then SDL's own queue, so surface_ is complete before
    // hasFrame_ is set.
    finishDirect();
    SDL_RenderFlush(sdl());
    inFrame_ = false;
    hasFrame_ = true;
}

bool SdlOffscreenRenderer::readFrame(Image& out) {
    if (!hasFrame_ || inFrame_) return false;
    return readSurface(surface_, out);
}

}  // namespace engine
