#include "engine/GLView.h"

#include "engine/Log.h"

namespace engine {

void GLView::setFrameSize(float width, float height) {
    if (!(width >= 1) || !(height >= 1)) {
        log("GLView: frame size %gx%g is not usable; using 1x1 at least", width, height);
        width = width >= 1 ? width : 1;
        height = height >= 1 ? height : 1;
    }
    frameSize_ = Size(width, height);
    recompute();
}

void GLView::setDesignResolutionSize(float width, float height, ResolutionPolicy policy) {
    if (!(width >= 1) || !(height >= 1)) {
        log("GLView: design size %gx%g ignored", width, height);
        return;
    }
    designSize_ = Size(width, height);
    policy_ = policy;
    recompute();
}

void GLView::recompute() {
    if (policy_ == ResolutionPolicy::FixedWidth) {
        canvasSize_ = Size(designSize_.width, frameSize_.height * (designSize_.width / frameSize_.width));
    } else {
        canvasSize_ = Size(frameSize_.width * (designSize_.height / frameSize_.height), designSize_.height);
    }
    scale_ = frameSize_.width / canvasSize_.width;
}

Vec2 GLView::frameToCanvas(const Vec2& framePixel) const {
    return Vec2(framePixel.x / scale_, canvasSize_.height - framePixel.y / scale_);
}

Rect GLView::canvasRectInFrame() const { return Rect(0, 0, frameSize_.width, frameSize_.height); }

}  // namespace engine
