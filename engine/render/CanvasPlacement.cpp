/*
 * Works out how a canvas is scaled and centred in an output area, and converts points and
 * rectangles between the two, turning the y axis over on the way.
 */
#include "engine/render/CanvasPlacement.h"

#include <algorithm>

namespace engine {

CanvasPlacement CanvasPlacement::fit(const Size& canvas, int outputWidth, int outputHeight) {
    CanvasPlacement placement;
    placement.canvas = canvas;
    if (canvas.width <= 0 || canvas.height <= 0 || outputWidth <= 0 || outputHeight <= 0) {
        // Scale 0 marks a placement with nothing to show; toCanvas() tests it before dividing.
        placement.scale = 0;
        return placement;
    }
    // The smaller ratio fits both ways: canvas 100x200 in 400x400 gets scale 2, offsetX 100 and
    // offsetY 0.
    placement.scale = std::min(float(outputWidth) / canvas.width, float(outputHeight) / canvas.height);
    placement.offsetX = (float(outputWidth) - canvas.width * placement.scale) * 0.5f;
    placement.offsetY = (float(outputHeight) - canvas.height * placement.scale) * 0.5f;
    return placement;
}

Vec2 CanvasPlacement::toCanvas(const Vec2& outputPixel) const {
    if (scale <= 0) return Vec2();
    return Vec2((outputPixel.x - offsetX) / scale, canvas.height - (outputPixel.y - offsetY) / scale);
}

Rect CanvasPlacement::toOutput(const Rect& canvasRect) const {
    float x0 = toOutputX(canvasRect.getMinX()), x1 = toOutputX(canvasRect.getMaxX());
    // With y turned over, the canvas's upper edge (max y) becomes the smaller output y.
    float y0 = toOutputY(canvasRect.getMaxY()), y1 = toOutputY(canvasRect.getMinY());
    return Rect(x0, y0, x1 - x0, y1 - y0);
}

}  // namespace engine
