#pragma once
#include <string>

namespace engine {

// Code points of UTF-8 text; a malformed or overlong sequence reads as U+FFFD.
std::u32string decodeUtf8(const std::string& text);
void appendUtf8(std::string& out, char32_t codePoint);

}  // namespace engine
