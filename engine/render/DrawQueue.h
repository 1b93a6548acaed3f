#pragma once
#include <vector>

#include "engine/render/Renderer.h"

namespace engine {

// Collects the quads of one frame in painter's order and hands the renderer one
// drawTriangles call per run of the same texture and blend mode.
class DrawQueue {
public:
    explicit DrawQueue(Renderer* renderer = nullptr) : renderer_(renderer) {}
    void setRenderer(Renderer* renderer) { renderer_ = renderer; }
    Renderer* renderer() const { return renderer_; }

    // Corners in order: bottom left, bottom right, top left, top right.
    void addQuad(Texture2D* texture, const Vertex corners[4], BlendMode blend);
    // Any triangles (indices into `vertices`), batched like quads.
    void addTriangles(Texture2D* texture, const Vertex* vertices, int vertexCount, const int* indices, int indexCount,
                      BlendMode blend);
    // Clips are nested; each push intersects with the enclosing clip.
    void pushClip(const Rect& canvasRect);
    void popClip();
    void flush();

    int quadsSubmitted() const { return quadsSubmitted_; }
    int callsSubmitted() const { return callsSubmitted_; }
    void resetCounters() { quadsSubmitted_ = callsSubmitted_ = 0; }

private:
    void startRun(Texture2D* texture, BlendMode blend);

    Renderer* renderer_;
    Texture2D* batchTexture_ = nullptr;
    BlendMode batchBlend_ = BlendMode::Alpha;
    std::vector<Vertex> vertices_;
    std::vector<int> indices_;
    std::vector<Rect> clips_;
    int quadsSubmitted_ = 0;
    int callsSubmitted_ = 0;
};

}  // namespace engine
