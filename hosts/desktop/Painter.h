#pragma once
#include <cstdint>

#include "engine/Image.h"

// Smooth shapes drawn straight into an RGBA picture (the demo makes its own
// pictures at start-up). Coordinates are pixels, origin top left; colours 0xRRGGBBAA.
class Painter {
public:
    explicit Painter(engine::Image& image) : image_(image) {}

    void verticalGradient(uint32_t top, uint32_t bottom);
    void disc(float cx, float cy, float radius, uint32_t rgba);
    void ellipse(float cx, float cy, float rx, float ry, uint32_t rgba);
    void roundRect(float x, float y, float w, float h, float radius, uint32_t rgba);
    // A stroke with round ends.
    void line(float x0, float y0, float x1, float y1, float width, uint32_t rgba);

private:
    // Coverage comes from a signed distance (negative inside), one pixel of soft edge.
    template <typename Distance>
    void fill(float x0, float y0, float x1, float y1, uint32_t rgba, Distance distance);
    void blend(int x, int y, uint32_t rgba, float coverage);
    engine::Image& image_;
};
