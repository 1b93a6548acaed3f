#pragma once
#include "engine/Geometry.h"

namespace engine {

enum class ResolutionPolicy {
    FixedWidth,   // the canvas keeps the design width; its height follows the device
    FixedHeight,  // the canvas keeps the design height; its width follows the device
};

// The device surface (frame, pixels) and the logical canvas it shows (points).
// The canvas is scaled evenly into the frame and centred; touches arrive in frame
// pixels (origin top left) and leave as canvas points (origin bottom left).
class GLView {
public:
    void setFrameSize(float width, float height);
    Size getFrameSize() const { return frameSize_; }
    void setDesignResolutionSize(float width, float height, ResolutionPolicy policy);
    Size getDesignResolutionSize() const { return designSize_; }
    Size getCanvasSize() const { return canvasSize_; }
    float getScale() const { return scale_; }
    // Frame pixel -> canvas point.
    Vec2 frameToCanvas(const Vec2& framePixel) const;
    // The frame rectangle (pixels, origin top left) the canvas is drawn into.
    Rect canvasRectInFrame() const;

private:
    void recompute();
    Size frameSize_{720, 1280};
    Size designSize_{720, 1280};
    Size canvasSize_{720, 1280};
    ResolutionPolicy policy_ = ResolutionPolicy::FixedWidth;
    float scale_ = 1;
};

}  // namespace engine
