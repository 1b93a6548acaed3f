#pragma once
#include <vector>

#include "engine/render/Renderer.h"

namespace engine {

// Keeps what each frame asked for instead of drawing it (tests, benchmarks). The
// calls of the last frame stay readable until the next beginFrame.
class RecordingRenderer : public Renderer {
public:
    struct Draw {
        Texture2D* texture;
        BlendMode blend;
        int vertexCount, indexCount;
        bool clipped;
        Rect clip;
        std::vector<Vertex> vertices;  // kept only when keeping geometry
        std::vector<int> indices;
    };

    explicit RecordingRenderer(bool keepGeometry = true);
    ~RecordingRenderer() override;
    const char* name() const override { return "recording"; }
    void beginFrame(const Size& canvas) override;
    void drawTriangles(Texture2D* texture, const Vertex* vertices, int vertexCount, const int* indices, int indexCount,
                       BlendMode blend) override;
    void setClip(const Rect* canvasRect) override;
    void endFrame() override;
    void forgetTexture(Texture2D* texture) override;

    const std::vector<Draw>& draws() const { return draws_; }
    int drawCalls() const { return int(draws_.size()); }
    int triangles() const;  // of the last frame
    const Size& canvas() const { return canvas_; }
    int framesBegun() const { return framesBegun_; }
    int framesEnded() const { return framesEnded_; }
    int clipChanges() const { return clipChanges_; }
    long totalDrawCalls() const { return totalDrawCalls_; }
    const std::vector<Texture2D*>& forgottenTextures() const { return forgotten_; }

private:
    bool keepGeometry_;
    std::vector<Draw> draws_;
    Size canvas_;
    bool clipped_ = false;
    Rect clip_;
    int framesBegun_ = 0, framesEnded_ = 0, clipChanges_ = 0;
    long totalDrawCalls_ = 0;
    std::vector<Texture2D*> forgotten_;
};

}  // namespace engine
