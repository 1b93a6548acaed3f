#pragma once
#include "engine/Geometry.h"

namespace engine {

// Where the canvas (points, origin bottom left, y up) lands in a backend's output
// (pixels, origin top left, y down): scaled evenly to fit and centred, the rest
// left as bars. Every SDL backend converts through this one place.
struct CanvasPlacement {
    Size canvas;
    float scale = 1;
    float offsetX = 0, offsetY = 0;

    static CanvasPlacement fit(const Size& canvas, int outputWidth, int outputHeight);
    float toOutputX(float canvasX) const { return offsetX + canvasX * scale; }
    float toOutputY(float canvasY) const { return offsetY + (canvas.height - canvasY) * scale; }
    Vec2 toCanvas(const Vec2& outputPixel) const;
    // A canvas rectangle in output pixels (origin top left).
    Rect toOutput(const Rect& canvasRect) const;
    Rect canvasInOutput() const { return toOutput(Rect(0, 0, canvas.width, canvas.height)); }
};

}  // namespace engine
