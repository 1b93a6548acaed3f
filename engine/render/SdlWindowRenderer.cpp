#include "engine/render/SdlWindowRenderer.h"

#include <SDL.h>

#include "engine/Log.h"

namespace engine {

SdlWindowRenderer::SdlWindowRenderer(SDL_Window* window, bool vsync) : SdlRenderer(true), window_(window) {
    if (!window) {
        log("%s: no window", name());
        return;
    }
    Uint32 flags = SDL_RENDERER_ACCELERATED | (vsync ? SDL_RENDERER_PRESENTVSYNC : 0);
    SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, flags);
    if (!renderer) {
        log("%s: no accelerated renderer (%s); drawing in software", name(), SDL_GetError());
        renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    }
    if (!renderer) log("%s: cannot draw into the window: %s", name(), SDL_GetError());
    attach(renderer);
}

void SdlWindowRenderer::beginFrame(const Size& canvas) {
    if (!isReady()) return;
    int width = 0, height = 0;
    if (SDL_GetRendererOutputSize(sdl(), &width, &height) != 0) {
        width = 0;
        height = 0;
    }
    startFrame(canvas, width, height);
    inFrame_ = true;
}

void SdlWindowRenderer::endFrame() {
    if (!inFrame_) return;
    SDL_RenderPresent(sdl());
    inFrame_ = false;
}

Vec2 SdlWindowRenderer::windowToCanvas(const Vec2& windowPoint) const {
    int windowW = 0, windowH = 0, outputW = 0, outputH = 0;
    if (window_) SDL_GetWindowSize(window_, &windowW, &windowH);
    if (isReady()) SDL_GetRendererOutputSize(sdl(), &outputW, &outputH);
    // On high-density screens the drawable has more pixels than the window has points.
    float sx = windowW > 0 && outputW > 0 ? float(outputW) / float(windowW) : 1;
    float sy = windowH > 0 && outputH > 0 ? float(outputH) / float(windowH) : 1;
    return placement().toCanvas(Vec2(windowPoint.x * sx, windowPoint.y * sy));
}

}  // namespace engine
