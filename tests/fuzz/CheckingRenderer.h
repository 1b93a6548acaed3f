#pragma once
// A renderer that draws nothing but checks what it is handed: every vertex a finite
// point, every texture coordinate inside its texture, every index inside its vertices.
#include <cmath>
#include <string>

#include "engine/render/DrawQueue.h"
#include "engine/render/Renderer.h"
#include "tests/fuzz/FuzzSupport.h"

namespace fuzz {

class CheckingRenderer : public engine::Renderer {
public:
    const char* name() const override { return "checking"; }
    void beginFrame(const engine::Size&) override {}
    void drawTriangles(engine::Texture2D* texture, const engine::Vertex* vertices, int vertexCount,
                       const int* indices, int indexCount, engine::BlendMode) override {
        // A hair of slack for the float arithmetic of the texture coordinates.
        const float slack = 1e-4f;
        for (int i = 0; i < vertexCount; ++i) {
            const engine::Vertex& v = vertices[i];
            FUZZ_CHECK(std::isfinite(v.x) && std::isfinite(v.y), "a vertex is not a finite point");
            if (!texture) continue;
            FUZZ_CHECK(std::isfinite(v.u) && std::isfinite(v.v), "a texture coordinate is not finite");
            FUZZ_CHECK(v.u >= -slack && v.u <= 1 + slack && v.v >= -slack && v.v <= 1 + slack,
                       "a texture coordinate lies outside its texture: " + std::to_string(v.u) + "," +
                           std::to_string(v.v));
        }
        for (int i = 0; i < indexCount; ++i)
            FUZZ_CHECK(indices[i] >= 0 && indices[i] < vertexCount, "an index outside the vertices");
        triangles += indexCount / 3;
    }
    void setClip(const engine::Rect*) override {}
    void endFrame() override {}

    long triangles = 0;
};

}  // namespace fuzz
