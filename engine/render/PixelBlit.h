#pragma once
#include <cstdint>
#include <vector>

namespace engine {

// A rectangle of whole pixels, origin top left.
struct PixelRect {
    int x, y, w, h;
};

// ARGB8888 pixels (alpha in the top byte), pitch in bytes.
struct PixelPlane {
    uint32_t* pixels;
    int pitch;
};

// Copies `from` of the source onto `to` of the destination, both wholly inside
// their planes, stretched by nearest sampling from each destination pixel's
// centre (the same texels SDL's software blitters pick), the source's colour
// and alpha multiplied by `tint` (r, g, b, a). With blend the result goes over
// the destination with straight alpha ((s·a + d·(255 − a)) / 255, in the integer
// steps SDL's generic blitters take, or with shiftRounding in those of its
// unscaled per-pixel-alpha blitter, which divides by 256); without, it replaces it.
// Fully transparent source pixels leave the destination alone and opaque ones
// replace it outright, which is where this gains over a generic per-pixel blend:
// most pixels of a sprite are one or the other.
// Only the pixels of `to` inside `window` are written; the texels are those of
// the whole stretch. `columns` is scratch for the sampled column of each pixel.
void blitPixels(const PixelPlane& source, const PixelRect& from, const PixelPlane& destination, const PixelRect& to,
                const PixelRect& window, const uint8_t tint[4], bool blend, bool shiftRounding,
                std::vector<int>& columns);

// Fills a rectangle (inside the plane) with a colour over what is there, as
// SDL's blended rectangle fill does: the colour premultiplied by its alpha,
// then d · (255 − a) / 255 added, each step rounded down.
void fillPixels(const PixelPlane& destination, const PixelRect& rect, const uint8_t colour[4]);

}  // namespace engine
