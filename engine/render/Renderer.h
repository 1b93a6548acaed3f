#pragma once
#include <cstdint>
#include <functional>
#include <string>

#include "engine/Geometry.h"
#include "engine/TextureListener.h"

namespace engine {

class Texture2D;
class Image;

// One vertex in canvas coordinates (points, origin bottom left, y up); u, v in 0..1
// over the texture (v = 0 at the picture's top row); colour multiplies the texel
// (straight alpha).
struct Vertex {
    float x, y;
    float u, v;
    Color4B color;
};

enum class BlendMode : uint8_t {
    Opaque,  // the source covers the destination; used for pictures with no alpha
    Alpha,   // straight-alpha "over"
};

// The drawing backend. Nodes never call it directly: they submit quads to a
// DrawQueue, which batches runs of one texture and blend mode into one call here.
// Each registers as a texture listener, so a device copy never outlives its picture.
class Renderer : public TextureListener {
public:
    ~Renderer() override = default;
    virtual const char* name() const = 0;

    // Starts a frame of a canvas of this size (points); clears to black.
    virtual void beginFrame(const Size& canvas) = 0;
    // texture may be null: untextured (solid colour) triangles.
    virtual void drawTriangles(Texture2D* texture, const Vertex* vertices, int vertexCount,
                               const int* indices, int indexCount, BlendMode blend) = 0;
    // Restricts drawing to a canvas rectangle; null lifts the restriction.
    virtual void setClip(const Rect* canvasRect) = 0;
    virtual void endFrame() = 0;

    // The last finished frame as an RGBA image of the canvas; false when this backend keeps no pixels.
    virtual bool readFrame(Image& out) { return false; }
    // Between frames: a picture of a canvas of this size (RGBA, rows top to bottom),
    // cleared to `clear`, of what draw submits to this backend, which draws it with
    // the device copies it already holds, so no picture is read again. False when
    // this backend cannot draw off its screen; the caller then uses a renderer of its own.
    virtual bool drawOffScreen(const Size& canvas, const Color4B& clear, const std::function<void()>& draw,
                               Image& out) {
        return false;
    }
    // Between frames: makes the device copy a later draw of this picture would
    // make, from the pixels it holds now, spending about budgetMs on it; a large
    // picture's copy may take several calls (Partly: call again with the same
    // picture). Not when this backend keeps no copies (or cannot tell yet which
    // kind the draw will want); the draw then makes it.
    enum class Prepared { Not, Partly, Done };
    virtual Prepared prepareTexture(Texture2D* texture, double budgetMs) { return Prepared::Not; }
    // A texture changed or is going away: drop whatever this backend made for it.
    void forgetTexture(Texture2D* texture) override {}
};

}  // namespace engine
