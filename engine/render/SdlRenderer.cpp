#include "engine/render/SdlRenderer.h"

#include <SDL.h>

#include <algorithm>
#include <cstdint>
#include <cmath>
#include <cstring>
#include <unordered_map>
#include <vector>

#include "engine/Log.h"
#include "engine/Texture2D.h"
#include "engine/render/SdlPixels.h"

namespace engine {
namespace {

// Output coordinates beyond this are clamped: SDL turns them into ints.
constexpr float kCoordinateLimit = 1 << 20;

float clampCoordinate(float value) {
    return value > -kCoordinateLimit ? (value < kCoordinateLimit ? value : kCoordinateLimit) : -kCoordinateLimit;
}

float clampUnit(float value) { return value > 0 ? (value < 1 ? value : 1) : 0; }

// How much of an upright quad the clip leaves.
enum class Cut { Gone, WholeTexels, PartTexels };

// Farthest a cut moves back out to reach a texel edge. Beyond it (texels scaled
// over a thousand times) the cut stays exact and the quad is drawn as triangles,
// which SDL samples coarsely but without a scratch surface of the quad's size.
constexpr float kMaxTexelWiden = 1024;

// Cuts one axis of an upright quad to [lo, hi]: the corners at coordinate p0
// (vertices a) and p1 (vertices b) move inside, their texture coordinate (u or v)
// following. SDL copies an upright quad as a rectangle of whole texels, so a
// textured cut stops at the texel edge just outside the clip, which trims the rest.
Cut clipAxis(SDL_Vertex* q, const int (&a)[2], const int (&b)[2], float SDL_FPoint::*axis, float texels, float lo,
             float hi) {
    float p0 = q[a[0]].position.*axis, p1 = q[b[0]].position.*axis;
    float c0 = std::min(hi, std::max(lo, p0)), c1 = std::min(hi, std::max(lo, p1));
    if (c0 == c1) return Cut::Gone;
    if (c0 == p0 && c1 == p1) return Cut::WholeTexels;
    float t0 = q[a[0]].tex_coord.*axis, t1 = q[b[0]].tex_coord.*axis;
    auto texelAt = [&](float c) { return t0 + (t1 - t0) * (c - p0) / (p1 - p0); };
    auto placeOf = [&](float t) { return p0 + (t - t0) * (p1 - p0) / (t1 - t0); };
    float n0 = texelAt(c0), n1 = texelAt(c1);
    Cut cut = Cut::PartTexels;
    if (texels <= 0 || t0 == t1) {
        cut = Cut::WholeTexels;
    } else {
        // Widened toward each corner's own side, never past the quad's own ends.
        float up = t1 > t0 ? 1.0f : -1.0f;
        float w0 = (up > 0 ? std::floor(n0 * texels) : std::ceil(n0 * texels)) / texels;
        float w1 = (up > 0 ? std::ceil(n1 * texels) : std::floor(n1 * texels)) / texels;
        if ((w0 - t0) * up < 0) w0 = t0;
        if ((t1 - w1) * up < 0) w1 = t1;
        float d0 = placeOf(w0), d1 = placeOf(w1);
        if (std::fabs(d0 - c0) <= kMaxTexelWiden && std::fabs(d1 - c1) <= kMaxTexelWiden) {
            n0 = w0, n1 = w1, c0 = d0, c1 = d1;
            cut = Cut::WholeTexels;
        }
    }
    for (int i : a) q[i].position.*axis = c0, q[i].tex_coord.*axis = n0;
    for (int i : b) q[i].position.*axis = c1, q[i].tex_coord.*axis = n1;
    return cut;
}

// A quad as the draw queue lays it out (bottom left, bottom right, top left, top
// right; triangles 0 1 2 and 2 1 3) that is a plain rectangle on the output.
bool isUprightQuad(const SDL_Vertex* q, const int* indices, int base) {
    const int expected[6] = {base, base + 1, base + 2, base + 2, base + 1, base + 3};
    for (int i = 0; i < 6; ++i)
        if (indices[i] != expected[i]) return false;
    return q[0].position.y == q[1].position.y && q[2].position.y == q[3].position.y &&
           q[0].position.x == q[2].position.x && q[1].position.x == q[3].position.x;
}

SDL_BlendMode sdlBlend(BlendMode blend) { return blend == BlendMode::Opaque ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND; }

}  // namespace

struct SdlRenderer::Device {
    SDL_Renderer* renderer = nullptr;
    // Null entries remember textures the device could not take, so they are not retried each frame.
    std::unordered_map<Texture2D*, SDL_Texture*> textures;
    // Pictures of one colour throughout (a popup's shade), drawn as untextured triangles:
    // SDL stretches a textured quad through a scratch surface of its whole size.
    std::unordered_map<Texture2D*, SDL_Color> oneColour;
    std::vector<SDL_Vertex> scratch;
    std::vector<int> indices;
    bool drawErrorLogged = false;

    void dropTextures() {
        for (auto& entry : textures)
            if (entry.second) SDL_DestroyTexture(entry.second);
        textures.clear();
        oneColour.clear();
    }
    void destroy() {
        dropTextures();
        if (renderer) SDL_DestroyRenderer(renderer);
        renderer = nullptr;
    }
};

SdlRenderer::SdlRenderer(bool smoothScaling) : device_(new Device()), smoothScaling_(smoothScaling) {
    Texture2D::addListener(this);
}

SdlRenderer::~SdlRenderer() {
    Texture2D::removeListener(this);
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
    clipInOutput_ = Rect(float(x0), float(y0), float(x1 - x0), float(y1 - y0));
    SDL_Rect clip{x0, y0, x1 - x0, y1 - y0};
    SDL_RenderSetClipRect(renderer, &clip);
}

void SdlRenderer::drawTriangles(Texture2D* texture, const Vertex* vertices, int vertexCount, const int* indices,
                                int indexCount, BlendMode blend) {
    SDL_Renderer* renderer = device_->renderer;
    if (!renderer || clipEmpty_ || vertexCount <= 0 || indexCount <= 0) return;
    SDL_Texture* deviceTexture = nullptr;
    const SDL_Color* colour = nullptr;
    if (texture) {
        deviceTexture = deviceTextureFor(texture);
        if (!deviceTexture) return;
        auto one = device_->oneColour.find(texture);
        if (one != device_->oneColour.end()) {
            colour = &one->second;
            deviceTexture = nullptr;
            SDL_SetRenderDrawBlendMode(device_->renderer, sdlBlend(blend));
        } else {
            SDL_SetTextureBlendMode(deviceTexture, sdlBlend(blend));
        }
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
        if (colour) {
            SDL_Color& c = out[size_t(i)].color;
            c = {Uint8(c.r * colour->r / 255), Uint8(c.g * colour->g / 255), Uint8(c.b * colour->b / 255),
                 Uint8(c.a * colour->a / 255)};
        }
    }
    std::vector<int>& kept = device_->indices;
    cutToClip(texture, vertexCount, indices, indexCount, kept);
    if (kept.empty()) return;
    if (SDL_RenderGeometry(renderer, deviceTexture, out.data(), int(out.size()), kept.data(), int(kept.size())) != 0 &&
        !device_->drawErrorLogged) {
        device_->drawErrorLogged = true;
        log("%s: drawing failed: %s", name(), SDL_GetError());
    }
}

void SdlRenderer::rememberIfOneColour(Texture2D* texture, const Image& image) {
    const size_t count = size_t(image.width()) * size_t(image.height());
    if (count == 0) return;
    const uint8_t* p = image.data();
    for (size_t i = 1; i < count; ++i)
        if (std::memcmp(p, p + 4 * i, 4) != 0) return;
    device_->oneColour[texture] = SDL_Color{p[0], p[1], p[2], p[3]};
}

SDL_Texture* SdlRenderer::deviceTextureFor(Texture2D* texture) {
    auto found = device_->textures.find(texture);
    if (found != device_->textures.end()) return found->second;
    SDL_Texture* made = nullptr;
    // The pixels are read only inside the upload: a picture from a file lets go of
    // them once the device copy exists, so it is not in memory twice.
    texture->uploadTo([&](const Image& image) {
        made = makeDeviceTexture(device_->renderer, image);
        if (!made) {
            log("%s: cannot make a device texture for %s (%dx%d): %s", name(), texture->getKey().c_str(), image.width(),
                image.height(), SDL_GetError());
            return false;
        }
        SDL_SetTextureScaleMode(made, smoothScaling_ ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
        rememberIfOneColour(texture, image);
        return true;
    });
    device_->textures.emplace(texture, made);
    return made;
}

void SdlRenderer::cutToClip(Texture2D* texture, int vertexCount, const int* indices, int indexCount,
                            std::vector<int>& kept) {
    // Upright quads are cut to the clip first: SDL copies them as rectangles, and a
    // flipped, scaled copy makes a scratch surface of its whole size. A cut through
    // the middle of texels is drawn as two triangles of their own, which SDL
    // rasterises instead of copying.
    kept.clear();
    std::vector<SDL_Vertex>& out = device_->scratch;
    const Rect& c = clipInOutput_;
    float texW = texture ? float(texture->getPixelsWide()) : 0, texH = texture ? float(texture->getPixelsHigh()) : 0;
    for (int i = 0; i < indexCount;) {
        int base = indices[i];
        if (i + 6 <= indexCount && base >= 0 && base + 3 < vertexCount && isUprightQuad(&out[size_t(base)], indices + i, base)) {
            SDL_Vertex* q = &out[size_t(base)];
            Cut x = clipAxis(q, {0, 2}, {1, 3}, &SDL_FPoint::x, texW, c.getMinX(), c.getMaxX());
            Cut y = x == Cut::Gone ? Cut::Gone : clipAxis(q, {0, 1}, {2, 3}, &SDL_FPoint::y, texH, c.getMinY(), c.getMaxY());
            if (x == Cut::WholeTexels && y == Cut::WholeTexels) {
                kept.insert(kept.end(), indices + i, indices + i + 6);
            } else if (x != Cut::Gone && y != Cut::Gone) {
                for (int corner : {0, 1, 2, 2, 1, 3}) {
                    SDL_Vertex copy = out[size_t(base + corner)];
                    kept.push_back(int(out.size()));
                    out.push_back(copy);
                }
            }
            i += 6;
        } else {
            int end = std::min(indexCount, i + 3);
            kept.insert(kept.end(), indices + i, indices + end);
            i = end;
        }
    }
}

void SdlRenderer::forgetTexture(Texture2D* texture) {
    auto found = device_->textures.find(texture);
    if (found == device_->textures.end()) return;
    if (found->second) SDL_DestroyTexture(found->second);
    device_->textures.erase(found);
    device_->oneColour.erase(texture);
}

// Into a target texture of this renderer, so the pictures the screen shows are
// drawn from the device copies they already have: a renderer of its own would read
// every picture's file again, its pixels having been let go after their upload.
bool SdlRenderer::drawOffScreen(const Size& canvas, const Color4B& clear, const std::function<void()>& draw,
                                Image& out) {
    SDL_Renderer* renderer = device_->renderer;
    SDL_RendererInfo info;
    if (!renderer || SDL_GetRendererInfo(renderer, &info) != 0 || !(info.flags & SDL_RENDERER_TARGETTEXTURE))
        return false;
    if (!(canvas.width >= 1 && canvas.height >= 1 && canvas.width <= 8192 && canvas.height <= 8192)) return false;
    const int width = int(std::ceil(canvas.width)), height = int(std::ceil(canvas.height));
    SDL_Texture* target = SDL_CreateTexture(renderer, kDevicePixelFormat, SDL_TEXTUREACCESS_TARGET, width, height);
    if (!target) return false;
    SDL_Texture* shownTarget = SDL_GetRenderTarget(renderer);
    const CanvasPlacement shownPlacement = placement_;
    const Color4B shownClear = clearColor_;
    bool drawn = SDL_SetRenderTarget(renderer, target) == 0;
    if (drawn) {
        clearColor_ = clear;
        startFrame(canvas, width, height);
        draw();
        Image picture(width, height);
        drawn = SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_RGBA32, picture.data(), width * 4) == 0;
        if (drawn) out = std::move(picture);
    }
    SDL_SetRenderTarget(renderer, shownTarget);
    clearColor_ = shownClear;
    placement_ = shownPlacement;
    setClip(nullptr);
    SDL_DestroyTexture(target);
    return drawn;
}

}  // namespace engine
