/*
 * Appends each draw to a list with a copy of the clip then in force, so later clip changes don't
 * alter it; beginFrame empties the list while the counters run on.
 */
#include "engine/render/RecordingRenderer.h"

#include "engine/Texture2D.h"

namespace engine {

RecordingRenderer::RecordingRenderer(bool keepGeometry) : keepGeometry_(keepGeometry) { Texture2D::addListener(this); }

RecordingRenderer::~RecordingRenderer() { Texture2D::removeListener(this); }

void RecordingRenderer::beginFrame(const Size& canvas) {
    ++framesBegun_;
    canvas_ = canvas;
    draws_.clear();
    clipped_ = false;
}

void RecordingRenderer::drawTriangles(Texture2D* texture, const Vertex* vertices, int vertexCount, const int* indices,
                                      int indexCount, BlendMode blend) {
    // With clipped_ false, clip_ still holds the last rectangle set, so a draw's clip means
    // something only when its clipped is true.
    draws_.push_back({texture, blend, vertexCount, indexCount, clipped_, clip_, {}, {}});
    if (keepGeometry_) {
        draws_.back().vertices.assign(vertices, vertices + vertexCount);
        draws_.back().indices.assign(indices, indices + indexCount);
    }
    ++totalDrawCalls_;
}

void RecordingRenderer::setClip(const Rect* canvasRect) {
    ++clipChanges_;
    clipped_ = canvasRect != nullptr;
    if (canvasRect) clip_ = *canvasRect;
}

void RecordingRenderer::endFrame() { ++framesEnded_; }

// Entries in draws_ that name this texture stay.
void RecordingRenderer::forgetTexture(Texture2D* texture) { forgotten_.push_back(texture); }

int RecordingRenderer::triangles() const {
    int count = 0;
    // Divides per draw, dropping leftovers: 4 and 5 indices give 1 + 1 = 2, not 3.
    for (const auto& draw : draws_) count += draw.indexCount / 3;
    return count;
}

}  // namespace engine
