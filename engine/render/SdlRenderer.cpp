#include "engine/render/SdlRenderer.h"

#include <SDL.h>

#include <cmath>
#include <unordered_map>
#include <vector>

#include "engine/Log.h"
#include "engine/Texture2D.h"

namespace engine {
namespace {

// Output coordinates beyond this are clamped: SDL turns them into ints.
constexpr float kCoordinateLimit = 1.0e7f;

float clampCoordinate(float value) {
    return value > -kCoordinateLimit ? (value < kCoordinateLimit ? value : kCoordinateLimit) : -kCoordinateLimit;
}

float clampUnit(float value) { return value > 0 ? (value < 1 ? value : 1) : 0; }

SDL_BlendMode sdlBlend(BlendMode blend) { return blend == BlendMode::Opaque ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND; }

}  // namespace

struct SdlRenderer::Device {
    SDL_Renderer* renderer = nullptr;
    // Null entries remember textures the device could not take, so they are not retried each frame.
    std::unordered_map<Texture2D*, SDL_Texture*> textures;
    std::vector<SDL_Vertex> scratch;
    bool drawErrorLogged = false;

    void dropTextures() {
        for (auto& entry : textures)
            if (entry.second) SDL_DestroyTexture(entry.second);
        textures.clear();
    }
    void destroy() {
        dropTextures();
        if (renderer) SDL_DestroyRenderer(renderer);
        renderer = nullptr;
    }
};

SdlRenderer::SdlRenderer(bool smoothScaling) : device_(new Device()), smoothScaling_(smoothScaling) {
    Texture2D::addBackend(this);
}

SdlRenderer::~SdlRenderer() {
    Texture2D::removeBackend(this);
    device_->destroy();
}

bool SdlRenderer::isReady() const { return device_->renderer != nullptr; }
SDL_Renderer* SdlRenderer::sdl() const { return device_->renderer; }
int SdlRenderer::deviceTextureCount() const { return int(device_->textures.size()); }

void SdlRenderer::attach(SDL_Renderer* renderer) {
    device_->destroy();
    device_->renderer = renderer;
}

void SdlRenderer::startFrame(const Size& canvas, int outputWidth, int outputHeight) {
    placement_ = CanvasPlacement::fit(canvas, outputWidth, outputHeight);
    SDL_Renderer* renderer = device_->renderer;
    if (!renderer) return;
    SDL_RenderSetClipRect(renderer, nullptr);
    SDL_SetRenderDrawColor(renderer, clearColor_.r, clearColor_.g, clearColor_.b, clearColor_.a);
    SDL_RenderClear(renderer);
    setClip(nullptr);
}

void SdlRenderer::setClip(const Rect* canvasRect) {
    SDL_Renderer* renderer = device_->renderer;
    if (!renderer) return;
    // Nothing draws outside the canvas, so the bars around it stay clear.
    Rect canvas(0, 0, placement_.canvas.width, placement_.canvas.height);
    Rect r = placement_.toOutput(canvasRect ? canvas.intersection(*canvasRect) : canvas);
    int x0 = int(std::lround(r.getMinX())), y0 = int(std::lround(r.getMinY()));
    int x1 = int(std::lround(r.getMaxX())), y1 = int(std::lround(r.getMaxY()));
    // SDL takes an empty rectangle as "no clip", so an empty clip is kept here instead.
    clipEmpty_ = x1 <= x0 || y1 <= y0;
    if (clipEmpty_) return;
    SDL_Rect clip{x0, y0, x1 - x0, y1 - y0};
    SDL_RenderSetClipRect(renderer, &clip);
}

void SdlRenderer::drawTriangles(Texture2D* texture, const Vertex* vertices, int vertexCount, const int* indices,
                                int indexCount, BlendMode blend) {
    SDL_Renderer* renderer = device_->renderer;
    if (!renderer || clipEmpty_ || vertexCount <= 0 || indexCount <= 0) return;
    SDL_Texture* deviceTexture = nullptr;
    if (texture) {
        auto found = device_->textures.find(texture);
        if (found == device_->textures.end()) {
            const Image& image = texture->getImage();
            deviceTexture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, image.width(),
                                              image.height());
            if (deviceTexture && SDL_UpdateTexture(deviceTexture, nullptr, image.data(), image.width() * 4) != 0) {
                SDL_DestroyTexture(deviceTexture);
                deviceTexture = nullptr;
            }
            if (!deviceTexture) {
                log("%s: cannot make a device texture for %s (%dx%d): %s", name(), texture->getKey().c_str(),
                    image.width(), image.height(), SDL_GetError());
            } else {
                SDL_SetTextureScaleMode(deviceTexture, smoothScaling_ ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
            }
            device_->textures.emplace(texture, deviceTexture);
        } else {
            deviceTexture = found->second;
        }
        if (!deviceTexture) return;
        SDL_SetTextureBlendMode(deviceTexture, sdlBlend(blend));
    } else {
        SDL_SetRenderDrawBlendMode(renderer, sdlBlend(blend));
    }

    std::vector<SDL_Vertex>& out = device_->scratch;
    out.resize(size_t(vertexCount));
    for (int i = 0; i < vertexCount; ++i) {
        const Vertex& v = vertices[i];
        out[size_t(i)] = {{clampCoordinate(placement_.toOutputX(v.x)), clampCoordinate(placement_.toOutputY(v.y))},
                          {v.color.r, v.color.g, v.color.b, v.color.a},
                          {clampUnit(v.u), clampUnit(v.v)}};
    }
    if (SDL_RenderGeometry(renderer, deviceTexture, out.data(), vertexCount, indices, indexCount) != 0 &&
        !device_->drawErrorLogged) {
        device_->drawErrorLogged = true;
        log("%s: drawing failed: %s", name(), SDL_GetError());
    }
}

void SdlRenderer::forgetTexture(Texture2D* texture) {
    auto found = device_->textures.find(texture);
    if (found == device_->textures.end()) return;
    if (found->second) SDL_DestroyTexture(found->second);
    device_->textures.erase(found);
}

}  // namespace engine
