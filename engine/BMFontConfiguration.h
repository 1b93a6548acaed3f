#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace engine {

// One glyph of a bitmap font: its rectangle on a page (pixels, origin top left),
// where it sits from the pen (y down from the line's top) and how far the pen moves.
struct BMFontGlyph {
    int x = 0, y = 0, width = 0, height = 0;
    int xoffset = 0, yoffset = 0, xadvance = 0;
    int page = 0;
};

// An AngelCode bitmap font in its text format (info, common, page, chars, char,
// kernings, kerning lines). Page pictures are named relative to the .fnt file.
class BMFontConfiguration {
public:
    // Parsed once per asset path and kept until the director purges cached data;
    // null when the file is missing or malformed (logged once).
    static std::shared_ptr<const BMFontConfiguration> forFile(const std::string& fntPath);
    static void purgeCache();

    // False with a reason (and the line number) when the text is not a usable font.
    static bool parse(const std::string& contents, BMFontConfiguration& out, std::string& error);

    const BMFontGlyph* glyph(char32_t id) const;
    int kerning(char32_t first, char32_t second) const;

    std::string face;
    int size = 0;
    int lineHeight = 0;
    int base = 0;
    std::vector<std::string> pages;  // file names as written, index = page id
    std::unordered_map<char32_t, BMFontGlyph> glyphs;
    std::unordered_map<uint64_t, int> kernings;
};

}  // namespace engine
