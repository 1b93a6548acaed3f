/*
 * Shows each engine frame in an SDL window in one of two ways, chosen once by the constructor.
 * With an accelerated renderer, drawing goes straight to the window's output and endFrame presents
 * it. In software, composes_ is set, drawing goes into canvas_ at the canvas's own size, and
 * endFrame fits that surface into the window's surface. beginFrame must succeed before endFrame
 * does anything; inFrame_ carries that between them. Frames kept for readFrame are taken before
 * the window is updated.
 */
#include "engine/render/SdlWindowRenderer.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "engine/Log.h"
#include "engine/render/SdlPixels.h"

namespace engine {
namespace {

// A larger canvas is drawn at this side at most (logged by the frame's making).
constexpr int kMaxCanvasSide = 8192;

// A frame drawn in software reaches the window through the window system's own
// shared image. Left alone, SDL may copy it through an OpenGL texture instead, which
// on a machine without a GPU (a software GL, a virtual display) costs more than the
// drawing itself. A choice made in the environment is kept.
void keepSoftwareFramesOffTheGpu() {
    if (!SDL_getenv("SDL_FRAMEBUFFER_ACCELERATION")) SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
}

}  // namespace

SdlWindowRenderer::SdlWindowRenderer(SDL_Window* window, bool vsync) : SdlRenderer(true), window_(window) {
    if (!window) {
        log("%s: no window", name());
        return;
    }
    Uint32 flags = SDL_RENDERER_ACCELERATED | (vsync ? SDL_RENDERER_PRESENTVSYNC : 0);
    const char* asked = SDL_GetHint(SDL_HINT_RENDER_DRIVER);
    // The driver hint can make SDL return its software renderer even for an accelerated request.
    // That renderer takes the window's surface, so the framebuffer hint has to be set before it is
    // made.
    if (asked && SDL_strcasecmp(asked, "software") == 0) keepSoftwareFramesOffTheGpu();
    SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, flags);
    if (!renderer) {
        log("%s: no accelerated renderer (%s); drawing in software", name(), SDL_GetError());
        keepSoftwareFramesOffTheGpu();
        renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    }
    if (!renderer) log("%s: cannot draw into the window: %s", name(), SDL_GetError());
    SDL_RendererInfo info;
    // SDL's software renderer reports vsync it cannot keep: only a driver's counts.
    vsync_ = renderer && SDL_GetRendererInfo(renderer, &info) == 0 && (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0 &&
             SDL_strcmp(info.name, "software") != 0;
    if (renderer) log("%s: drawing with SDL's %s renderer%s", name(), info.name, vsync_ ? ", vsync asked" : "");
    if (renderer && SDL_strcmp(info.name, "software") == 0) {
        // The window's own surface takes the finished frame; the renderer SDL made
        // for the window would hold that surface, so it goes.
        SDL_DestroyRenderer(renderer);
        // From here directTarget() offers canvas_ for direct blits, which need nearest texels, so
        // smoothing goes off. The 1x1 surface below only gives isReady() a renderer to report
        // before the first beginFrame brings the real size.
        composes_ = true;
        setSmoothScaling(false);
        keepSoftwareFramesOffTheGpu();
        if (!ensureCanvasSurface(1, 1)) log("%s: cannot draw into the window in software", name());
        return;
    }
    attach(renderer);
}

// Reuses the surface while the size holds, so a steady canvas size costs no allocation. After a
// failure canvas_ is null, and the next frame tries again.
bool SdlWindowRenderer::ensureCanvasSurface(int width, int height) {
    if (canvas_ && canvas_->w == width && canvas_->h == height && isReady()) return true;
    return drawIntoNewSurface(canvas_, width, height);
}

// The window's surface is fetched anew for each frame, because SDL invalidates the old one when
// the window is resized.
void SdlWindowRenderer::showCanvasSurface() {
    SDL_Surface* window = SDL_GetWindowSurface(window_);
    if (!window) {
        log("%s: the window has no surface to show the frame on: %s", name(), SDL_GetError());
        return;
    }
    shown_ = CanvasPlacement::fit(Size(float(canvas_->w), float(canvas_->h)), window->w, window->h);
    Rect area = shown_.canvasInOutput();
    SDL_Rect into{int(std::lround(area.getMinX())), int(std::lround(area.getMinY())), 0, 0};
    // The edges are rounded, not the size, so frame and bars meet without a gap: edges 10.4 and
    // 20.6 give x 10 and width 11. At least one pixel is kept, so a tiny window still has a valid
    // rectangle to stretch into.
    into.w = std::max(1, int(std::lround(area.getMaxX())) - into.x);
    into.h = std::max(1, int(std::lround(area.getMaxY())) - into.y);
    // Only the bars are filled: the frame covers the rest.
    const Uint32 black = SDL_MapRGB(window->format, 0, 0, 0);
    // Top, bottom, left, right. In a 1000x500 window with the frame at x 250 and 500x500 in size,
    // the first two have height 0 and are skipped; the others cover x 0 to 250 and 750 to 1000.
    const SDL_Rect bars[] = {{0, 0, window->w, into.y},
                             {0, into.y + into.h, window->w, window->h - into.y - into.h},
                             {0, into.y, into.x, into.h},
                             {into.x + into.w, into.y, window->w - into.x - into.w, into.h}};
    for (const SDL_Rect& bar : bars)
        if (bar.w > 0 && bar.h > 0) SDL_FillRect(window, &bar, black);
    // Copy the pixels as they are: with blending, translucent ones would mix with what the window
    // showed before.
    SDL_SetSurfaceBlendMode(canvas_, SDL_BLENDMODE_NONE);
    bool ok;
    if (into.w == canvas_->w && into.h == canvas_->h) {
        ok = SDL_BlitSurface(canvas_, nullptr, window, &into) == 0;
    } else {
        // SDL's smooth stretch wants one format on both sides: stretch in ours, then convert.
        if (!stretched_ || stretched_->w != into.w || stretched_->h != into.h) {
            if (stretched_) SDL_FreeSurface(stretched_);
            // Kept between frames and remade only when the target size changes. If this fails, the
            // null check below skips the stretch and the failure is logged.
            stretched_ = SDL_CreateRGBSurfaceWithFormat(0, into.w, into.h, 32, kDevicePixelFormat);
        }
        ok = stretched_ && SDL_SoftStretchLinear(canvas_, nullptr, stretched_, nullptr) == 0;
        if (ok) {
            SDL_SetSurfaceBlendMode(stretched_, SDL_BLENDMODE_NONE);
            ok = SDL_BlitSurface(stretched_, nullptr, window, &into) == 0;
        }
    }
    // The window is updated only after a successful copy; otherwise it keeps its previous picture.
    if (!ok || SDL_UpdateWindowSurface(window_) != 0) log("%s: cannot show the frame: %s", name(), SDL_GetError());
}

std::unique_ptr<SdlWindowRenderer> SdlWindowRenderer::openWindow(const std::string& title, int width, int height,
                                                                 bool vsync) {
    if (!SDL_WasInit(SDL_INIT_VIDEO) && SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        log("sdl-window: no video: %s", SDL_GetError());
        return nullptr;
    }
    SDL_Window* window = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                                          SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!window) {
        log("sdl-window: cannot open a %dx%d window: %s", width, height, SDL_GetError());
        return nullptr;
    }
    std::unique_ptr<SdlWindowRenderer> renderer(new SdlWindowRenderer(window, vsync));
    // Set before the readiness check, so that the early return also destroys the window, through
    // the destructor.
    renderer->ownsWindow_ = true;
    if (!renderer->isReady()) return nullptr;
    return renderer;
}

SdlWindowRenderer::~SdlWindowRenderer() {
    // The renderer goes first, since it draws into canvas_ or the window; the base destructor
    // would run only after both were freed.
    attach(nullptr);
    if (canvas_) SDL_FreeSurface(canvas_);
    if (stretched_) SDL_FreeSurface(stretched_);
    if (ownsWindow_ && window_) SDL_DestroyWindow(window_);
}

void SdlWindowRenderer::beginFrame(const Size& canvas) {
    if (composes_) {
        // Rounded up so a fractional canvas fits whole: 800.5 gives 801. NaN, infinite and
        // below-one sizes give 1.
        int width = std::isfinite(canvas.width) && canvas.width >= 1 ? int(std::ceil(canvas.width)) : 1;
        int height = std::isfinite(canvas.height) && canvas.height >= 1 ? int(std::ceil(canvas.height)) : 1;
        // Leaving here keeps inFrame_ false, so the matching endFrame shows nothing.
        if (!ensureCanvasSurface(std::min(width, kMaxCanvasSide), std::min(height, kMaxCanvasSide))) return;
        startFrame(canvas, canvas_->w, canvas_->h);
        inFrame_ = true;
        return;
    }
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
    inFrame_ = false;
    if (composes_) {
        // Both the waiting direct draws and SDL's batched commands must reach canvas_ before its
        // pixels are read or shown.
        finishDirect();
        SDL_RenderFlush(sdl());
        // A failed read leaves an empty image, so readFrame returns false instead of handing out
        // an older frame.
        if (keepFrames_ && !readSurface(canvas_, lastFrame_)) lastFrame_ = Image();
        showCanvasSurface();
        return;
    }
    // Read before presenting, because the back buffer's contents are undefined afterwards.
    if (keepFrames_) captureCanvas();
    SDL_RenderPresent(sdl());
}

void SdlWindowRenderer::captureCanvas() {
    Rect area = placement().canvasInOutput();
    int x0 = int(std::lround(area.getMinX())), y0 = int(std::lround(area.getMinY()));
    int x1 = int(std::lround(area.getMaxX())), y1 = int(std::lround(area.getMaxY()));
    Image frame(x1 - x0, y1 - y0);
    SDL_Rect rect{x0, y0, x1 - x0, y1 - y0};
    // Rows are packed at four bytes per RGBA32 pixel. An empty area is caught before SDL is asked
    // to read.
    if (frame.empty() || SDL_RenderReadPixels(sdl(), &rect, SDL_PIXELFORMAT_RGBA32, frame.data(), frame.width() * 4) != 0) {
        log("%s: cannot read the frame back: %s", name(), SDL_GetError());
        lastFrame_ = Image();
        return;
    }
    lastFrame_ = std::move(frame);
}

bool SdlWindowRenderer::readFrame(Image& out) {
    if (lastFrame_.empty()) return false;
    out = lastFrame_;
    return true;
}

bool SdlWindowRenderer::readShown(Image& out) const {
    return composes_ && window_ && readSurface(SDL_GetWindowSurface(window_), out);
}

// Scales window points to output pixels, then undoes the placement. With a window 800 points wide
// and an output of 1600 pixels, x 100 becomes pixel 200. If either size is unknown or zero, the
// factor stays 1.
Vec2 SdlWindowRenderer::windowToCanvas(const Vec2& windowPoint) const {
    int windowW = 0, windowH = 0, outputW = 0, outputH = 0;
    if (window_) SDL_GetWindowSize(window_, &windowW, &windowH);
    if (composes_) {
        SDL_Surface* surface = window_ ? SDL_GetWindowSurface(window_) : nullptr;
        outputW = surface ? surface->w : 0;
        outputH = surface ? surface->h : 0;
    } else if (isReady()) {
        SDL_GetRendererOutputSize(sdl(), &outputW, &outputH);
    }
    // On high-density screens the drawable has more pixels than the window has points.
    float sx = windowW > 0 && outputW > 0 ? float(outputW) / float(windowW) : 1;
    float sy = windowH > 0 && outputH > 0 ? float(outputH) / float(windowH) : 1;
    return shownPlacement().toCanvas(Vec2(windowPoint.x * sx, windowPoint.y * sy));
}

}  // namespace engine
