/*
 * Converts between UTF-8 bytes and code points. Decoding does not fail: malformed input turns into
 * U+FFFD and reading goes on, while encoding appends one code point at a time to the caller's
 * string.
 */
#include "engine/Utf8.h"

namespace engine {
namespace {
constexpr char32_t kReplacement = 0xFFFD;

bool isContinuation(unsigned char byte) { return (byte & 0xC0) == 0x80; }
}  // namespace

std::u32string decodeUtf8(const std::string& text) {
    std::u32string out;
    out.reserve(text.size());
    size_t i = 0;
    while (i < text.size()) {
        unsigned char lead = static_cast<unsigned char>(text[i]);
        // The high bits of the lead byte give the length; a stray continuation byte or 0xF8 and
        // above gives 0.
        int length = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3 : (lead >> 3) == 0x1E ? 4 : 0;
        if (length == 0) {
            out.push_back(kReplacement);
            ++i;
            continue;
        }
        // The mask keeps the payload bits: 0x1F, 0x0F or 0x07 for lengths 2, 3 and 4. C3 A9 starts
        // as 3 and becomes 0xE9.
        char32_t cp = length == 1 ? lead : lead & (0x7F >> length);
        // A sequence cut short reads as one replacement for the bytes it had.
        int k = 1;
        for (; k < length && i + k < text.size(); ++k) {
            unsigned char byte = static_cast<unsigned char>(text[i + k]);
            if (!isContinuation(byte)) break;
            cp = (cp << 6) | (byte & 0x3F);
        }
        if (k < length) {
            out.push_back(kReplacement);
            i += static_cast<size_t>(k);
            continue;
        }
        static const char32_t smallest[5] = {0, 0, 0x80, 0x800, 0x10000};
        // Refuses overlong forms, surrogates and values past the Unicode range. Only the lead is
        // skipped, so C0 80 gives two replacements.
        if (cp < smallest[length] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
            out.push_back(kReplacement);
            ++i;
            continue;
        }
        out.push_back(cp);
        i += static_cast<size_t>(length);
    }
    return out;
}

// The value is not checked, so callers must pass a valid code point. 0x20AC takes the three-byte
// branch and gives E2 82 AC.
void appendUtf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
}

}  // namespace engine
