/*
 * Maps between the device frame and the logical canvas. Each setter stores its input and calls
 * recompute(), which derives the scale and offset and, unless the canvas is kept, the canvas size;
 * the conversions in both directions then use those results.
 */
#include "engine/GLView.h"

#include <algorithm>
#include <cmath>

#include "engine/Log.h"

namespace engine {
namespace {
float clampSide(float side) {
    if (!(side >= 1)) return 1;  // also NaN
    if (side > GLView::MAX_FRAME_SIDE) return GLView::MAX_FRAME_SIDE;
    return side;
}
}  // namespace

void GLView::setFrameSize(float width, float height) {
    // Set before applyFrameSize(), because recompute() reads the flag to choose its branch.
    canvasKept_ = false;
    applyFrameSize(width, height);
}

void GLView::setFrameSizeKeepingCanvas(float width, float height) {
    canvasKept_ = true;
    applyFrameSize(width, height);
}

void GLView::applyFrameSize(float width, float height) {
    float w = clampSide(width), h = clampSide(height);
    if (w != width || h != height)
        log("GLView: frame size %gx%g is not usable; using %gx%g", static_cast<double>(width),
            static_cast<double>(height), static_cast<double>(w), static_cast<double>(h));
    frameSize_ = Size(w, h);
    recompute();
}

void GLView::setDesignResolutionSize(float width, float height, ResolutionPolicy policy) {
    // The negated comparisons also catch NaN. A bad design size leaves the previous one in force
    // instead of being clamped.
    if (!(width >= 1) || !(height >= 1) || std::isinf(width) || std::isinf(height)) {
        log("GLView: design size %gx%g ignored", static_cast<double>(width), static_cast<double>(height));
        return;
    }
    designSize_ = Size(width, height);
    policy_ = policy;
    canvasKept_ = false;
    recompute();
}

void GLView::recompute() {
    if (canvasKept_) {
        // The smaller ratio makes both sides fit. A 720x1280 canvas in a 1080x2400 frame gets
        // min(1.5, 1.875) = 1.5, fills 1080x1920 and leaves bars of 240 pixels above and below.
        scale_ = std::min(frameSize_.width / canvasSize_.width, frameSize_.height / canvasSize_.height);
        offset_ = Vec2((frameSize_.width - canvasSize_.width * scale_) * 0.5f,
                       (frameSize_.height - canvasSize_.height * scale_) * 0.5f);
        return;
    }
    offset_ = Vec2();
    if (policy_ == ResolutionPolicy::FixedWidth) {
        canvasSize_ = Size(designSize_.width, frameSize_.height * (designSize_.width / frameSize_.width));
    } else {
        canvasSize_ = Size(frameSize_.width * (designSize_.height / frameSize_.height), designSize_.height);
    }
    // The canvas has just been given the frame's aspect ratio, so the width ratio serves for
    // height too.
    scale_ = frameSize_.width / canvasSize_.width;
}

// Takes off the bar, scales, then flips y. In the 1080x2400 example, frame y 240 is canvas y 1280
// and frame y 2160 is canvas y 0.
Vec2 GLView::frameToCanvas(const Vec2& framePixel) const {
    return Vec2((framePixel.x - offset_.x) / scale_, canvasSize_.height - (framePixel.y - offset_.y) / scale_);
}

Vec2 GLView::canvasToFrame(const Vec2& canvasPoint) const {
    return Vec2(offset_.x + canvasPoint.x * scale_, offset_.y + (canvasSize_.height - canvasPoint.y) * scale_);
}

bool GLView::isInsideCanvas(const Vec2& p) const {
    return p.x >= 0 && p.x <= canvasSize_.width && p.y >= 0 && p.y <= canvasSize_.height;
}

Rect GLView::canvasRectInFrame() const {
    return Rect(offset_.x, offset_.y, canvasSize_.width * scale_, canvasSize_.height * scale_);
}

}  // namespace engine
