#include "engine/render/DrawQueue.h"

namespace engine {

void DrawQueue::addQuad(Texture2D* texture, const Vertex corners[4], BlendMode blend) {
    if (!vertices_.empty() && (texture != batchTexture_ || blend != batchBlend_)) flush();
    batchTexture_ = texture;
    batchBlend_ = blend;
    int base = static_cast<int>(vertices_.size());
    vertices_.insert(vertices_.end(), corners, corners + 4);
    const int quad[6] = {base, base + 1, base + 2, base + 2, base + 1, base + 3};
    indices_.insert(indices_.end(), quad, quad + 6);
    ++quadsSubmitted_;
}

void DrawQueue::pushClip(const Rect& canvasRect) {
    flush();
    Rect clip = clips_.empty() ? canvasRect : clips_.back().intersection(canvasRect);
    clips_.push_back(clip);
    if (renderer_) renderer_->setClip(&clips_.back());
}

void DrawQueue::popClip() {
    flush();
    if (!clips_.empty()) clips_.pop_back();
    if (renderer_) renderer_->setClip(clips_.empty() ? nullptr : &clips_.back());
}

void DrawQueue::flush() {
    if (vertices_.empty()) return;
    if (renderer_) {
        renderer_->drawTriangles(batchTexture_, vertices_.data(), static_cast<int>(vertices_.size()), indices_.data(),
                                 static_cast<int>(indices_.size()), batchBlend_);
        ++callsSubmitted_;
    }
    vertices_.clear();
    indices_.clear();
}

}  // namespace engine
