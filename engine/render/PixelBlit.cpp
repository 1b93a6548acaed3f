#include "engine/render/PixelBlit.h"

#include <cstddef>
#include <cstring>

namespace engine {
namespace {

inline uint32_t mulDiv255(uint32_t a, uint32_t b) { return a * b / 255u; }

inline const uint32_t* row(const PixelPlane& plane, int y) {
    return reinterpret_cast<const uint32_t*>(reinterpret_cast<const uint8_t*>(plane.pixels) + std::ptrdiff_t(y) * plane.pitch);
}
inline uint32_t* row(PixelPlane& plane, int y) {
    return reinterpret_cast<uint32_t*>(reinterpret_cast<uint8_t*>(plane.pixels) + std::ptrdiff_t(y) * plane.pitch);
}

// The source pixel with the tint applied, channel by channel.
inline uint32_t tinted(uint32_t s, uint32_t r, uint32_t g, uint32_t b, uint32_t a) {
    return mulDiv255(s >> 24, a) << 24 | mulDiv255((s >> 16) & 255u, r) << 16 | mulDiv255((s >> 8) & 255u, g) << 8 |
           mulDiv255(s & 255u, b);
}

// Straight-alpha "over" of s onto d for a source alpha strictly between 0 and 255.
inline uint32_t over(uint32_t s, uint32_t d) {
    const uint32_t sa = s >> 24, keep = 255u - sa;
    const uint32_t sr = mulDiv255((s >> 16) & 255u, sa), sg = mulDiv255((s >> 8) & 255u, sa), sb = mulDiv255(s & 255u, sa);
    const uint32_t dr = sr + mulDiv255((d >> 16) & 255u, keep), dg = sg + mulDiv255((d >> 8) & 255u, keep);
    const uint32_t db = sb + mulDiv255(d & 255u, keep), da = sa + mulDiv255(d >> 24, keep);
    return da << 24 | dr << 16 | dg << 8 | db;
}

// The same with each term divided by 256, as SDL's unscaled blitter does it.
inline uint32_t overShifted(uint32_t s, uint32_t d) {
    const uint32_t sa = s >> 24, keep = 255u - sa;
    auto mix = [&](int shift, uint32_t own) {
        return ((((s >> shift) & 255u) * own) >> 8) + ((((d >> shift) & 255u) * keep) >> 8);
    };
    return mix(24, 255u) << 24 | mix(16, sa) << 16 | mix(8, sa) << 8 | mix(0, sa);
}

template <bool Tinted>
void blendRow(const uint32_t* src, const int* columns, uint32_t* dst, int width, const uint8_t tint[4]) {
    for (int i = 0; i < width; ++i) {
        uint32_t s = src[columns[i]];
        if (Tinted) s = tinted(s, tint[0], tint[1], tint[2], tint[3]);
        const uint32_t a = s >> 24;
        if (a == 0) continue;
        dst[i] = a == 255 ? s : over(s, dst[i]);
    }
}

}  // namespace

void blitPixels(const PixelPlane& source, const PixelRect& from, const PixelPlane& destination, const PixelRect& to,
                const uint8_t tint[4], bool blend, bool shiftRounding, std::vector<int>& columns) {
    if (from.w <= 0 || from.h <= 0 || to.w <= 0 || to.h <= 0) return;
    PixelPlane target = destination;
    // 16.16 steps through the source, starting half a step in: each destination
    // pixel takes the texel under its centre.
    const uint32_t stepX = (uint32_t(from.w) << 16) / uint32_t(to.w);
    const uint32_t stepY = (uint32_t(from.h) << 16) / uint32_t(to.h);
    columns.resize(size_t(to.w));
    uint32_t posX = stepX / 2;
    for (int i = 0; i < to.w; ++i, posX += stepX) columns[size_t(i)] = from.x + int(posX >> 16);
    const bool plain = (tint[0] & tint[1] & tint[2] & tint[3]) == 255;
    const bool sameWidth = from.w == to.w;
    uint32_t posY = stepY / 2;
    for (int y = 0; y < to.h; ++y, posY += stepY) {
        const uint32_t* src = row(source, from.y + int(posY >> 16));
        uint32_t* dst = row(target, to.y + y) + to.x;
        if (blend) {
            if (plain && shiftRounding) {
                const int* column = columns.data();
                for (int i = 0; i < to.w; ++i) {
                    const uint32_t px = src[column[i]], a = px >> 24;
                    if (a == 0) continue;
                    dst[i] = a == 255 ? px : overShifted(px, dst[i]);
                }
            } else if (plain) {
                blendRow<false>(src, columns.data(), dst, to.w, tint);
            }
            else blendRow<true>(src, columns.data(), dst, to.w, tint);
        } else if (plain && sameWidth) {
            std::memcpy(dst, src + from.x, size_t(to.w) * 4);
        } else if (plain) {
            for (int i = 0; i < to.w; ++i) dst[i] = src[columns[size_t(i)]];
        } else {
            for (int i = 0; i < to.w; ++i) dst[i] = tinted(src[columns[size_t(i)]], tint[0], tint[1], tint[2], tint[3]);
        }
    }
}

}  // namespace engine
