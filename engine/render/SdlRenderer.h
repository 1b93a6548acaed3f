#pragma once
#include <memory>
#include <vector>

#include "engine/render/CanvasPlacement.h"
#include "engine/render/PixelBlit.h"
#include "engine/render/Renderer.h"

struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;
struct SDL_Vertex;

namespace engine {

// What both SDL backends share: the canvas placed into the output, vertices
// converted through that placement (the one y-up conversion), one
// SDL_RenderGeometry call per batch, device textures made lazily from a
// texture's pixels and dropped when the texture changes or goes away.
class SdlRenderer : public Renderer {
public:
    ~SdlRenderer() override;

    void drawTriangles(Texture2D* texture, const Vertex* vertices, int vertexCount, const int* indices, int indexCount,
                       BlendMode blend) override;
    void setClip(const Rect* canvasRect) override;
    void forgetTexture(Texture2D* texture) override;
    Prepared prepareTexture(Texture2D* texture, double budgetMs) override;
    bool drawOffScreen(const Size& canvas, const Color4B& clear, const std::function<void()>& draw,
                       Image& out) override;

    // The colour each frame starts from (opaque black unless set).
    void setClearColor(const Color4B& color) { clearColor_ = color; }
    bool isReady() const;
    const CanvasPlacement& placement() const { return placement_; }
    int deviceTextureCount() const;
    // Upright quads drawn straight into the target's pixels rather than through
    // SDL's blitters, where the backend has a target of its own in memory (on by
    // default there, where they give SDL's own pixels: kBlitsMatchSdl). Off gives
    // SDL's own path, which the benches compare with.
    // Changing it drops the device textures, which are made for one way or the other.
    void setDirectBlits(bool on);
    bool directBlits() const { return directBlits_; }

protected:
    explicit SdlRenderer(bool smoothScaling);
    // Takes ownership of a renderer, dropping the device textures of the previous one.
    void attach(SDL_Renderer* renderer);
    SDL_Renderer* sdl() const;
    // Draws from now on into a new surface of this size with SDL's software
    // renderer, freeing the surface given; false (logged, surface null) when SDL refuses.
    bool drawIntoNewSurface(SDL_Surface*& surface, int width, int height);
    // Places the canvas into an output of this size, lifts the clip and clears.
    void startFrame(const Size& canvas, int outputWidth, int outputHeight);
    // The surface SDL's software renderer draws into, when this backend has one;
    // direct blits go there.
    virtual SDL_Surface* directTarget() const { return nullptr; }
    // Does the direct draws still waiting; a backend calls it before it reads
    // or shows the frame.
    void finishDirect();
    // Sprites drawn at another size are filtered (smooth) or take the nearest texel;
    // direct blits need the nearest. Changing it drops the device textures.
    void setSmoothScaling(bool on);

private:
    SDL_Texture* deviceTextureFor(Texture2D* texture);
    void rememberIfOneColour(Texture2D* texture, const Image& image);
    // The indices to draw of the converted vertices once upright quads are cut to
    // the clip; cut quads that need their own vertices get them appended.
    void cutToClip(Texture2D* texture, int vertexCount, const int* indices, int indexCount, std::vector<int>& kept);
    // The kept quads SDL would copy as rectangles, blitted here into the target;
    // the rest, in order, through SDL.
    void drawDirect(SDL_Texture* deviceTexture, SDL_Surface* target, BlendMode blend);
    void drawThroughSdl(SDL_Texture* deviceTexture, const int* indices, int indexCount);
    void runDirect();
    struct DirectDraw;
    void queueDirect(const DirectDraw& draw);
    void opaqueBands(const DirectDraw& draw, std::vector<PixelRect>& bands);
    std::shared_ptr<const AlphaRuns> alphaRunsFor(const DirectDraw& draw);

    struct Device;
    std::unique_ptr<Device> device_;
    CanvasPlacement placement_;
    Color4B clearColor_{0, 0, 0, 255};
    bool smoothScaling_;
    bool directBlits_ = kBlitsMatchSdl;
    bool intoTarget_ = false;  // drawing off the screen, into a target texture
    bool clipEmpty_ = false;
    Rect clipInOutput_;  // pixels of the output the current clip leaves
};

}  // namespace engine
