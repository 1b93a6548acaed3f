#pragma once
#include "engine/render/Renderer.h"

namespace engine {

// Draws nothing: pure simulations step the director without pixels.
class NullRenderer : public Renderer {
public:
    const char* name() const override { return "null"; }
    void beginFrame(const Size&) override {}
    void drawTriangles(Texture2D*, const Vertex*, int, const int*, int, BlendMode) override {}
    void setClip(const Rect*) override {}
    void endFrame() override {}
};

}  // namespace engine
