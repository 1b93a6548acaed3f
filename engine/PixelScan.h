#pragma once
#include <cstddef>
#include <cstdint>

namespace engine {

// Whether every one of `count` RGBA8 pixels has alpha 255. The opacity of every
// picture is asked of all its pixels as it is decoded: sixteen pixels a round in
// vector registers (eight in words elsewhere), their alpha bytes tested together,
// cost a small part of the reads of a byte at a time (most of the cost in a
// sanitizer build, which checks each read). Out of line, so that no test program
// built unoptimised lends the engine its own copy.
bool rgbaAllOpaque(const uint8_t* pixels, size_t count);

}  // namespace engine
