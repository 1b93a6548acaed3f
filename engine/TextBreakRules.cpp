/*
 * Answers the layout's questions about single code points by scanning constant tables: inclusive
 * ranges for marks, invisible characters and spaceless scripts, flat lists for what may not start
 * or end a line. The scans are linear and keep no state, so the order of entries does not change
 * an answer. The classes overlap (U+200B is both invisible and a breaking space), so a caller that
 * tests several must choose its order with care.
 */
#include "engine/TextBreakRules.h"

#include <algorithm>
#include <iterator>

namespace engine {
namespace {

struct Range {
    // Both ends belong to the range: a single character is written twice, as in {0x0E31, 0x0E31}.
    char32_t first, last;
};

template <size_t N>
bool inRanges(const Range (&ranges)[N], char32_t cp) {
    return std::any_of(std::begin(ranges), std::end(ranges),
                       [cp](const Range& r) { return cp >= r.first && cp <= r.last; });
}

template <size_t N>
bool inList(const char32_t (&list)[N], char32_t cp) {
    return std::find(std::begin(list), std::end(list), cp) != std::end(list);
}

const Range kCombining[] = {
    {0x0300, 0x036F},  // combining diacritical marks (decomposed Vietnamese)
    {0x0E31, 0x0E31}, {0x0E34, 0x0E3A}, {0x0E47, 0x0E4E},  // Thai
    {0x0EB1, 0x0EB1}, {0x0EB4, 0x0EBC}, {0x0EC8, 0x0ECD},  // Lao
    {0x1AB0, 0x1AFF}, {0x1DC0, 0x1DFF}, {0x20D0, 0x20FF},
    {0x3099, 0x309A},  // kana voicing marks
    {0xFE20, 0xFE2F},
};

const Range kInvisible[] = {
    {0x00AD, 0x00AD}, {0x200B, 0x200F}, {0x2060, 0x2064}, {0xFE00, 0xFE0F}, {0xFEFF, 0xFEFF},
};

// Whole blocks, so they also take in punctuation such as U+3002; the two lists below then forbid
// some of the breaks this table allows.
const Range kSpaceless[] = {
    {0x0E00, 0x0EFF},    // Thai, Lao
    {0x1000, 0x109F},    // Myanmar
    {0x1780, 0x17FF},    // Khmer
    {0x2E80, 0x2FFF},    // CJK radicals
    {0x3000, 0x303F},    // CJK symbols and punctuation
    {0x3040, 0x31FF},    // kana, bopomofo
    {0x3400, 0x4DBF},    // CJK extension A
    {0x4E00, 0x9FFF},    // CJK unified ideographs
    {0xF900, 0xFAFF},    // CJK compatibility ideographs
    {0xFF00, 0xFFEF},    // full-width forms
    {0x20000, 0x3FFFF},  // CJK extensions
};

const char32_t kNoLineStart[] = {
    U'!', U')', U',', U'.', U':', U';', U'?', U']', U'}', U'%',
    U'、', U'。', U'，', U'．', U'：', U'；', U'？', U'！', U'）', U'」', U'』', U'】', U'〕', U'〉', U'》', U'〗',
    U'〙', U'］', U'｝', U'ー', U'・', U'々', U'〜', U'…', U'‥',
    U'ぁ', U'ぃ', U'ぅ', U'ぇ', U'ぉ', U'っ', U'ゃ', U'ゅ', U'ょ', U'ゎ',
    U'ァ', U'ィ', U'ゥ', U'ェ', U'ォ', U'ッ', U'ャ', U'ュ', U'ョ', U'ヮ', U'ヵ', U'ヶ',
    U'ฯ', U'ๆ',
};

const char32_t kNoLineEnd[] = {
    U'(', U'[', U'{', U'（', U'「', U'『', U'【', U'〔', U'〈', U'《', U'〖', U'〘', U'［', U'｛',
    U'เ', U'แ', U'โ', U'ใ', U'ไ',
};

}  // namespace

bool isCombiningMark(char32_t cp) { return inRanges(kCombining, cp); }
bool isInvisible(char32_t cp) { return inRanges(kInvisible, cp); }
// The no-break space U+00A0 is left out, so the layout treats it as a letter.
bool isBreakingSpace(char32_t cp) { return cp == U' ' || cp == U'\t' || cp == 0x3000 || cp == 0x200B; }
bool isSpacelessScript(char32_t cp) { return inRanges(kSpaceless, cp); }
bool mayNotStartLine(char32_t cp) { return inList(kNoLineStart, cp); }
bool mayNotEndLine(char32_t cp) { return inList(kNoLineEnd, cp); }

}  // namespace engine
