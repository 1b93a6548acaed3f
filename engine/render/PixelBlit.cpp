/*
 * Draws in software on 32-bit pixels with alpha in the top byte: scaled rectangles, textured
 * triangles and flat fills. The two textured paths choose source texels for each destination row
 * and hand them to blendRow(), which works on eight, four or single pixels depending on the
 * processor and the width. All widths use the same arithmetic, so the choice does not show in the
 * picture. AlphaRuns, made beforehand from a source rectangle, lets unscaled blends step over
 * clear stretches and copy opaque ones.
 */
#include "engine/render/PixelBlit.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__SSE2__) && defined(__GNUC__) && (defined(__x86_64__) || defined(__i386__))
#include <immintrin.h>
#endif

namespace engine {
namespace {

// Rounds down; for two bytes the result is a byte again, and 255 leaves the other value as it is.
// 128 times 128 gives 64.
inline uint32_t mulDiv255(uint32_t a, uint32_t b) { return a * b / 255u; }

inline const uint32_t* row(const PixelPlane& plane, int y) {
    // The pitch counts bytes, so the offset is added to a byte pointer; ptrdiff_t keeps a tall
    // plane's offset from overflowing an int.
    return reinterpret_cast<const uint32_t*>(reinterpret_cast<const uint8_t*>(plane.pixels) + std::ptrdiff_t(y) * plane.pitch);
}
inline uint32_t* row(PixelPlane& plane, int y) {
    return reinterpret_cast<uint32_t*>(reinterpret_cast<uint8_t*>(plane.pixels) + std::ptrdiff_t(y) * plane.pitch);
}

// The source pixel with the tint applied, channel by channel.
inline uint32_t tinted(uint32_t s, uint32_t r, uint32_t g, uint32_t b, uint32_t a) {
    // From the top byte down the channels are alpha, red, green and blue.
    return mulDiv255(s >> 24, a) << 24 | mulDiv255((s >> 16) & 255u, r) << 16 | mulDiv255((s >> 8) & 255u, g) << 8 |
           mulDiv255(s & 255u, b);
}

// Straight-alpha "over" of s onto d for a source alpha strictly between 0 and 255.
inline uint32_t over(uint32_t s, uint32_t d) {
    const uint32_t sa = s >> 24, keep = 255u - sa;
    const uint32_t sr = mulDiv255((s >> 16) & 255u, sa), sg = mulDiv255((s >> 8) & 255u, sa), sb = mulDiv255(s & 255u, sa);
    // Each sum is at most sa + keep = 255, so no channel carries into the next. White with alpha
    // 128 over opaque black gives 128 + 0 for colour and 128 + 127 = 255 for alpha.
    const uint32_t dr = sr + mulDiv255((d >> 16) & 255u, keep), dg = sg + mulDiv255((d >> 8) & 255u, keep);
    const uint32_t db = sb + mulDiv255(d & 255u, keep), da = sa + mulDiv255(d >> 24, keep);
    return da << 24 | dr << 16 | dg << 8 | db;
}

// The same with each term divided by 256, as SDL's unscaled blitter does it.
inline uint32_t overShifted(uint32_t s, uint32_t d) {
    // Each term loses a little: alpha 128 over an opaque pixel gives 127 + 126 = 253. Alpha 0 and
    // 255 would be off as well, so callers handle those two before or after.
    const uint32_t sa = s >> 24, keep = 255u - sa;
    auto mix = [&](int shift, uint32_t own) {
        return ((((s >> shift) & 255u) * own) >> 8) + ((((d >> shift) & 255u) * keep) >> 8);
    };
    return mix(24, 255u) << 24 | mix(16, sa) << 16 | mix(8, sa) << 8 | mix(0, sa);
}

// Shifted and Exact differ in rounding and ignore the tint; ExactTinted multiplies the source by
// the tint before blending.
enum class Blend { Shifted, Exact, ExactTinted };

inline uint32_t blendOne(Blend mode, uint32_t s, uint32_t d, const uint8_t tint[4]) {
    // Comes before the alpha tests because the tint can change their outcome: alpha 1 with a tint
    // alpha of 128 becomes 0.
    if (mode == Blend::ExactTinted) s = tinted(s, tint[0], tint[1], tint[2], tint[3]);
    const uint32_t a = s >> 24;
    if (a == 0) return d;
    if (a == 255) return s;
    return mode == Blend::Shifted ? overShifted(s, d) : over(s, d);
}

#if defined(__SSE2__)
// Four pixels at a time, two per register once widened to 16-bit lanes
// (B G R A B G R A). The exact form needs no special cases: its sums come out
// as the source for alpha 255 and the destination for alpha 0. The shifted one
// is exact only in between, so those two are picked out as SDL's blitter does.
inline __m128i div255(__m128i x) {
    // Equals x / 255 rounded down for every product of two bytes: 254 gives 255 * 257 >> 16 = 0,
    // and 65025 gives 255. Unlike a real division, it fits in 16-bit lanes.
    return _mm_mulhi_epu16(_mm_add_epi16(x, _mm_set1_epi16(1)), _mm_set1_epi16(257));
}

inline __m128i overLanes(__m128i s, __m128i d, bool shifted) {
    // The set intrinsics list the highest lane first, so the -1 entries fall on lanes 7 and 3, the
    // alpha of each pixel.
    const __m128i alphaLanes = _mm_set_epi16(-1, 0, 0, 0, -1, 0, 0, 0);
    // Selector 0xFF copies the alpha lane over all four lanes of its pixel.
    const __m128i a = _mm_shufflehi_epi16(_mm_shufflelo_epi16(s, 0xFF), 0xFF);
    // Colour lanes take the source's alpha, the alpha lane 255.
    const __m128i own = _mm_or_si128(_mm_andnot_si128(alphaLanes, a), _mm_and_si128(alphaLanes, _mm_set1_epi16(255)));
    const __m128i keep = _mm_sub_epi16(_mm_set1_epi16(255), a);
    // The low 16 bits hold the whole product, as 255 * 255 = 65025 is below 65536.
    const __m128i sa = _mm_mullo_epi16(s, own), dk = _mm_mullo_epi16(d, keep);
    if (shifted) return _mm_add_epi16(_mm_srli_epi16(sa, 8), _mm_srli_epi16(dk, 8));
    return _mm_add_epi16(div255(sa), div255(dk));
}

// Blends one row four pixels at a time. columns[i] is the source column for destination pixel i;
// when Contiguous, the columns follow one another and only columns[0] is read.
template <Blend Mode, bool Contiguous>
void blendRowNarrow(const uint32_t* src, const int* columns, uint32_t* dst, int width, const uint8_t tint[4]) {
    const __m128i zero = _mm_setzero_si128();
    // The tint arrives as red, green, blue, alpha and is laid out here in the lanes' order, blue
    // lowest.
    const __m128i tints = _mm_set_epi16(tint[3], tint[0], tint[1], tint[2], tint[3], tint[0], tint[1], tint[2]);
    const uint32_t* run = src + columns[0];
    int i = 0;
    for (; i + 4 <= width; i += 4) {
        // Scattered columns are gathered one by one, the first into the lowest lane, which gives
        // the order a plain load would.
        __m128i s = Contiguous ? _mm_loadu_si128(reinterpret_cast<const __m128i*>(run + i))
                               : _mm_set_epi32(int(src[columns[i + 3]]), int(src[columns[i + 2]]),
                                               int(src[columns[i + 1]]), int(src[columns[i]]));
        const __m128i alpha = _mm_srli_epi32(s, 24);
        const __m128i none = _mm_cmpeq_epi32(alpha, zero);
        // Four clear pixels leave the destination unread and unwritten. This holds with a tint
        // too, since it cannot raise an alpha of 0.
        if (_mm_movemask_epi8(none) == 0xFFFF) continue;
        __m128i* out = reinterpret_cast<__m128i*>(dst + i);
        const __m128i full = _mm_cmpeq_epi32(alpha, _mm_set1_epi32(255));
        // A tinted copy may not take this shortcut: the tint changes opaque pixels as well.
        if (Mode != Blend::ExactTinted && _mm_movemask_epi8(full) == 0xFFFF) {
            _mm_storeu_si128(out, s);
            continue;
        }
        const __m128i d = _mm_loadu_si128(out);
        // Bytes are widened to 16 bits by interleaving with zero: lo holds pixels 0 and 1, hi
        // pixels 2 and 3.
        __m128i lo = _mm_unpacklo_epi8(s, zero), hi = _mm_unpackhi_epi8(s, zero);
        if (Mode == Blend::ExactTinted) {
            lo = div255(_mm_mullo_epi16(lo, tints));
            hi = div255(_mm_mullo_epi16(hi, tints));
        }
        const bool shifted = Mode == Blend::Shifted;
        __m128i blended = _mm_packus_epi16(overLanes(lo, _mm_unpacklo_epi8(d, zero), shifted),
                                           overLanes(hi, _mm_unpackhi_epi8(d, zero), shifted));
        if (shifted) {
            // Masks put the source back where alpha was 255 and the destination where it was 0,
            // which the shifted sums would have darkened.
            blended = _mm_or_si128(_mm_and_si128(full, s), _mm_andnot_si128(full, blended));
            blended = _mm_or_si128(_mm_and_si128(none, d), _mm_andnot_si128(none, blended));
        }
        _mm_storeu_si128(out, blended);
    }
    // The last one to three pixels go through blendOne(), which gives the same values as the
    // lanes.
    for (; i < width; ++i) dst[i] = blendOne(Mode, Contiguous ? run[i] : src[columns[i]], dst[i], tint);
}

#if defined(__GNUC__) && (defined(__x86_64__) || defined(__i386__))
// Eight pixels at a time where the processor has AVX2, the same steps in twice
// the lanes (the unpacks and the pack work within each half alike), so the
// same pixels. Returns how many it did; the rest go four at a time.
#define ZIBBO_WIDE __attribute__((target("avx2")))

ZIBBO_WIDE inline __m256i div255Wide(__m256i x) {
    return _mm256_mulhi_epu16(_mm256_add_epi16(x, _mm256_set1_epi16(1)), _mm256_set1_epi16(257));
}

// The shuffles work inside each 128-bit half, so the lane pattern of overLanes() is simply written
// twice.
ZIBBO_WIDE inline __m256i overWide(__m256i s, __m256i d, bool shifted) {
    const __m256i alphaLanes = _mm256_set_epi16(-1, 0, 0, 0, -1, 0, 0, 0, -1, 0, 0, 0, -1, 0, 0, 0);
    const __m256i a = _mm256_shufflehi_epi16(_mm256_shufflelo_epi16(s, 0xFF), 0xFF);
    const __m256i own =
        _mm256_or_si256(_mm256_andnot_si256(alphaLanes, a), _mm256_and_si256(alphaLanes, _mm256_set1_epi16(255)));
    const __m256i keep = _mm256_sub_epi16(_mm256_set1_epi16(255), a);
    const __m256i sa = _mm256_mullo_epi16(s, own), dk = _mm256_mullo_epi16(d, keep);
    if (shifted) return _mm256_add_epi16(_mm256_srli_epi16(sa, 8), _mm256_srli_epi16(dk, 8));
    return _mm256_add_epi16(div255Wide(sa), div255Wide(dk));
}

// Handles contiguous sources only, with `run` already at the first column. It may be called only
// after wideBlends() has returned true, because it is built for AVX2 whatever the rest of the
// program targets.
template <Blend Mode>
ZIBBO_WIDE int blendRowWide(const uint32_t* run, uint32_t* dst, int width, const uint8_t tint[4]) {
    const __m256i zero = _mm256_setzero_si256();
    const short r = tint[0], g = tint[1], b = tint[2], a = tint[3];
    const __m256i tints = _mm256_set_epi16(a, r, g, b, a, r, g, b, a, r, g, b, a, r, g, b);
    int i = 0;
    for (; i + 8 <= width; i += 8) {
        const __m256i s = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(run + i));
        const __m256i alpha = _mm256_srli_epi32(s, 24);
        const __m256i none = _mm256_cmpeq_epi32(alpha, zero);
        // Here the mask has 32 bits, so all set reads as -1 rather than 0xFFFF.
        if (_mm256_movemask_epi8(none) == -1) continue;
        __m256i* out = reinterpret_cast<__m256i*>(dst + i);
        const __m256i full = _mm256_cmpeq_epi32(alpha, _mm256_set1_epi32(255));
        if (Mode != Blend::ExactTinted && _mm256_movemask_epi8(full) == -1) {
            _mm256_storeu_si256(out, s);
            continue;
        }
        const __m256i d = _mm256_loadu_si256(out);
        __m256i lo = _mm256_unpacklo_epi8(s, zero), hi = _mm256_unpackhi_epi8(s, zero);
        if (Mode == Blend::ExactTinted) {
            lo = div255Wide(_mm256_mullo_epi16(lo, tints));
            hi = div255Wide(_mm256_mullo_epi16(hi, tints));
        }
        const bool shifted = Mode == Blend::Shifted;
        __m256i blended = _mm256_packus_epi16(overWide(lo, _mm256_unpacklo_epi8(d, zero), shifted),
                                              overWide(hi, _mm256_unpackhi_epi8(d, zero), shifted));
        if (shifted) {
            blended = _mm256_or_si256(_mm256_and_si256(full, s), _mm256_andnot_si256(full, blended));
            blended = _mm256_or_si256(_mm256_and_si256(none, d), _mm256_andnot_si256(none, blended));
        }
        _mm256_storeu_si256(out, blended);
    }
    // A multiple of 8, and 0 for rows shorter than that.
    return i;
}

bool wideBlends() {
    // The processor is asked once; later calls read the stored answer.
    static const bool wide = __builtin_cpu_supports("avx2");
    return wide;
}
#endif

template <Blend Mode, bool Contiguous>
void blendRow(const uint32_t* src, const int* columns, uint32_t* dst, int width, const uint8_t tint[4]) {
#if defined(ZIBBO_WIDE)
    // The width is tested before the processor, so short rows go straight to the four-pixel loop.
    if (Contiguous && width >= 8 && wideBlends()) {
        const uint32_t* run = src + columns[0];
        const int done = blendRowWide<Mode>(run, dst, width, tint);
        // `run + done` already points at the next texel, so the column offset passed on is zero. A
        // width of 21 is done as 16 wide, then 4, then 1.
        const int zero = 0;
        if (done < width) blendRowNarrow<Mode, true>(run + done, &zero, dst + done, width - done, tint);
        return;
    }
#endif
    blendRowNarrow<Mode, Contiguous>(src, columns, dst, width, tint);
}
#else
template <Blend Mode, bool Contiguous>
void blendRow(const uint32_t* src, const int* columns, uint32_t* dst, int width, const uint8_t tint[4]) {
    // A contiguous run is read from its first column on.
    const uint32_t* run = src + columns[0];
    for (int i = 0; i < width; ++i) {
        const uint32_t s = Contiguous ? run[i] : src[columns[i]];
        // Clear pixels are passed over without a write; blendOne() would return the destination
        // unchanged.
        if (s >> 24 == 0) continue;
        dst[i] = blendOne(Mode, s, dst[i], tint);
    }
}
#endif

template <Blend Mode>
void blendRow(bool contiguous, const uint32_t* src, const int* columns, uint32_t* dst, int width,
              const uint8_t tint[4]) {
    // Turns the run-time flag into a template argument, which keeps the test out of the pixel
    // loops.
    if (contiguous) blendRow<Mode, true>(src, columns, dst, width, tint);
    else blendRow<Mode, false>(src, columns, dst, width, tint);
}

// One row of a blended copy of the same width, run by run: clear runs are
// neither read nor written, opaque ones of an untinted copy are copied.
template <Blend Mode>
void blendRowByRuns(const AlphaRuns& runs, int sourceRow, const uint32_t* src, const int* columns, int left,
                    uint32_t* dst, int width, const uint8_t tint[4]) {
    const uint32_t* run = runs.runs.data() + runs.rowStart[size_t(sourceRow)];
    // rowStart has one entry more than there are rows, so the next row's start also exists for the
    // last row.
    const uint32_t* end = runs.runs.data() + runs.rowStart[size_t(sourceRow) + 1];
    const int right = left + width;
    for (int start = 0; run != end && start < right; ++run) {
        // An entry holds the column where its run ends, shifted up by two, with the kind in the
        // low two bits. A run begins where the one before it ended.
        const int stop = int(*run >> 2);
        const uint32_t kind = *run & 3u;
        // Cuts the run to the visible columns. With left 5 and width 10, a run over columns 0 to 8
        // gives lo 5 and hi 8: three pixels from destination offset 0.
        const int lo = std::max(start, left), hi = std::min(stop, right);
        // Has to move on before the `continue`, or the next run would seem to start too early.
        start = stop;
        if (lo >= hi || kind == AlphaRuns::Clear) continue;
        const int at = lo - left;
        // Mixed runs, and opaque ones under a tint, take the normal blend below.
        if (kind == AlphaRuns::Opaque && Mode != Blend::ExactTinted)
            std::memcpy(dst + at, src + columns[at], size_t(hi - lo) * 4);
        else
            blendRow<Mode, true>(src, columns + at, dst + at, hi - lo, tint);
    }
}

template <Blend Mode>
void blendRow(const AlphaRuns* runs, int sourceRow, bool contiguous, const uint32_t* src, const int* columns,
              int left, uint32_t* dst, int width, const uint8_t tint[4]) {
    // Runs are measured in source columns, which match destination pixels one to one only in an
    // unscaled row.
    if (runs && contiguous) blendRowByRuns<Mode>(*runs, sourceRow, src, columns, left, dst, width, tint);
    else blendRow<Mode>(contiguous, src, columns, dst, width, tint);
}

}  // namespace

// Sorts each row of the rectangle into stretches of clear, opaque and mixed pixels. Every row's
// runs cover it from column 0 to its width without gaps, which blendRowByRuns() relies on to find
// where each begins.
AlphaRuns AlphaRuns::of(const PixelPlane& source, const PixelRect& rect) {
    AlphaRuns out;
    out.width = rect.w;
    out.rowStart.reserve(size_t(rect.h) + 1);
    for (int y = 0; y < rect.h; ++y) {
        out.rowStart.push_back(uint32_t(out.runs.size()));
        // Marks the row's first run, so a run is not joined to the last one of the row above.
        const size_t first = out.runs.size();
        const uint32_t* p = row(source, rect.y + y) + rect.x;
        auto kindOf = [](uint32_t pixel) {
            const uint32_t a = pixel >> 24;
            return a == 0 ? Clear : a == 255 ? Opaque : Mixed;
        };
        for (int x = 0; x < rect.w;) {
            const uint32_t kind = kindOf(p[x]);
            int stop = x + 1;
            // A clear or opaque run four pixels at a time, as two words of two pixels
            // whose alpha bytes are tested together; the rest, and mixed runs, one by one.
            if (kind != Mixed) {
#if defined(__SSE2__)
                // Eight at a time where there are vector registers.
                const __m128i alpha = _mm_set1_epi32(int(0xff000000u));
                // Opaque pixels are combined with AND, which keeps 0xff only if both sides have
                // it; clear ones with OR, which stays 0 only if both are 0.
                const __m128i want = kind == Opaque ? alpha : _mm_setzero_si128();
                for (; stop + 8 <= rect.w; stop += 8) {
                    const __m128i left = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + stop));
                    const __m128i right = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + stop + 4));
                    const __m128i both = kind == Opaque ? _mm_and_si128(left, right) : _mm_or_si128(left, right);
                    // Leaves `stop` at the start of the failing block; the narrower loops below
                    // then find the exact end.
                    if (_mm_movemask_epi8(_mm_cmpeq_epi32(_mm_and_si128(both, alpha), want)) != 0xffff) break;
                }
#endif
                constexpr uint64_t kPairAlpha = 0xff000000ff000000ull;  // the top byte of each of two uint32
                for (; stop + 4 <= rect.w; stop += 4) {
                    uint64_t first, second;
                    // memcpy reads two pixels as one word without breaking alignment or aliasing
                    // rules.
                    std::memcpy(&first, p + stop, 8);
                    std::memcpy(&second, p + stop + 2, 8);
                    const bool same = kind == Opaque ? (first & second & kPairAlpha) == kPairAlpha
                                                     : ((first | second) & kPairAlpha) == 0;
                    if (!same) break;
                }
            }
            while (stop < rect.w && kindOf(p[stop]) == kind) ++stop;
            // A short clear or opaque run inside a row costs more to step over than to blend.
            const uint32_t kept = kind != Mixed && stop - x < kShortestRun && !(x == 0 && stop == rect.w) ? Mixed : kind;
            // A run relabelled as mixed joins a mixed one before it by moving that entry's end.
            // Mixed is right for any pixels, since the blend copes with clear and opaque ones
            // itself. A run filling the whole row keeps its kind however short it is.
            if (out.runs.size() > first && (out.runs.back() & 3u) == kept)
                out.runs.back() = uint32_t(stop) << 2 | kept;
            else
                out.runs.push_back(uint32_t(stop) << 2 | kept);
            x = stop;
        }
    }
    // Closes the last row, making rect.h + 1 entries, the count blitPixels() checks for.
    out.rowStart.push_back(uint32_t(out.runs.size()));
    out.runs.shrink_to_fit();
    return out;
}

// Draws the `from` rectangle of the source, scaled by nearest texel, into `to`, limited to
// `window`. The window has to lie inside the destination and `from` inside the source, as neither
// is checked here. `columns` is scratch space the caller can reuse between calls.
void blitPixels(const PixelPlane& source, const PixelRect& from, const PixelPlane& destination, const PixelRect& to,
                const PixelRect& window, const uint8_t tint[4], bool blend, bool shiftRounding,
                std::vector<int>& columns, const AlphaRuns* runs) {
    if (from.w <= 0 || from.h <= 0 || to.w <= 0 || to.h <= 0) return;
    const int x0 = std::max(to.x, window.x), x1 = std::min(to.x + to.w, window.x + window.w);
    const int y0 = std::max(to.y, window.y), y1 = std::min(to.y + to.h, window.y + window.h);
    if (x0 >= x1 || y0 >= y1) return;
    // Copies only the description, to get a writable row pointer; the pixels are still the
    // destination's.
    PixelPlane target = destination;
    // 16.16 steps through the source, starting half a step in: each destination
    // pixel takes the texel under its centre.
    const uint32_t stepX = (uint32_t(from.w) << 16) / uint32_t(to.w);
    // Source sizes must stay below 65536 for the shift to fit in 32 bits.
    const uint32_t stepY = (uint32_t(from.h) << 16) / uint32_t(to.h);
    const int width = x1 - x0;
    columns.resize(size_t(width));
    // Columns cut off on the left are stepped over, so clipping does not move the picture. Scaling
    // 4 texels to 8 pixels gives a step of 0.5 and a start of 0.25, hence columns 0, 0, 1, 1, 2,
    // 2, 3, 3.
    uint32_t posX = stepX / 2 + stepX * uint32_t(x0 - to.x);
    for (int i = 0; i < width; ++i, posX += stepX) columns[size_t(i)] = from.x + int(posX >> 16);
    // The AND of four bytes is 255 only if each of them is 255.
    const bool plain = (tint[0] & tint[1] & tint[2] & tint[3]) == 255;
    // With equal widths the step is exactly one texel, so the columns are consecutive and can be
    // read as a run.
    const bool sameWidth = from.w == to.w;
    // Runs made for a rectangle of another size would mislead the blend, so they are ignored and
    // every pixel is looked at.
    if (runs && (runs->width != from.w || int(runs->rowStart.size()) != from.h + 1)) runs = nullptr;
    // Runs count columns from the rectangle's left edge, not the plane's.
    const int left = columns[0] - from.x;
    uint32_t posY = stepY / 2 + stepY * uint32_t(y0 - to.y);
    for (int y = y0; y < y1; ++y, posY += stepY) {
        const uint32_t* src = row(source, from.y + int(posY >> 16));
        uint32_t* dst = row(target, y) + x0;
        if (blend) {
            const int sourceRow = int(posY >> 16);
            const int* cols = columns.data();
            // A tint selects exact rounding even when shiftRounding is asked for.
            if (!plain) blendRow<Blend::ExactTinted>(runs, sourceRow, sameWidth, src, cols, left, dst, width, tint);
            else if (shiftRounding) blendRow<Blend::Shifted>(runs, sourceRow, sameWidth, src, cols, left, dst, width, tint);
            else blendRow<Blend::Exact>(runs, sourceRow, sameWidth, src, cols, left, dst, width, tint);
        } else if (plain && sameWidth) {
            // Without blending the source replaces the destination, alpha included.
            std::memcpy(dst, src + columns[0], size_t(width) * 4);
        } else if (plain) {
            for (int i = 0; i < width; ++i) dst[i] = src[columns[size_t(i)]];
        } else {
            for (int i = 0; i < width; ++i) dst[i] = tinted(src[columns[size_t(i)]], tint[0], tint[1], tint[2], tint[3]);
        }
    }
}

namespace {

// Division rounding down, for a positive divisor.
inline int64_t floorDiv(int64_t a, int64_t b) { return a >= 0 ? a / b : -((-a + b - 1) / b); }

// SDL's top-left rule: which edges keep the pixels whose centres lie on them.
bool isTopLeft(int ax, int ay, int bx, int by, bool clockwise) {
    // With y down, a clockwise triangle's top edge runs to the right and its left edges run
    // upwards; the other winding reverses both. Of two triangles sharing an edge, just one then
    // draws the pixels centred on it.
    if (clockwise) return (ay == by && ax < bx) || by < ay;
    return (ay == by && bx < ax) || ay < by;
}

// Where along a row (from 0 to `last`) a weight a + k·b + bias stays >= 0;
// narrows [from, to].
inline void keepWhere(int64_t a, int64_t b, int64_t& from, int64_t& to) {
    if (b == 0) {
        // The weight does not change along the row, so a negative one empties the range; `to` = -1
        // is below any `from`.
        if (a < 0) to = -1;
    } else if (b > 0) {
        // Rounds the quotient up: a = -5 and b = 2 gives 3, the first k where -5 + 2k is not
        // negative.
        if (a < 0) from = std::max(from, (-a + b - 1) / b);
    } else {
        if (a < 0) to = -1;
        else to = std::min(to, a / -b);
    }
}

}  // namespace

// Prepares a triangle for blitTriangle(). Returns false, leaving it not ready for use, when a
// corner is too far out or a texel falls outside the texture. A triangle without area returns true
// with empty bounds, so drawing it does nothing.
bool TexelTriangle::set(const int (&x)[3], const int (&y)[3], const int (&u)[3], const int (&v)[3], int textureWidth,
                        int textureHeight) {
    // Within this SDL's int sums cannot overflow (its products stay under 2^30).
    constexpr int kReach = 4096;
    for (int i = 0; i < 3; ++i)
        if (x[i] < -kReach || x[i] > kReach || y[i] < -kReach || y[i] > kReach) return false;
    // Half-pixel fixed point, as SDL's rasteriser takes them.
    int px[3], py[3];
    // Doubling puts corners on even numbers and pixel centres on odd ones, so centres need no
    // fractions.
    for (int i = 0; i < 3; ++i) px[i] = x[i] * 2, py[i] = y[i] * 2;
    auto cross = [](int ax, int ay, int bx, int by, int cx, int cy) {
        return int64_t(bx - ax) * (cy - ay) - int64_t(by - ay) * (cx - ax);
    };
    // Twice the area in half-pixel units; its sign tells the winding.
    int64_t signedArea = cross(px[0], py[0], px[1], py[1], px[2], py[2]);
    bounds = {0, 0, 0, 0};
    // Leaving here also keeps a zero area from becoming a divisor in blitTriangle().
    if (signedArea == 0) return true;
    // The texel ranges end one short of their largest corner, as SDL makes them.
    int s[3], t[3];
    for (int i = 0; i < 3; ++i) s[i] = u[i], t[i] = v[i];
    const int maxS = std::max({s[0], s[1], s[2]}), minS = std::min({s[0], s[1], s[2]});
    const int maxT = std::max({t[0], t[1], t[2]}), minT = std::min({t[0], t[1], t[2]});
    for (int i = 0; i < 3; ++i) {
        // Corners at u 0, 16, 16 become 0, 15, 15, which fits a texture 16 wide. If all three are
        // equal there is no range to shorten and they stay as they are.
        if (maxS > minS && s[i] == maxS) --s[i];
        if (maxT > minT && t[i] == maxT) --t[i];
        if (s[i] < 0 || t[i] < 0 || s[i] >= textureWidth || t[i] >= textureHeight) return false;
    }
    const bool clockwise = signedArea > 0;
    area = clockwise ? signedArea : -signedArea;
    // SDL's texel sums: its corner 2 times the area is an int product, which
    // its x86-64 build widens to 64 bits with the rest, as here.
    const int minX = std::min({px[0], px[1], px[2]}), maxX = std::max({px[0], px[1], px[2]});
    const int minY = std::min({py[0], py[1], py[2]}), maxY = std::max({py[0], py[1], py[2]});
    bounds = {minX >> 1, minY >> 1, (maxX - minX) >> 1, (maxY - minY) >> 1};
    // Multiplying by the sign makes the weights positive inside for both windings, matching the
    // positive area.
    const int sign = clockwise ? 1 : -1;
    // Weight k belongs to the edge between the two other corners.
    const int a[3] = {1, 2, 0}, b[3] = {2, 0, 1};
    for (int k = 0; k < 3; ++k) {
        const int i = a[k], j = b[k];
        // At pixel (0, 0), whose centre is (1, 1) in half pixels.
        weight[k] = sign * cross(px[i], py[i], px[j], py[j], 1, 1);
        // One pixel is two half-pixel units, hence the factor 2 in both steps.
        stepX[k] = sign * int64_t(py[i] - py[j]) * 2;
        stepY[k] = sign * int64_t(px[j] - px[i]) * 2;
        // Weights are whole numbers, so -1 turns a zero, a centre exactly on the edge, into a miss
        // while leaving positive weights inside.
        bias[k] = isTopLeft(px[i], py[i], px[j], py[j], clockwise) ? 0 : -1;
    }
    // The three weights add up to the area, so the third can be left out: u = s[2] + (w0 * du[0] +
    // w1 * du[1]) / area. u2Area is s[2] brought over the same divisor.
    du[0] = s[0] - s[2], du[1] = s[1] - s[2];
    dv[0] = t[0] - t[2], dv[1] = t[1] - t[2];
    u2Area = int64_t(s[2]) * area;
    v2Area = int64_t(t[2]) * area;
    return true;
}

// Fills the part of a prepared triangle that lies in the window. For each row it finds the covered
// span, collects that span's texels in `texels`, then blends or copies them in one go. The
// triangle must come from a set() that returned true.
void blitTriangle(const PixelPlane& source, const TexelTriangle& tri, const PixelPlane& destination,
                  const PixelRect& window, const uint8_t tint[4], bool blend, std::vector<uint32_t>& texels) {
    const PixelRect& r = tri.bounds;
    const int x0 = std::max(r.x, window.x), x1 = std::min(r.x + r.w, window.x + window.w);
    const int y0 = std::max(r.y, window.y), y1 = std::min(r.y + r.h, window.y + window.h);
    if (x0 >= x1 || y0 >= y1) return;
    PixelPlane target = destination;
    texels.resize(size_t(x1 - x0));
    const bool plain = (tint[0] & tint[1] & tint[2] & tint[3]) == 255;
    const int64_t area = tri.area;
    // Along a row the texel's numerators grow by these; their steps, as a
    // quotient and a remainder of the area, keep the division exact.
    const int64_t stepU = tri.stepX[0] * tri.du[0] + tri.stepX[1] * tri.du[1];
    const int64_t stepV = tri.stepX[0] * tri.dv[0] + tri.stepX[1] * tri.dv[1];
    // Rounding down keeps the remainder between 0 and area - 1 for negative steps too: -5 over 3
    // gives quotient -2 and remainder 1.
    const int64_t quotU = floorDiv(stepU, area), restU = stepU - quotU * area;
    const int64_t quotV = floorDiv(stepV, area), restV = stepV - quotV * area;
    const int zero = 0;
    for (int y = y0; y < y1; ++y) {
        int64_t w[3];
        // Worked out from pixel (0, 0) for every row, so the window's position does not affect the
        // result.
        for (int k = 0; k < 3; ++k) w[k] = tri.weight[k] + tri.stepX[k] * x0 + tri.stepY[k] * y;
        int64_t from = 0, to = x1 - x0 - 1;
        // The bias decides only which pixels are covered; the texel sums below use the weights
        // without it.
        for (int k = 0; k < 3; ++k) keepWhere(w[k] + tri.bias[k], tri.stepX[k], from, to);
        if (from > to) continue;
        // Moves the weights from the window's edge to the first covered pixel.
        for (int k = 0; k < 3; ++k) w[k] += tri.stepX[k] * from;
        // Inside, every weight is >= 0, so the numerators are too.
        const int64_t numU = w[0] * tri.du[0] + w[1] * tri.du[1] + tri.u2Area;
        const int64_t numV = w[0] * tri.dv[0] + w[1] * tri.dv[1] + tri.v2Area;
        // The only divisions for this row; from here on the quotient and remainder are carried
        // along by additions.
        int64_t u = numU / area, uRest = numU % area, v = numV / area, vRest = numV % area;
        const int count = int(to - from + 1);
        uint32_t* texel = texels.data();
        for (int i = 0; i < count; ++i) {
            texel[i] = row(source, int(v))[u];
            u += quotU, uRest += restU;
            // Both parts are below the area, so one subtraction is enough. With area 3, going from
            // 2 by a step of 5 (quotient 1, remainder 2) gives 2 remainder 1, which is 7 / 3.
            if (uRest >= area) uRest -= area, ++u;
            v += quotV, vRest += restV;
            if (vRest >= area) vRest -= area, ++v;
        }
        uint32_t* dst = row(target, y) + x0 + from;
        if (blend) {
            // The texels already lie side by side in the buffer, so they pass as a contiguous run
            // with column offset 0.
            if (plain) blendRow<Blend::Exact, true>(texel, &zero, dst, count, tint);
            else blendRow<Blend::ExactTinted, true>(texel, &zero, dst, count, tint);
        } else if (plain) {
            std::memcpy(dst, texel, size_t(count) * 4);
        } else {
            for (int i = 0; i < count; ++i) dst[i] = tinted(texel[i], tint[0], tint[1], tint[2], tint[3]);
        }
    }
}

// Blends one colour, given as red, green, blue, alpha, over a rectangle. Nothing is clipped here,
// so the rectangle has to lie inside the plane.
void fillPixels(const PixelPlane& destination, const PixelRect& rect, const uint8_t colour[4]) {
    if (rect.w <= 0 || rect.h <= 0) return;
    PixelPlane target = destination;
    const uint32_t a = colour[3], keep = 255u - a;
    // The colour's share is the same for every pixel, so it is computed once. Red 200 at alpha 128
    // adds 100; over a red of 100 that makes 100 + 49 = 149. Alpha 255 replaces the pixel and
    // alpha 0 leaves it unchanged.
    const uint32_t r = mulDiv255(colour[0], a), g = mulDiv255(colour[1], a), b = mulDiv255(colour[2], a);
    for (int y = rect.y; y < rect.y + rect.h; ++y) {
        uint32_t* dst = row(target, y) + rect.x;
        int i = 0;
#if defined(__SSE2__)
        const __m128i zero = _mm_setzero_si128();
        const __m128i add = _mm_set_epi16(short(a), short(r), short(g), short(b), short(a), short(r), short(g), short(b));
        const __m128i keeps = _mm_set1_epi16(short(keep));
        for (; i + 4 <= rect.w; i += 4) {
            __m128i* out = reinterpret_cast<__m128i*>(dst + i);
            const __m128i d = _mm_loadu_si128(out);
            // Each lane ends at 255 or less, so packing back to bytes cuts nothing off.
            const __m128i lo = _mm_add_epi16(div255(_mm_mullo_epi16(_mm_unpacklo_epi8(d, zero), keeps)), add);
            const __m128i hi = _mm_add_epi16(div255(_mm_mullo_epi16(_mm_unpackhi_epi8(d, zero), keeps)), add);
            _mm_storeu_si128(out, _mm_packus_epi16(lo, hi));
        }
#endif
        // Takes the pixels left after the groups of four, or the whole row without SSE2, with the
        // same rounding.
        for (; i < rect.w; ++i) {
            const uint32_t d = dst[i];
            dst[i] = (mulDiv255(d >> 24, keep) + a) << 24 | (mulDiv255((d >> 16) & 255u, keep) + r) << 16 |
                     (mulDiv255((d >> 8) & 255u, keep) + g) << 8 | (mulDiv255(d & 255u, keep) + b);
        }
    }
}

}  // namespace engine
