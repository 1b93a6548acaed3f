#pragma once
#include <string>
#include <vector>

#include "engine/Geometry.h"

namespace engine {

enum class TextHAlignment { LEFT, CENTER, RIGHT };
enum class TextVAlignment { TOP, CENTER, BOTTOM };

// The share of the spare room that goes before the text: left of a line, below a block.
inline float alignFactor(TextHAlignment alignment) {
    switch (alignment) {
        case TextHAlignment::LEFT: return 0;
        case TextHAlignment::CENTER: return 0.5f;
        case TextHAlignment::RIGHT: return 1;
    }
    return 0;
}
inline float alignFactor(TextVAlignment alignment) {
    switch (alignment) {
        case TextVAlignment::BOTTOM: return 0;
        case TextVAlignment::CENTER: return 0.5f;
        case TextVAlignment::TOP: return 1;
    }
    return 0;
}

// A piece of a line drawn with one font. x is from the line's left end, in points.
struct TextRun {
    std::string text;      // UTF-8
    std::string fontPath;  // the label's font or the fallback that has these glyphs
    float x = 0;
    float width = 0;
};

struct TextLine {
    std::string text;  // UTF-8, without the break and without trailing spaces
    float width = 0;   // points
    std::vector<TextRun> runs;
};

// Where text goes without drawing it: the windowless measurement behind LabelTTF,
// usable from any test.
//
//   TextLayout t = TextLayout::compute(text, "fonts/NanumGothicExtraBold.ttf", 30, Size(400, 260));
//   EXPECT_TRUE(t.fits); EXPECT_EQ(t.missingGlyphs, 0);
//
// Rules:
// - "\n" starts a new line ("\r" is ignored). With a box width above 0, lines wrap
//   to it: at spaces, and between any two characters of scripts written without
//   spaces (Japanese, Chinese, Thai...), keeping closing punctuation and small kana
//   off the start of a line. A word wider than the box breaks between characters.
//   A box width of 0 never wraps; a box height of 0 is unbounded.
// - Each character the label font lacks is taken from the first fallback font that
//   has it (a mark stays with the font of the letter it sits on). Fallbacks are the
//   font files under "fonts/fallback/" of the asset root, in name order, unless code
//   set its own list with setFallbackFonts.
// - Font paths are asset-relative; an absolute path (a system font in a test) is
//   used as it stands. Sizes are in points, as the label is drawn on the canvas.
// - Line height is the label font's line spacing, grown when a fallback used in
//   the text needs more room above or below the baseline.
struct TextLayout {
    // False when the label font is missing or unreadable (logged once); then there
    // are no lines and fits is false.
    bool fontLoaded = false;
    std::vector<TextLine> lines;
    float width = 0;       // the widest line
    float height = 0;      // lines x lineHeight
    float lineHeight = 0;
    float ascent = 0;      // top of a line to its baseline
    // Every line within the box width and all lines within its height (0 = unbounded).
    bool fits = false;
    // Characters neither the label font nor any fallback can draw, counted each time
    // they occur; missingCharacters holds each of them once, in order of appearance.
    int missingGlyphs = 0;
    std::u32string missingCharacters;

    static TextLayout compute(const std::string& text, const std::string& fontPath, float fontSize,
                              const Size& box = Size());

    // Replaces the fallback list (asset-relative or absolute paths); empty restores
    // the files under "fonts/fallback/".
    static void setFallbackFonts(const std::vector<std::string>& fontPaths);
    static std::vector<std::string> getFallbackFonts();

    // The whole-pixel size a point size is drawn at.
    static int pixelSize(float fontSize);
};

}  // namespace engine
