#pragma once

namespace engine {

// Character classes the text layout needs to place line breaks and to keep a
// mark on the same font as the letter it sits on.

// Marks drawn on the character before them (combining accents, Thai vowel and tone marks).
bool isCombiningMark(char32_t cp);
// Format characters that draw nothing (zero-width space, joiners, variation selectors, BOM).
bool isInvisible(char32_t cp);
// A zero-width space or a space that allows a break after it.
bool isBreakingSpace(char32_t cp);
// Scripts written without spaces between words (CJK, kana, Thai, Lao, Khmer, Myanmar):
// a line may break between any two of their characters.
bool isSpacelessScript(char32_t cp);
// Closing punctuation and small kana that must not begin a line.
bool mayNotStartLine(char32_t cp);
// Opening brackets and Thai leading vowels that must not end a line.
bool mayNotEndLine(char32_t cp);

}  // namespace engine
