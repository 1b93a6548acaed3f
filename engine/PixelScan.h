#pragma once
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace engine {

// The alpha bytes of two RGBA8 pixels read as one 8-byte word.
#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_BIG_ENDIAN__
constexpr uint64_t kRgbaPairAlpha = 0x000000ff000000ffull;
#else
constexpr uint64_t kRgbaPairAlpha = 0xff000000ff000000ull;
#endif

// Whether every one of `count` RGBA8 pixels has alpha 255. The opacity of every
// picture is asked of all its pixels as it is decoded: eight pixels a round, read
// as four words whose alpha bytes are tested together, cost an eighth of the reads
// of a byte at a time (most of the cost in a sanitizer build, which checks each).
inline bool rgbaAllOpaque(const uint8_t* pixels, size_t count) {
    const size_t bytes = count * 4;
    size_t i = 0;
    for (; i + 32 <= bytes; i += 32) {
        uint64_t words[4];
        std::memcpy(words, pixels + i, sizeof words);
        if ((words[0] & words[1] & words[2] & words[3] & kRgbaPairAlpha) != kRgbaPairAlpha) return false;
    }
    for (; i < bytes; i += 4)
        if (pixels[i + 3] != 255) return false;
    return true;
}

}  // namespace engine
