#include "engine/PixelScan.h"

#include <cstring>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace engine {
namespace {

// The alpha bytes of two RGBA8 pixels read as one 8-byte word.
#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_BIG_ENDIAN__
constexpr uint64_t kRgbaPairAlpha = 0x000000ff000000ffull;
#else
constexpr uint64_t kRgbaPairAlpha = 0xff000000ff000000ull;
#endif

}  // namespace

bool rgbaAllOpaque(const uint8_t* pixels, size_t count) {
    const size_t bytes = count * 4;
    size_t i = 0;
#if defined(__SSE2__)
    // Sixteen pixels a round where there are vector registers (x86 is little-endian).
    const __m128i alpha = _mm_set1_epi32(int(0xff000000u));
    for (; i + 64 <= bytes; i += 64) {
        const auto* at = reinterpret_cast<const __m128i*>(pixels + i);
        const __m128i all = _mm_and_si128(_mm_and_si128(_mm_loadu_si128(at), _mm_loadu_si128(at + 1)),
                                          _mm_and_si128(_mm_loadu_si128(at + 2), _mm_loadu_si128(at + 3)));
        if (_mm_movemask_epi8(_mm_cmpeq_epi32(_mm_and_si128(all, alpha), alpha)) != 0xffff) return false;
    }
#endif
    for (; i + 32 <= bytes; i += 32) {
        // Word by word: one copy of all four is a library call in a sanitizer build.
        uint64_t a, b, c, d;
        std::memcpy(&a, pixels + i, 8);
        std::memcpy(&b, pixels + i + 8, 8);
        std::memcpy(&c, pixels + i + 16, 8);
        std::memcpy(&d, pixels + i + 24, 8);
        if ((a & b & c & d & kRgbaPairAlpha) != kRgbaPairAlpha) return false;
    }
    for (; i < bytes; i += 4)
        if (pixels[i + 3] != 255) return false;
    return true;
}

}  // namespace engine
