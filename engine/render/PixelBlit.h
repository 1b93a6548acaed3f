#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine {

// Our blits give SDL's own pixels where SDL blends as it does on x86. Elsewhere (its
// plain C blitters, on ARM) they differ from SDL's by a few steps of a channel, so
// there the renderers keep SDL's path unless asked.
#if defined(__SSE2__)
constexpr bool kBlitsMatchSdl = true;
#else
constexpr bool kBlitsMatchSdl = false;
#endif

// A rectangle of whole pixels, origin top left.
struct PixelRect {
    int x, y, w, h;
};

// ARGB8888 pixels (alpha in the top byte), pitch in bytes.
struct PixelPlane {
    uint32_t* pixels;
    int pitch;
};

// Where the rows of a source rectangle are clear (alpha 0), opaque (alpha 255)
// or mixed, as runs along each row: a blit skips a clear run without reading
// it and copies an opaque one outright. Runs too short to gain fold into mixed
// ones, unless they are the whole row.
struct AlphaRuns {
    enum Kind : uint32_t { Clear = 0, Opaque = 1, Mixed = 2 };
    static constexpr int kShortestRun = 16;
    int width = 0;
    std::vector<uint32_t> rowStart;  // one per row and one past: where its runs start
    std::vector<uint32_t> runs;      // each its end (from the rectangle's left) << 2 | its kind
    static AlphaRuns of(const PixelPlane& source, const PixelRect& rect);
    bool rowOpaque(int y) const {
        return rowStart[std::size_t(y) + 1] - rowStart[std::size_t(y)] == 1 && (runs[rowStart[std::size_t(y)]] & 3u) == Opaque;
    }
    std::size_t bytes() const { return (rowStart.capacity() + runs.capacity()) * sizeof(uint32_t); }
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
// `runs`, of `from`, lets a blended copy of the same width skip and copy runs.
void blitPixels(const PixelPlane& source, const PixelRect& from, const PixelPlane& destination, const PixelRect& to,
                const PixelRect& window, const uint8_t tint[4], bool blend, bool shiftRounding,
                std::vector<int>& columns, const AlphaRuns* runs = nullptr);

// A textured triangle as SDL's software renderer rasterises one it cannot copy
// as a rectangle (a turned sprite, a quad cut through its texels): corners in
// whole pixels and whole texels, truncated from floats as SDL truncates them;
// a pixel is drawn when its centre passes the three edge tests (top-left rule),
// and takes the texel its integer barycentric weights pick. All integer, so the
// same pixels as SDL's on every machine.
struct TexelTriangle {
    // False when SDL's own sums would overflow at this size or reach past the
    // texture: such a triangle is left to SDL. A flat one is set and empty.
    bool set(const int (&x)[3], const int (&y)[3], const int (&u)[3], const int (&v)[3], int textureWidth,
             int textureHeight);
    PixelRect bounds{0, 0, 0, 0};  // the pixels it may touch
    // Edge weights at pixel (0, 0) and their steps per pixel right and down, in
    // SDL's fixed point (half pixels); their biases keep the top-left rule.
    int64_t weight[3], stepX[3], stepY[3];
    int bias[3];
    int64_t area;
    // Texel coordinate = (w0 · du0 + w1 · du1 + u2 · area) / area, likewise v.
    int64_t du[2], dv[2], u2Area, v2Area;
};

// Draws a triangle's pixels inside `window`, the texel tinted by `tint` and,
// with blend, laid over the destination as SDL's generic blitter does (the
// exact division by 255); without, replacing it. `texels` is scratch.
void blitTriangle(const PixelPlane& source, const TexelTriangle& triangle, const PixelPlane& destination,
                  const PixelRect& window, const uint8_t tint[4], bool blend, std::vector<uint32_t>& texels);

// Fills a rectangle (inside the plane) with a colour over what is there, as
// SDL's blended rectangle fill does: the colour premultiplied by its alpha,
// then d · (255 − a) / 255 added, each step rounded down.
void fillPixels(const PixelPlane& destination, const PixelRect& rect, const uint8_t colour[4]);

}  // namespace engine
