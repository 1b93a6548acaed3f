#include "engine/render/SdlRenderer.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cmath>
#include <cstring>
#include <map>
#include <memory>
#include <tuple>
#include <unordered_map>
#include <vector>

#include "engine/Log.h"
#include "engine/Texture2D.h"
#include "engine/render/PixelBlit.h"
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

// Whether the three indices before `at` and the three from `end` on leave the
// quad's vertices alone: SDL pairs a triangle with its neighbour when they
// share an edge, and a quad drawn as its own two triangles must not be one of
// such a pair in SDL's reading of the batch.
bool quadStandsAlone(const int* indices, size_t at, size_t end, size_t count, int base) {
    auto touches = [base](int index) { return index >= base && index <= base + 3; };
    for (size_t k = at >= 3 ? at - 3 : 0; k < at; ++k)
        if (touches(indices[k])) return false;
    for (size_t k = end; k < std::min(count, end + 3); ++k)
        if (touches(indices[k])) return false;
    return true;
}

// The quad's two triangles (0 1 2 and 2 1 3) as SDL's rasteriser takes them,
// positions and texels truncated from floats as it truncates them. False when
// one of them is beyond what is drawn here exactly (colours that differ across
// it, sums SDL would overflow).
bool texelTriangles(const SDL_Vertex* q, int texW, int texH, TexelTriangle (&out)[2]) {
    const int corners[2][3] = {{0, 1, 2}, {2, 1, 3}};
    for (int t = 0; t < 2; ++t) {
        int x[3], y[3], u[3], v[3];
        for (int k = 0; k < 3; ++k) {
            const SDL_Vertex& p = q[corners[t][k]];
            if (std::memcmp(&p.color, &q[corners[t][0]].color, sizeof(SDL_Color)) != 0) return false;
            x[k] = int(p.position.x), y[k] = int(p.position.y);
            u[k] = int(p.tex_coord.x * float(texW)), v[k] = int(p.tex_coord.y * float(texH));
        }
        if (!out[t].set(x, y, u, v, texW, texH)) return false;
    }
    return true;
}

// What SDL's software renderer does with one upright quad of a textured batch.
enum class Copy {
    Elsewhere,  // not a rectangle copy: left to SDL
    Crossing,   // a rectangle copy (from, to) across the clip's edge: left to SDL too
    Nothing,    // SDL would draw nothing
    Blit,       // a rectangle copy, worked out into from, to and tint
};

// The top-left and bottom-right corners SDL's software renderer finds in a quad
// (vertices q[0..3], triangles 0 1 2 and 2 1 3), picked from the second
// triangle as it picks them; false when it would not take the quad for a
// rectangle of one colour, and draws its triangles instead.
bool rectangleCorners(const SDL_Vertex* q, int& a, int& b) {
    const int k0 = 2, k1 = 1, k2 = 3;
    auto x = [q](int k) { return q[k].position.x; };
    auto y = [q](int k) { return q[k].position.y; };
    a = x(k0) <= x(k1) && y(k0) <= y(k1) ? (x(k0) <= x(k2) && y(k0) <= y(k2) ? k0 : k2)
                                          : (x(k1) <= x(k2) && y(k1) <= y(k2) ? k1 : k2);
    b = x(k0) >= x(k1) && y(k0) >= y(k1) ? (x(k0) >= x(k2) && y(k0) >= y(k2) ? k0 : k2)
                                          : (x(k1) >= x(k2) && y(k1) >= y(k2) ? k1 : k2);
    const int c = k0 != a && k0 != b ? k0 : (k1 != a && k1 != b ? k1 : k2);
    const int c2 = 0 != a && 0 != b ? 0 : (1 != a && 1 != b ? 1 : 2);
    for (int corner : {c, c2})
        if (!((x(a) == x(corner) && y(b) == y(corner)) || (y(a) == y(corner) && x(b) == x(corner)))) return false;
    for (int corner : {b, c, c2})
        if (std::memcmp(&q[corner].color, &q[a].color, sizeof(SDL_Color)) != 0) return false;
    return true;
}

// A quad as the draw queue lays it out that SDL does not take for a rectangle
// (turned, or not one colour), so draws as two triangles.
bool turnedQuad(const SDL_Vertex* q, const int* indices, int base) {
    const int expected[6] = {base, base + 1, base + 2, base + 2, base + 1, base + 3};
    for (int i = 0; i < 6; ++i)
        if (indices[i] != expected[i]) return false;
    int a = 0, b = 0;
    return !rectangleCorners(q, a, b);
}

// Works out the rectangle copy SDL makes of a quad the way its software
// renderer does: source texels and destination pixels truncated from floats,
// each on its own. Flipped and tinted-fill copies stay with SDL.
Copy rectangleCopy(const SDL_Vertex* q, int texW, int texH, int outW, int outH, const SDL_Rect& clip,
                   PixelRect& from, PixelRect& to, uint8_t tint[4]) {
    int a = 0, b = 0;
    if (!rectangleCorners(q, a, b)) return Copy::Elsewhere;
    SDL_Rect s;
    s.x = int(q[a].tex_coord.x * float(texW));
    s.y = int(q[a].tex_coord.y * float(texH));
    s.w = int(q[b].tex_coord.x * float(texW) - float(s.x));
    s.h = int(q[b].tex_coord.y * float(texH) - float(s.y));
    if (s.w <= 0 || s.h <= 0) return Copy::Elsewhere;
    const SDL_Rect whole{0, 0, texW, texH};
    if (!SDL_IntersectRect(&s, &whole, &s)) return Copy::Nothing;
    const SDL_FRect d{q[a].position.x, q[a].position.y, q[b].position.x - q[a].position.x,
                      q[b].position.y - q[a].position.y};
    const SDL_FRect view{0, 0, float(outW), float(outH)};
    if (!SDL_HasIntersectionF(&d, &view)) return Copy::Nothing;
    to = {int(d.x), int(d.y), int(d.w), int(d.h)};
    if (to.w <= 0 || to.h <= 0) return Copy::Nothing;
    from = {s.x, s.y, s.w, s.h};
    const SDL_Color& colour = q[2].color;
    tint[0] = colour.r, tint[1] = colour.g, tint[2] = colour.b, tint[3] = colour.a;
    if (to.x < clip.x || to.y < clip.y || to.x + to.w > clip.x + clip.w || to.y + to.h > clip.y + clip.h)
        return Copy::Crossing;
    return Copy::Blit;
}

// A stretched copy across the clip (but inside the surface): SDL cuts both
// rectangles in doubles and rounds them, then stretches what is left of the
// source over what is left of the destination. False when nothing is left.
bool cutStretch(const SDL_Rect& clip, int texW, int texH, PixelRect& from, PixelRect& to) {
    const double scaleW = double(to.w) / from.w, scaleH = double(to.h) / from.h;
    double dx0 = to.x - clip.x, dx1 = to.x + to.w - clip.x, dy0 = to.y - clip.y, dy1 = to.y + to.h - clip.y;
    double sx0 = from.x, sx1 = from.x + from.w, sy0 = from.y, sy1 = from.y + from.h;
    if (dx0 < 0) sx0 -= dx0 / scaleW, dx0 = 0;
    if (dx1 > clip.w) sx1 -= (dx1 - clip.w) / scaleW, dx1 = clip.w;
    if (dy0 < 0) sy0 -= dy0 / scaleH, dy0 = 0;
    if (dy1 > clip.h) sy1 -= (dy1 - clip.h) / scaleH, dy1 = clip.h;
    dx0 += clip.x, dx1 += clip.x, dy0 += clip.y, dy1 += clip.y;
    SDL_Rect s{int(std::round(sx0)), int(std::round(sy0)), int(std::round(sx1 - sx0)), int(std::round(sy1 - sy0))};
    SDL_Rect d{int(std::round(dx0)), int(std::round(dy0)), int(std::round(dx1 - dx0)), int(std::round(dy1 - dy0))};
    const SDL_Rect whole{0, 0, texW, texH};
    SDL_IntersectRect(&whole, &s, &s);
    SDL_IntersectRect(&clip, &d, &d);
    if (d.w == 0 || d.h == 0 || s.w <= 0 || s.h <= 0) return false;
    from = {s.x, s.y, s.w, s.h};
    to = {d.x, d.y, d.w, d.h};
    return true;
}

SDL_BlendMode sdlBlend(BlendMode blend) { return blend == BlendMode::Opaque ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND; }

}  // namespace

struct SdlRenderer::DirectDraw {
    enum Kind : uint8_t { Blit, Fill, Clear, Triangle } kind;
    bool blend, shiftRounding;
    uint8_t colour[4];  // the tint of a blit, the colour of a fill
    uint32_t clearTo;
    PixelPlane source, destination;
    PixelRect from, to, window;
    PixelRect written;  // the pixels it touches
    bool replaces;      // whatever was under them
    SDL_Texture* texture = nullptr;  // of a blit
    std::shared_ptr<const AlphaRuns> runs;  // of a large blended blit's source rectangle
    int triangle = -1;                      // of a triangle: its place in the frame's triangles
};

struct SdlRenderer::Device {
    SDL_Renderer* renderer = nullptr;
    // Null entries remember textures the device could not take, so they are not retried each frame.
    std::unordered_map<Texture2D*, SDL_Texture*> textures;
    // Pictures of one colour throughout (a popup's shade), drawn as untextured triangles:
    // SDL stretches a textured quad through a scratch surface of its whole size.
    std::unordered_map<Texture2D*, SDL_Color> oneColour;
    std::vector<SDL_Vertex> scratch;
    std::vector<int> indices;
    std::vector<int> throughSdl;
    std::vector<int> columns;
    std::vector<uint32_t> texels;
    std::vector<PixelRect> covers;
    // Direct draws of the frame not done yet. They wait until SDL has to draw,
    // or the frame ends, so that one a later draw wholly replaces (an opaque
    // background over the clear, a second backdrop over the first) is never done.
    std::vector<DirectDraw> pending;
    std::vector<TexelTriangle> triangles;  // the waiting triangles' set-ups
    // Where a texture's rectangle is clear, opaque or mixed, for large blended
    // draws: their clear runs are skipped, their opaque ones copied, and what
    // lies under rows opaque right across is not drawn either. Kept for
    // rectangles drawn again and again (a backdrop), dropped with any texture.
    using RowsKey = std::tuple<SDL_Texture*, int, int, int, int>;
    std::map<RowsKey, std::shared_ptr<const AlphaRuns>> alphaRuns;
    size_t alphaRunBytes = 0;
    bool drawErrorLogged = false;

    // A copy made ahead, band by band, not whole yet.
    struct Partial {
        Texture2D* texture = nullptr;
        SDL_Texture* made = nullptr;
        int nextRow = 0;
    } partial;
    void dropPartial() {
        if (partial.made) SDL_DestroyTexture(partial.made);
        partial = Partial();
    }
    void dropTextures() {
        dropPartial();
        // Waiting draws read the textures' pixels: without them they cannot be done.
        pending.clear();
        triangles.clear();
        for (auto& entry : textures)
            if (entry.second) SDL_DestroyTexture(entry.second);
        textures.clear();
        oneColour.clear();
        forgetRuns();
    }
    void forgetRuns() {
        alphaRuns.clear();
        alphaRunBytes = 0;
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

bool SdlRenderer::drawIntoNewSurface(SDL_Surface*& surface, int width, int height) {
    attach(nullptr);
    if (surface) SDL_FreeSurface(surface);
    surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, kDevicePixelFormat);
    SDL_Renderer* renderer = surface ? SDL_CreateSoftwareRenderer(surface) : nullptr;
    if (!renderer) {
        log("%s: cannot make a %dx%d surface: %s", name(), width, height, SDL_GetError());
        if (surface) SDL_FreeSurface(surface);
        surface = nullptr;
        return false;
    }
    attach(renderer);
    return true;
}

void SdlRenderer::startFrame(const Size& canvas, int outputWidth, int outputHeight) {
    placement_ = CanvasPlacement::fit(canvas, outputWidth, outputHeight);
    SDL_Renderer* renderer = device_->renderer;
    if (!renderer) return;
    SDL_RenderSetClipRect(renderer, nullptr);
    SDL_SetRenderDrawColor(renderer, clearColor_.r, clearColor_.g, clearColor_.b, clearColor_.a);
    device_->pending.clear();
    device_->triangles.clear();
    SDL_Surface* target = directBlits_ && !smoothScaling_ ? directTarget() : nullptr;
    if (target) {
        DirectDraw clear{};
        clear.kind = DirectDraw::Clear;
        clear.clearTo = uint32_t(clearColor_.a) << 24 | uint32_t(clearColor_.r) << 16 | uint32_t(clearColor_.g) << 8 |
                        clearColor_.b;
        clear.destination = {static_cast<uint32_t*>(target->pixels), target->pitch};
        clear.written = {0, 0, target->w, target->h};
        clear.replaces = true;
        queueDirect(clear);
    } else {
        SDL_RenderClear(renderer);
    }
    setClip(nullptr);
}

namespace {
// An earlier draw under a rectangle a later one wholly replaces: gone when it
// lies inside, cut to what stays out when the rectangle spans its width over
// its top or bottom. False when nothing of it is left.
bool keepOutside(PixelRect& e, const PixelRect& r) {
    if (e.x >= r.x && e.y >= r.y && e.x + e.w <= r.x + r.w && e.y + e.h <= r.y + r.h) return false;
    if (r.x > e.x || r.x + r.w < e.x + e.w) return true;
    if (r.y <= e.y && r.y + r.h > e.y) {
        const int bottom = e.y + e.h;
        e.y = r.y + r.h, e.h = bottom - e.y;
    } else if (r.y < e.y + e.h && r.y + r.h >= e.y + e.h && r.y > e.y) {
        e.h = r.y - e.y;
    }
    return true;
}
}  // namespace

void SdlRenderer::queueDirect(const DirectDraw& draw) {
    std::vector<DirectDraw>& pending = device_->pending;
    if (draw.written.w <= 0 || draw.written.h <= 0) return;
    std::vector<PixelRect>& covers = device_->covers;
    covers.clear();
    if (draw.replaces) covers.push_back(draw.written);
    else if (draw.kind == DirectDraw::Blit) opaqueBands(draw, covers);
    for (const PixelRect& r : covers) {
        pending.erase(std::remove_if(pending.begin(), pending.end(),
                                     [&r](DirectDraw& earlier) {
                                         if (!keepOutside(earlier.written, r)) return true;
                                         earlier.window = earlier.written;
                                         return false;
                                     }),
                      pending.end());
    }
    pending.push_back(draw);
}

std::shared_ptr<const AlphaRuns> SdlRenderer::alphaRunsFor(const DirectDraw& draw) {
    // Only large draws earn the look.
    constexpr long kLargeDraw = 128 * 128;
    // Kept small: a few rows' worth for a backdrop, more for a busy sheet.
    constexpr size_t kMaxEntries = 64, kMaxBytes = size_t(1) << 20;
    if (long(draw.written.w) * draw.written.h < kLargeDraw || !draw.texture) return nullptr;
    const PixelRect& f = draw.from;
    Device& device = *device_;
    const Device::RowsKey key{draw.texture, f.x, f.y, f.w, f.h};
    auto found = device.alphaRuns.find(key);
    if (found != device.alphaRuns.end()) return found->second;
    // Waiting draws hold their own share of what they use, so dropping all is safe.
    if (device.alphaRuns.size() >= kMaxEntries || device.alphaRunBytes > kMaxBytes) device.forgetRuns();
    auto runs = std::make_shared<const AlphaRuns>(AlphaRuns::of(draw.source, f));
    device.alphaRunBytes += runs->bytes();
    device.alphaRuns.emplace(key, runs);
    return runs;
}

void SdlRenderer::opaqueBands(const DirectDraw& draw, std::vector<PixelRect>& bands) {
    // Only where the tint leaves alpha whole.
    if (draw.colour[3] != 255 || !draw.runs) return;
    const PixelRect& f = draw.from;
    const AlphaRuns& rows = *draw.runs;
    // The source row each destination row samples, as the blit steps through them.
    const uint32_t stepY = (uint32_t(f.h) << 16) / uint32_t(draw.to.h);
    const PixelRect& w = draw.written;
    int start = -1;
    for (int y = w.y; y <= w.y + w.h; ++y) {
        bool opaque = false;
        if (y < w.y + w.h) opaque = rows.rowOpaque(int((stepY / 2 + stepY * uint32_t(y - draw.to.y)) >> 16));
        if (opaque && start < 0) start = y;
        if (!opaque && start >= 0) {
            bands.push_back({w.x, start, w.w, y - start});
            start = -1;
        }
    }
}

void SdlRenderer::runDirect() {
    std::vector<DirectDraw>& pending = device_->pending;
    if (pending.empty()) return;
    // What SDL was asked before these goes first, in painter's order.
    SDL_RenderFlush(device_->renderer);
    for (const DirectDraw& d : pending) {
        switch (d.kind) {
            case DirectDraw::Blit:
                blitPixels(d.source, d.from, d.destination, d.to, d.window, d.colour, d.blend, d.shiftRounding,
                           device_->columns, d.runs.get());
                break;
            case DirectDraw::Fill:
                fillPixels(d.destination, d.written, d.colour);
                break;
            case DirectDraw::Triangle:
                blitTriangle(d.source, device_->triangles[size_t(d.triangle)], d.destination, d.written, d.colour,
                             d.blend, device_->texels);
                break;
            case DirectDraw::Clear:
                // Only what a later draw left of it: a cover may have cut its top.
                for (int y = d.written.y; y < d.written.y + d.written.h; ++y) {
                    uint32_t* row = reinterpret_cast<uint32_t*>(reinterpret_cast<uint8_t*>(d.destination.pixels) +
                                                                ptrdiff_t(y) * d.destination.pitch) + d.written.x;
                    std::fill(row, row + d.written.w, d.clearTo);
                }
                break;
        }
    }
    pending.clear();
    device_->triangles.clear();
}

void SdlRenderer::finishDirect() { runDirect(); }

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
    SDL_Surface* target = directBlits_ && !smoothScaling_ && !intoTarget_ ? directTarget() : nullptr;
    if (target) drawDirect(deviceTexture, target, blend);
    else drawThroughSdl(deviceTexture, kept.data(), int(kept.size()));
}

void SdlRenderer::drawThroughSdl(SDL_Texture* deviceTexture, const int* indices, int indexCount) {
    if (indexCount <= 0) return;
    runDirect();
    std::vector<SDL_Vertex>& out = device_->scratch;
    if (SDL_RenderGeometry(device_->renderer, deviceTexture, out.data(), int(out.size()), indices, indexCount) != 0 &&
        !device_->drawErrorLogged) {
        device_->drawErrorLogged = true;
        log("%s: drawing failed: %s", name(), SDL_GetError());
    }
}

void SdlRenderer::drawDirect(SDL_Texture* deviceTexture, SDL_Surface* target, BlendMode blend) {
    const std::vector<int>& kept = device_->indices;
    // The software renderer hands out the texture's own pixels, which stay put
    // while the texture lives; nothing is written through them.
    void* pixels = nullptr;
    int pitch = 0, texW = 0, texH = 0;
    if (deviceTexture && (SDL_QueryTexture(deviceTexture, nullptr, nullptr, &texW, &texH) != 0 ||
                          SDL_LockTexture(deviceTexture, nullptr, &pixels, &pitch) != 0)) {
        drawThroughSdl(deviceTexture, kept.data(), int(kept.size()));
        return;
    }
    if (deviceTexture) SDL_UnlockTexture(deviceTexture);
    const PixelPlane source{static_cast<uint32_t*>(pixels), pitch};
    const PixelPlane destination{static_cast<uint32_t*>(target->pixels), target->pitch};
    SDL_Rect clip{int(clipInOutput_.getMinX()), int(clipInOutput_.getMinY()), int(clipInOutput_.size.width),
                  int(clipInOutput_.size.height)};
    const SDL_Rect surface{0, 0, target->w, target->h};
    if (!SDL_IntersectRect(&clip, &surface, &clip)) return;
    const std::vector<SDL_Vertex>& out = device_->scratch;
    std::vector<int>& rest = device_->throughSdl;
    rest.clear();
    // What SDL still has to draw goes first, in painter's order.
    auto drawRestFirst = [&] {
        drawThroughSdl(deviceTexture, rest.data(), int(rest.size()));
        rest.clear();
    };
    const size_t count = kept.size();
    for (size_t i = 0; i < count;) {
        const int base = kept[i];
        if (deviceTexture && i + 6 <= count && turnedQuad(&out[size_t(base)], &kept[i], base) &&
            quadStandsAlone(kept.data(), i, i + 6, count, base)) {
            // A turned sprite: SDL rasterises its two triangles, which is done here the same way.
            TexelTriangle triangles[2];
            if (texelTriangles(&out[size_t(base)], texW, texH, triangles)) {
                drawRestFirst();
                for (int k = 0; k < 2; ++k) {
                    const TexelTriangle& t = triangles[k];
                    DirectDraw draw{};
                    draw.kind = DirectDraw::Triangle;
                    draw.blend = blend == BlendMode::Alpha;
                    // Each triangle takes the colour of its first corner (0, then 2).
                    const SDL_Color& c = out[size_t(base + 2 * k)].color;
                    draw.colour[0] = c.r, draw.colour[1] = c.g, draw.colour[2] = c.b, draw.colour[3] = c.a;
                    draw.source = source, draw.destination = destination;
                    draw.texture = deviceTexture;
                    draw.triangle = int(device_->triangles.size());
                    device_->triangles.push_back(t);
                    const int x0 = std::max(t.bounds.x, clip.x), y0 = std::max(t.bounds.y, clip.y);
                    const int x1 = std::min(t.bounds.x + t.bounds.w, clip.x + clip.w);
                    const int y1 = std::min(t.bounds.y + t.bounds.h, clip.y + clip.h);
                    draw.written = {x0, y0, x1 - x0, y1 - y0};
                    draw.replaces = false;
                    queueDirect(draw);
                }
                i += 6;
                continue;
            }
        }
        if (!(i + 6 <= count && isUprightQuad(&out[size_t(base)], &kept[i], base))) {
            const size_t end = std::min(count, i + 3);
            rest.insert(rest.end(), &kept[i], &kept[end - 1] + 1);
            i = end;
            continue;
        }
        const SDL_Vertex* q = &out[size_t(base)];
        i += 6;
        if (!deviceTexture) {
            // An untextured rectangle: SDL fills it, blending whatever the batch's mode.
            int a = 0, b = 0;
            if (!rectangleCorners(q, a, b)) {
                rest.insert(rest.end(), &kept[i - 6], &kept[i - 6] + 6);
                continue;
            }
            const float w = q[b].position.x - q[a].position.x, h = q[b].position.y - q[a].position.y;
            if (w == 0 || h == 0) continue;
            SDL_Rect r{int(q[a].position.x), int(q[a].position.y), std::max(int(w), 1), std::max(int(h), 1)};
            if (!SDL_IntersectRect(&r, &clip, &r)) continue;
            drawRestFirst();
            const SDL_Color& c = q[2].color;
            DirectDraw fill{};
            fill.kind = DirectDraw::Fill;
            fill.colour[0] = c.r, fill.colour[1] = c.g, fill.colour[2] = c.b, fill.colour[3] = c.a;
            fill.destination = destination;
            fill.written = {r.x, r.y, r.w, r.h};
            fill.replaces = c.a == 255;
            queueDirect(fill);
            continue;
        }
        PixelRect from{}, to{};
        uint8_t tint[4];
        Copy copy = rectangleCopy(q, texW, texH, target->w, target->h, clip, from, to, tint);
        if (copy == Copy::Elsewhere) {
            rest.insert(rest.end(), &kept[i - 6], &kept[i - 6] + 6);
            continue;
        }
        if (copy == Copy::Nothing) continue;
        const bool plain = (tint[0] & tint[1] & tint[2] & tint[3]) == 255;
        const bool stretch = from.w != to.w || from.h != to.h;
        PixelRect window = to;
        // SDL blends an unscaled, untinted copy with its own per-pixel blitter,
        // whose rounding differs by a step from the generic one.
        bool shiftRounding = !stretch && plain;
        if (copy == Copy::Crossing) {
            const bool insideSurface =
                to.x >= 0 && to.y >= 0 && to.x + to.w <= target->w && to.y + to.h <= target->h;
            if (!stretch) {
                window = {clip.x, clip.y, clip.w, clip.h};
            } else if (insideSurface) {
                if (!cutStretch(clip, texW, texH, from, to)) continue;
                window = to;
            } else {
                // Off the surface's edge SDL stretches the whole copy into a
                // picture of its own and blits that unscaled.
                window = {clip.x, clip.y, clip.w, clip.h};
                shiftRounding = plain;
            }
        }
        drawRestFirst();
        DirectDraw blit{};
        blit.kind = DirectDraw::Blit;
        blit.blend = blend == BlendMode::Alpha;
        blit.shiftRounding = shiftRounding;
        std::memcpy(blit.colour, tint, 4);
        blit.source = source, blit.destination = destination;
        blit.texture = deviceTexture;
        blit.from = from, blit.to = to, blit.window = window;
        const int x0 = std::max(to.x, window.x), y0 = std::max(to.y, window.y);
        const int x1 = std::min(to.x + to.w, window.x + window.w), y1 = std::min(to.y + to.h, window.y + window.h);
        blit.written = {x0, y0, x1 - x0, y1 - y0};
        // Without blending every pixel written is the source's, whatever was there.
        blit.replaces = !blit.blend;
        if (blit.blend) blit.runs = alphaRunsFor(blit);
        queueDirect(blit);
    }
    drawThroughSdl(deviceTexture, rest.data(), int(rest.size()));
}

void SdlRenderer::setSmoothScaling(bool on) {
    if (on == smoothScaling_) return;
    smoothScaling_ = on;
    device_->dropTextures();
}

void SdlRenderer::setDirectBlits(bool on) {
    if (on == directBlits_) return;
    directBlits_ = on;
    device_->dropTextures();
}

void SdlRenderer::rememberIfOneColour(Texture2D* texture, const Image& image) {
    const size_t count = size_t(image.width()) * size_t(image.height());
    if (count == 0) return;
    const uint8_t* p = image.data();
    for (size_t i = 1; i < count; ++i)
        if (std::memcmp(p, p + 4 * i, 4) != 0) return;
    device_->oneColour[texture] = SDL_Color{p[0], p[1], p[2], p[3]};
}

// A copy made ahead goes a band of rows at a time until its budget is spent, and
// is finished (the pixels let go) in a call of its own, so one large sheet spreads
// over a few frames; it counts as made only once whole.
SdlRenderer::Prepared SdlRenderer::prepareTexture(Texture2D* texture, double budgetMs) {
    using Clock = std::chrono::steady_clock;
    const auto start = Clock::now();
    auto spent = [&] { return std::chrono::duration<double, std::milli>(Clock::now() - start).count(); };
    Device::Partial& partial = device_->partial;
    if (!texture || !isReady() || device_->textures.count(texture)) return Prepared::Not;
    if (texture->getPixelState() != PixelState::Resident) return Prepared::Not;  // a copy ahead never decodes
    // Whether the copy is a streaming one follows the target direct blits draw into;
    // before that exists the first draw decides.
    const bool direct = directBlits_ && !smoothScaling_ && directTarget();
    if (directBlits_ && !smoothScaling_ && !direct) return Prepared::Not;
    const Image& image = texture->getImage();
    if (partial.texture != texture) {
        device_->dropPartial();
        partial.made = SDL_CreateTexture(device_->renderer, kDevicePixelFormat,
                                         direct ? SDL_TEXTUREACCESS_STREAMING : SDL_TEXTUREACCESS_STATIC, image.width(),
                                         image.height());
        if (!partial.made) return Prepared::Not;  // the draw tries again, and says why
        partial.texture = texture;
        partial.nextRow = 0;
    }
    const bool lastBandsDone = partial.nextRow >= image.height();
    while (partial.nextRow < image.height()) {
        const int rows = std::min(kDeviceCopyBand, image.height() - partial.nextRow);
        if (!copyBandToDevice(partial.made, image, partial.nextRow, rows)) {
            device_->dropPartial();
            return Prepared::Not;
        }
        partial.nextRow += rows;
        if (spent() >= budgetMs) return Prepared::Partly;
    }
    // Letting go of the pixels reads them all once more: after a long copy, in a call of its own.
    if (!lastBandsDone && spent() >= budgetMs * 0.5) return Prepared::Partly;
    SDL_Texture* made = partial.made;
    partial = Device::Partial();
    texture->uploadTo([&](const Image& pixels) {
        SDL_SetTextureScaleMode(made, smoothScaling_ ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
        rememberIfOneColour(texture, pixels);
        return true;
    });
    device_->textures.emplace(texture, made);
    return Prepared::Done;
}

SDL_Texture* SdlRenderer::deviceTextureFor(Texture2D* texture) {
    auto found = device_->textures.find(texture);
    if (found != device_->textures.end()) return found->second;
    // Drawn before its copy ahead was whole: the rest of it now.
    if (device_->partial.texture == texture && prepareTexture(texture, 1e9) == Prepared::Done)
        return device_->textures[texture];
    SDL_Texture* made = nullptr;
    // The pixels are read only inside the upload: a picture from a file lets go of
    // them once the device copy exists, so it is not in memory twice.
    texture->uploadTo([&](const Image& image) {
        // Direct blits read a texture's pixels where the software renderer keeps
        // them, which only a streaming texture hands out (at no extra memory there).
        const bool direct = directBlits_ && !smoothScaling_ && directTarget();
        made = makeDeviceTexture(device_->renderer, image,
                                 direct ? SDL_TEXTUREACCESS_STREAMING : SDL_TEXTUREACCESS_STATIC);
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
    if (device_->partial.texture == texture) device_->dropPartial();
    auto found = device_->textures.find(texture);
    if (found == device_->textures.end()) return;
    // Waiting draws may read its pixels: they are done while the pixels are there.
    runDirect();
    device_->forgetRuns();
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
        // Direct blits write into the screen's own surface, not into the target.
        intoTarget_ = true;
        clearColor_ = clear;
        startFrame(canvas, width, height);
        draw();
        Image picture(width, height);
        drawn = SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_RGBA32, picture.data(), width * 4) == 0;
        if (drawn) out = std::move(picture);
    }
    SDL_SetRenderTarget(renderer, shownTarget);
    intoTarget_ = false;
    clearColor_ = shownClear;
    placement_ = shownPlacement;
    setClip(nullptr);
    SDL_DestroyTexture(target);
    return drawn;
}

}  // namespace engine
