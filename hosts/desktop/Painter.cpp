/*
 * Draws soft-edged shapes by distance. Each shape hands fill a bounding box and a function giving
 * a pixel's signed distance to its outline; fill turns that into coverage, and blend lays the
 * colour over what the picture already holds. The gradient goes round this path and replaces every
 * pixel.
 */
#include "hosts/desktop/Painter.h"

#include <algorithm>
#include <cmath>

namespace {
uint8_t channel(uint32_t rgba, int shift) { return static_cast<uint8_t>((rgba >> shift) & 0xFF); }
}  // namespace

void Painter::verticalGradient(uint32_t top, uint32_t bottom) {
    int h = image_.height();
    for (int y = 0; y < h; ++y) {
        // The first row is exactly `top` and the last exactly `bottom`; a picture one row high
        // takes `top` instead of dividing by zero. Alpha is mixed like the colours.
        float t = h > 1 ? float(y) / float(h - 1) : 0;
        uint32_t rgba = 0;
        for (int shift : {24, 16, 8, 0}) {
            float v = channel(top, shift) * (1 - t) + channel(bottom, shift) * t;
            rgba |= uint32_t(std::lround(v)) << shift;
        }
        for (int x = 0; x < image_.width(); ++x) image_.setPixel(x, y, rgba);
    }
}

template <typename Distance>
void Painter::fill(float x0, float y0, float x1, float y1, uint32_t rgba, Distance distance) {
    // One pixel more on each side leaves room for the soft edge, and the clamp to the picture cuts
    // off shapes that reach beyond it.
    int ix0 = std::max(0, int(std::floor(x0)) - 1), iy0 = std::max(0, int(std::floor(y0)) - 1);
    int ix1 = std::min(image_.width() - 1, int(std::ceil(x1)) + 1);
    int iy1 = std::min(image_.height() - 1, int(std::ceil(y1)) + 1);
    for (int y = iy0; y <= iy1; ++y) {
        for (int x = ix0; x <= ix1; ++x) {
            // Measured at the pixel's centre. A distance of -0.5 or less covers it fully, 0 covers
            // half, 0.2 gives 0.3, and 0.5 or more leaves it alone.
            float d = distance(x + 0.5f, y + 0.5f);
            float coverage = std::clamp(0.5f - d, 0.0f, 1.0f);
            if (coverage > 0) blend(x, y, rgba, coverage);
        }
    }
}

void Painter::disc(float cx, float cy, float r, uint32_t rgba) {
    fill(cx - r, cy - r, cx + r, cy + r, rgba, [&](float x, float y) { return std::hypot(x - cx, y - cy) - r; });
}

void Painter::ellipse(float cx, float cy, float rx, float ry, uint32_t rgba) {
    // An approximation, exact only for a circle. With radii 20 and 10, a point 2 pixels beyond the
    // long end measures (1.1 - 1) * 10 = 1, so the edge is softer there. Both radii must be above
    // zero.
    float scale = std::min(rx, ry);
    fill(cx - rx, cy - ry, cx + rx, cy + ry, rgba, [&](float x, float y) {
        float nx = (x - cx) / rx, ny = (y - cy) / ry;
        return (std::sqrt(nx * nx + ny * ny) - 1) * scale;
    });
}

void Painter::roundRect(float x, float y, float w, float h, float radius, uint32_t rgba) {
    // hx and hy are half the sides of the inner box that remains once the radius is taken off.
    float cx = x + w / 2, cy = y + h / 2, hx = w / 2 - radius, hy = h / 2 - radius;
    fill(x, y, x + w, y + h, rgba, [&](float px, float py) {
        float qx = std::fabs(px - cx) - hx, qy = std::fabs(py - cy) - hy;
        float outside = std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f));
        // The hypot rounds the corners; the min term counts only inside the inner box. For 100 by
        // 40 with radius 10, the centre has qx -40 and qy -10, giving 0 - 10 - 10 = -20, its
        // distance to the nearest side.
        return outside + std::min(std::max(qx, qy), 0.0f) - radius;
    });
}

void Painter::line(float x0, float y0, float x1, float y1, float width, uint32_t rgba) {
    float r = width / 2, dx = x1 - x0, dy = y1 - y0, len2 = dx * dx + dy * dy;
    fill(std::min(x0, x1) - r, std::min(y0, y1) - r, std::max(x0, x1) + r, std::max(y0, y1) + r, rgba,
         [&](float px, float py) {
             // The nearest point of the segment, held between its ends, which is what rounds them.
             // A line of no length becomes a disc.
             float t = len2 > 0 ? std::clamp(((px - x0) * dx + (py - y0) * dy) / len2, 0.0f, 1.0f) : 0;
             return std::hypot(px - (x0 + t * dx), py - (y0 + t * dy)) - r;
         });
}

void Painter::blend(int x, int y, uint32_t rgba, float coverage) {
    float sa = channel(rgba, 0) / 255.0f * coverage;
    uint32_t dst = image_.pixel(x, y);
    float da = channel(dst, 0) / 255.0f;
    float outA = sa + da * (1 - sa);
    // Nothing visible results, and the division below needs outA above zero.
    if (outA <= 0) return;
    uint32_t out = uint32_t(std::lround(outA * 255));
    for (int shift : {24, 16, 8}) {
        // Colours are stored without alpha multiplied in, hence the division. Opaque white at half
        // coverage over a clear pixel stays 255 with alpha 128, rather than turning grey.
        float c = (channel(rgba, shift) * sa + channel(dst, shift) * da * (1 - sa)) / outA;
        out |= uint32_t(std::lround(c)) << shift;
    }
    image_.setPixel(x, y, out);
}
