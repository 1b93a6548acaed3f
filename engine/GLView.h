#pragma once
#include "engine/Geometry.h"

namespace engine {

enum class ResolutionPolicy {
    FixedWidth,   // the canvas keeps the design width; its height follows the device
    FixedHeight,  // the canvas keeps the design height; its width follows the device
};

// The device surface (frame, pixels) and the logical canvas it shows (points).
// The canvas has the frame's aspect ratio and fills it, scaled evenly; frame
// pixels have their origin at the top left, canvas points at the bottom left.
// A surface made again at another size keeps the canvas the screens were laid
// out for and shows it letterboxed: scaled evenly to fit, centred, bars around.
class GLView {
public:
    // Frame sides below 1 or above MAX_FRAME_SIDE pixels are clamped and logged.
    static constexpr float MAX_FRAME_SIDE = 16384;

    void setFrameSize(float width, float height);
    // A new surface for the running app: the canvas stays, letterboxed into it.
    void setFrameSizeKeepingCanvas(float width, float height);
    Size getFrameSize() const { return frameSize_; }
    void setDesignResolutionSize(float width, float height, ResolutionPolicy policy);
    Size getDesignResolutionSize() const { return designSize_; }
    ResolutionPolicy getResolutionPolicy() const { return policy_; }
    Size getCanvasSize() const { return canvasSize_; }
    // Frame pixels per canvas point.
    float getScale() const { return scale_; }
    bool isCanvasKept() const { return canvasKept_; }
    Vec2 frameToCanvas(const Vec2& framePixel) const;
    Vec2 canvasToFrame(const Vec2& canvasPoint) const;
    // Edges included; false for NaN.
    bool isInsideCanvas(const Vec2& canvasPoint) const;
    // The frame rectangle (pixels, origin top left) the canvas is drawn into.
    Rect canvasRectInFrame() const;

private:
    void recompute();
    void applyFrameSize(float width, float height);
    Size frameSize_{720, 1280};
    Size designSize_{720, 1280};
    Size canvasSize_{720, 1280};
    ResolutionPolicy policy_ = ResolutionPolicy::FixedWidth;
    float scale_ = 1;
    Vec2 offset_;  // the canvas' top-left corner in the frame, pixels
    bool canvasKept_ = false;
};

}  // namespace engine
