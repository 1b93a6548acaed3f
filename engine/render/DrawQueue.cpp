/*
 * Gathers triangles into one vertex and index list and passes them to the renderer in as few calls
 * as drawing order allows. A change of texture, blend mode or clip flushes what has been gathered,
 * because each call carries one of each. The owner has to call flush() after the last shape, or
 * that batch stays queued.
 */
#include "engine/render/DrawQueue.h"

#include "engine/Texture2D.h"

namespace engine {

void DrawQueue::startRun(Texture2D* texture, BlendMode blend) {
    if (texture) texture->markDrawn();
    // Flushes before the batch fields change, since flush() draws with the old texture and blend
    // mode.
    if (!vertices_.empty() && (texture != batchTexture_ || blend != batchBlend_)) flush();
    batchTexture_ = texture;
    batchBlend_ = blend;
}

void DrawQueue::addQuad(Texture2D* texture, const Vertex corners[4], BlendMode blend) {
    startRun(texture, blend);
    int base = static_cast<int>(vertices_.size());
    vertices_.insert(vertices_.end(), corners, corners + 4);
    // Two triangles sharing the diagonal between corners 1 and 2: with 4 vertices queued, the
    // indices are 4, 5, 6 and 6, 5, 7.
    const int quad[6] = {base, base + 1, base + 2, base + 2, base + 1, base + 3};
    indices_.insert(indices_.end(), quad, quad + 6);
    ++quadsSubmitted_;
}

void DrawQueue::addTriangles(Texture2D* texture, const Vertex* vertices, int vertexCount, const int* indices,
                             int indexCount, BlendMode blend) {
    if (vertexCount <= 0 || indexCount <= 0) return;
    startRun(texture, blend);
    // Indices arrive relative to the caller's vertices and are shifted by what the batch already
    // holds.
    int base = static_cast<int>(vertices_.size());
    vertices_.insert(vertices_.end(), vertices, vertices + vertexCount);
    // A stray index drops its triangle rather than reading outside the vertices.
    for (int i = 0; i + 2 < indexCount; i += 3) {
        const int* t = indices + i;
        if (t[0] < 0 || t[1] < 0 || t[2] < 0 || t[0] >= vertexCount || t[1] >= vertexCount || t[2] >= vertexCount)
            continue;
        const int triangle[3] = {base + t[0], base + t[1], base + t[2]};
        indices_.insert(indices_.end(), triangle, triangle + 3);
    }
}

void DrawQueue::pushClip(const Rect& canvasRect) {
    // Queued triangles belong to the old clip, so they are drawn before it changes.
    flush();
    Rect clip = clips_.empty() ? canvasRect : clips_.back().intersection(canvasRect);
    clips_.push_back(clip);
    if (renderer_) renderer_->setClip(&clips_.back());
}

void DrawQueue::popClip() {
    flush();
    if (!clips_.empty()) clips_.pop_back();
    // A null clip lifts the restriction once the outermost one is popped; a pop on an empty stack
    // comes here as well.
    if (renderer_) renderer_->setClip(clips_.empty() ? nullptr : &clips_.back());
}

void DrawQueue::flush() {
    if (indices_.empty()) {
        // Vertices can be left without indices when every triangle added was dropped.
        vertices_.clear();
        return;
    }
    // Without a renderer the batch is discarded and not counted as a call.
    if (renderer_) {
        renderer_->drawTriangles(batchTexture_, vertices_.data(), static_cast<int>(vertices_.size()), indices_.data(),
                                 static_cast<int>(indices_.size()), batchBlend_);
        ++callsSubmitted_;
    }
    vertices_.clear();
    indices_.clear();
}

}  // namespace engine
