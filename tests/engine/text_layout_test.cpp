/*
 * Lays out text with real system fonts and checks the resulting lines, runs, sizes and missing
 * glyph counts, then checks the UTF-8 conversion by itself. Most tests make one layout from a
 * text, a label font, a size and an optional box, and compare the joined lines with the source to
 * show that wrapping lost nothing. Fallback fonts, the asset root and the missing asset record are
 * shared by the whole process, so the fixture sets them up before each layout test and puts them
 * back afterwards. The font failure tests write damaged or relocated fonts to a temporary
 * directory and make it the asset root.
 */
#include "engine/TextLayout.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "engine/FileUtils.h"
#include "engine/FontCache.h"
#include "engine/Log.h"
#include "engine/TextBreakRules.h"
#include "engine/Utf8.h"
#include "text_test_support.h"

using namespace engine;
using namespace texttest;

namespace {

class TextLayoutTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Some tests point the asset root elsewhere, so the old one is kept for TearDown.
        // Otherwise later tests would look for their files in a directory that is gone.
        savedRoot_ = FileUtils::getInstance()->getAssetRoot();
        // The order matters: a character the label font lacks is looked for in the CJK font first
        // and in the Thai font second.
        TextLayout::setFallbackFonts({kCjkFont, kThaiFont});
        resetMissingAssets();
    }
    void TearDown() override {
        TextLayout::setFallbackFonts({});
        FileUtils::getInstance()->setAssetRoot(savedRoot_);
        resetMissingAssets();
    }
    std::string savedRoot_;
};

// Puts the lines back together with separator between them. Joining with a space gives the source
// text when breaks replaced single spaces, joining with an empty separator when they fell inside
// unspaced text.
std::string joined(const TextLayout& t, const char* separator) {
    std::string out;
    for (size_t i = 0; i < t.lines.size(); ++i) out += (i ? separator : "") + t.lines[i].text;
    return out;
}

}  // namespace

TEST_F(TextLayoutTest, OneLineWithoutBox) {
    TextLayout t = TextLayout::compute("Hello world", kLatinFont, 30);
    ASSERT_TRUE(t.fontLoaded);
    ASSERT_EQ(t.lines.size(), 1u);
    EXPECT_EQ(t.lines[0].text, "Hello world");
    EXPECT_GT(t.width, 100);
    EXPECT_LT(t.width, 250);
    EXPECT_EQ(t.height, t.lineHeight);
    EXPECT_GE(t.lineHeight, 30);
    EXPECT_TRUE(t.fits);
    EXPECT_EQ(t.missingGlyphs, 0);
}

TEST_F(TextLayoutTest, EmptyTextHasNoLines) {
    TextLayout t = TextLayout::compute("", kLatinFont, 30, Size(100, 100));
    EXPECT_TRUE(t.fontLoaded);
    // Empty text gives no line at all, unlike the blank line between two newlines, which is kept.
    EXPECT_TRUE(t.lines.empty());
    EXPECT_EQ(t.width, 0);
    EXPECT_EQ(t.height, 0);
    EXPECT_TRUE(t.fits);
}

TEST_F(TextLayoutTest, NewlinesBreakLinesAndKeepEmptyOnes) {
    TextLayout t = TextLayout::compute("ab\r\ncd\n\nlast", kLatinFont, 20);
    // The pair \r\n counts as one break and \n\n leaves an empty line between its breaks, so the
    // text gives "ab", "cd", "" and "last".
    ASSERT_EQ(t.lines.size(), 4u);
    EXPECT_EQ(t.lines[0].text, "ab");
    EXPECT_EQ(t.lines[1].text, "cd");
    EXPECT_EQ(t.lines[2].text, "");
    EXPECT_EQ(t.lines[2].width, 0);
    EXPECT_EQ(t.lines[3].text, "last");
    EXPECT_FLOAT_EQ(t.height, 4 * t.lineHeight);
}

TEST_F(TextLayoutTest, WrapsAtSpacesWithinTheBoxWidth) {
    const std::string text = "The quick brown fox jumps over the lazy dog";
    TextLayout wide = TextLayout::compute(text, kLatinFont, 24);
    // A height of 0 leaves the box open downwards. With the width cut to 1/2.5 of the whole line,
    // two lines could hold only about 80% of the text, so at least three are needed.
    TextLayout t = TextLayout::compute(text, kLatinFont, 24, Size(wide.width / 2.5f, 0));
    ASSERT_GE(t.lines.size(), 3u);
    for (const TextLine& line : t.lines) {
        EXPECT_LE(line.width, wide.width / 2.5f) << line.text;
        EXPECT_NE(line.text.front(), ' ');
        EXPECT_NE(line.text.back(), ' ');
    }
    EXPECT_EQ(joined(t, " "), text);  // breaks fall only on spaces
    EXPECT_TRUE(t.fits);
}

TEST_F(TextLayoutTest, WordWiderThanTheBoxBreaksBetweenLetters) {
    TextLayout t = TextLayout::compute("abcdefghijklmnopqrstuvwxyz", kLatinFont, 24, Size(60, 0));
    ASSERT_GE(t.lines.size(), 4u);
    for (const TextLine& line : t.lines) EXPECT_LE(line.width, 60) << line.text;
    // No letter is lost and no hyphen is added where the word is split.
    EXPECT_EQ(joined(t, ""), "abcdefghijklmnopqrstuvwxyz");
}

TEST_F(TextLayoutTest, FitsReportsOverflowOfTheBoxHeight) {
    // Measured first so that the boxes below can be exact multiples of the real line height. Text
    // that fills its box exactly still fits.
    TextLayout one = TextLayout::compute("one", kLatinFont, 30, Size(400, 0));
    struct Case {
        const char* text;
        Size box;
        bool fits;
    } cases[] = {
        {"one", Size(400, one.lineHeight), true},
        {"one\ntwo", Size(400, one.lineHeight * 2), true},
        {"one\ntwo\nthree", Size(400, one.lineHeight * 2), false},
        {"one two three four five six seven", Size(120, one.lineHeight * 2), false},
        {"one two three four five six seven", Size(0, one.lineHeight), true},   // no wrapping
        {"one two three four five six seven", Size(120, 0), true},             // unbounded height
        {"W", Size(5, 0), false},                                             // a letter wider than the box
    };
    for (const Case& c : cases) {
        TextLayout t = TextLayout::compute(c.text, kLatinFont, 30, c.box);
        EXPECT_EQ(t.fits, c.fits) << c.text << " in " << c.box.width << "x" << c.box.height;
    }
}

// Each script the game is translated into draws with no missing glyph, from the
// label font or a fallback.
TEST_F(TextLayoutTest, EveryScriptOfTheGameHasItsGlyphs) {
    const char* texts[] = {
        "게임을 시작하려면 화면을 터치하세요",          // Korean
        "ダンスカードを強化しますか？",                // Japanese
        "要升级舞蹈卡吗？金币不足。",                  // Simplified Chinese
        "要升級舞蹈卡嗎？金幣不足。",                  // Traditional Chinese
        "คุณต้องการอัปเกรดการ์ดเต้นรำหรือไม่",          // Thai
        "Bạn có muốn nâng cấp thẻ nhảy không? Đồng xu", // Vietnamese
        "¿Quieres mejorar la carta? Ça va, größer",    // Latin with accents
    };
    for (const char* text : texts) {
        // Only glyph coverage matters here, so whether the text fits the box is not checked.
        TextLayout t = TextLayout::compute(text, kKoreanFont, 30, Size(400, 260));
        EXPECT_TRUE(t.fontLoaded);
        EXPECT_EQ(t.missingGlyphs, 0) << text;
        EXPECT_FALSE(t.lines.empty());
    }
}

TEST_F(TextLayoutTest, CharactersTheLabelFontLacksComeFromTheFirstFallbackThatHasThem) {
    TextLayout t = TextLayout::compute("ab 한글 ไทย", kLatinFont, 30);
    ASSERT_EQ(t.lines.size(), 1u);
    std::vector<std::string> fonts;
    for (const TextRun& run : t.lines[0].runs) fonts.push_back(run.fontPath);
    // Hangul is in the CJK font (first fallback), Thai only in the second.
    ASSERT_EQ(fonts.size(), 3u);
    EXPECT_EQ(fonts[0], kLatinFont);
    EXPECT_EQ(fonts[1], kCjkFont);
    EXPECT_EQ(fonts[2], kThaiFont);
    EXPECT_EQ(t.lines[0].runs[0].x, 0);
    // The last run ends where the line ends, so the runs together span the full width.
    EXPECT_NEAR(t.lines[0].runs[2].x + t.lines[0].runs[2].width, t.width, 0.01);
    EXPECT_EQ(t.missingGlyphs, 0);
}

TEST_F(TextLayoutTest, AWordNeedingAFallbackIsDrawnWhollyInOneFont) {
    // The Korean label font has "Vi" and "t" but not "ệ": the word goes to the CJK
    // fallback as a whole, while the word beside it stays in the label font.
    TextLayout t = TextLayout::compute("Ab Việt", kKoreanFont, 30);
    ASSERT_EQ(t.lines.size(), 1u);
    ASSERT_EQ(t.lines[0].runs.size(), 2u);
    EXPECT_EQ(t.lines[0].runs[0].fontPath, kKoreanFont);
    EXPECT_EQ(t.lines[0].runs[1].fontPath, kCjkFont);
    EXPECT_EQ(t.lines[0].runs[1].text, "Việt");
    EXPECT_EQ(t.missingGlyphs, 0);
}

TEST_F(TextLayoutTest, MissingGlyphsAreCountedWhenNoFontHasThem) {
    TextLayout::setFallbackFonts({});
    // An empty fallback list means the fallback folder under the asset root is searched, so the
    // root must lead nowhere too. The label font has an absolute path and still loads.
    FileUtils::getInstance()->setAssetRoot("/nonexistent-asset-root");
    LogCapture log;
    TextLayout t = TextLayout::compute("ok 한국어 ok 한", kLatinFont, 30);
    EXPECT_TRUE(t.fontLoaded);
    // Each occurrence counts, 3 + 1 = 4, but missingCharacters lists a repeated character once, so
    // it holds three.
    EXPECT_EQ(t.missingGlyphs, 4);
    EXPECT_EQ(t.missingCharacters, U"한국어");

    TextLayout::setFallbackFonts({kKoreanFont});
    // The new fallback list applies to the next layout, even for a text and font that were laid
    // out before.
    EXPECT_EQ(TextLayout::compute("ok 한국어 ok 한", kLatinFont, 30).missingGlyphs, 0);
    // An Egyptian hieroglyph is in none of them.
    EXPECT_EQ(TextLayout::compute("\xF0\x93\x80\x80", kLatinFont, 30).missingGlyphs, 1);
}

TEST_F(TextLayoutTest, JapaneseAndChineseBreakBetweenCharactersButNotBeforeClosingMarks) {
    const std::string text = "ダンスカードを強化しますか。コインが足りません、もう一度試してください。";
    TextLayout t = TextLayout::compute(text, kKoreanFont, 30, Size(200, 0));
    ASSERT_GE(t.lines.size(), 4u);
    // The text has no spaces, so joining the lines with nothing between them must give it back
    // unchanged.
    EXPECT_EQ(joined(t, ""), text);
    for (const TextLine& line : t.lines) {
        // The width limit holds as well, so a closing mark is not allowed to hang over the edge to
        // stay with its line.
        EXPECT_LE(line.width, 200) << line.text;
        std::u32string cps = decodeUtf8(line.text);
        EXPECT_FALSE(mayNotStartLine(cps.front())) << line.text;
    }
}

TEST_F(TextLayoutTest, ThaiBreaksBetweenLettersButNeverBeforeAMark) {
    const std::string text = "คุณต้องการอัปเกรดการ์ดเต้นรำหรือไม่ ถ้าเหรียญไม่พอให้เล่นเกมอีกครั้ง";
    TextLayout t = TextLayout::compute(text, kKoreanFont, 30, Size(180, 0));
    ASSERT_GE(t.lines.size(), 3u);
    std::string all;
    for (const TextLine& line : t.lines) {
        EXPECT_LE(line.width, 180) << line.text;
        std::u32string cps = decodeUtf8(line.text);
        EXPECT_FALSE(isCombiningMark(cps.front())) << line.text;
        EXPECT_FALSE(mayNotEndLine(cps.back())) << line.text;
        all += line.text;
    }
    // The text's one space disappears if a line breaks there and stays if it doesn't. Both sides
    // are compared without it so that the test holds either way.
    std::string withoutSpace = text;
    withoutSpace.erase(withoutSpace.find(' '), 1);
    all.erase(std::remove(all.begin(), all.end(), ' '), all.end());
    EXPECT_EQ(all, withoutSpace);
    EXPECT_EQ(t.missingGlyphs, 0);
}

TEST_F(TextLayoutTest, KoreanWrapsAtSpaces) {
    const std::string text = "게임을 시작하려면 화면을 터치하세요";
    TextLayout t = TextLayout::compute(text, kKoreanFont, 30, Size(200, 0));
    ASSERT_GE(t.lines.size(), 2u);
    // Equality with single spaces shows that no Korean word was split, although Japanese and
    // Chinese text may break between characters.
    EXPECT_EQ(joined(t, " "), text);
}

TEST_F(TextLayoutTest, InvisibleCharactersDrawNothingAndAllowBreaks) {
    // A zero-width space between two long words, a BOM and a soft hyphen.
    TextLayout t = TextLayout::compute("\xEF\xBB\xBF" "abcdef\xE2\x80\x8B" "ghij\xC2\xAD" "kl", kLatinFont, 24, Size(100, 0));
    EXPECT_EQ(t.missingGlyphs, 0);
    ASSERT_EQ(t.lines.size(), 2u);
    EXPECT_EQ(t.lines[0].text, "abcdef");
    // The break falls at the zero-width space. The soft hyphen leaves neither a character nor a
    // break, and the BOM is gone from the first line.
    EXPECT_EQ(t.lines[1].text, "ghijkl");
}

TEST_F(TextLayoutTest, MalformedUtf8IsReadAsReplacementCharacters) {
    TextLayout t = TextLayout::compute("a\xFF\xC3" "b\xE2\x82", kLatinFont, 24);
    ASSERT_EQ(t.lines.size(), 1u);
    // \xFF can't start a character and \xC3 lacks its second byte, so each becomes one mark and
    // the "b" after them survives. The cut-off pair \xE2\x82 at the end becomes a single mark.
    EXPECT_EQ(decodeUtf8(t.lines[0].text), U"a\uFFFD\uFFFDb\uFFFD");
}

TEST_F(TextLayoutTest, MissingFontIsLoggedOnceAndLaysOutNothing) {
    LogCapture log;
    for (int i = 0; i < 3; ++i) {
        TextLayout t = TextLayout::compute("text", "fonts/no-such-font.ttf", 30, Size(100, 100));
        EXPECT_FALSE(t.fontLoaded);
        // Nothing laid out does not count as fitting here, while empty text in a font that loads
        // does fit.
        EXPECT_FALSE(t.fits);
        EXPECT_TRUE(t.lines.empty());
    }
    // Three layouts with the same missing font give one log line and one missing asset entry, so a
    // label laid out again and again doesn't flood the log.
    EXPECT_EQ(log.count("fonts/no-such-font.ttf"), 1);
    EXPECT_EQ(missingAssetCount(), 1);
}

TEST_F(TextLayoutTest, MalformedFontFilesAreLoggedAndNeverCrash) {
    TempDir dir;
    FileUtils::getInstance()->setAssetRoot(dir.path);
    std::string real = readFile(kLatinFont);
    dir.write("fonts/garbage.ttf", "this is not a font at all, just some bytes");
    dir.write("fonts/empty.ttf", "");
    // The first 2000 bytes keep a real beginning but cut off the data it refers to.
    dir.write("fonts/truncated.ttf", real.substr(0, 2000));
    std::string scrambled = real.substr(0, 64);
    // Keeps 64 real bytes and fills up to 40000 with 0x7f, so the file starts like a font but what
    // follows is nonsense.
    scrambled.resize(40000, '\x7f');
    dir.write("fonts/scrambled.ttf", scrambled);
    LogCapture log;
    for (const char* name : {"fonts/garbage.ttf", "fonts/empty.ttf", "fonts/truncated.ttf", "fonts/scrambled.ttf"}) {
        for (float size : {20.0f, 30.0f}) {
            TextLayout t = TextLayout::compute("Hello 한글", name, size, Size(100, 0));
            // A damaged file may still load. What is required is that one that fails to load
            // yields no lines.
            if (!t.fontLoaded) {
                EXPECT_TRUE(t.lines.empty()) << name;
            }
        }
        // The capture spans both sizes, so the limits apply per font file and a second size must
        // not report the same problem again.
        EXPECT_GE(log.count(name), 1) << name;
        EXPECT_LE(log.count(name), 2) << name;  // one reason line and one missing-asset line at most
    }
}

TEST_F(TextLayoutTest, AssetRelativeFontsAndTheFallbackFolder) {
    TempDir dir;
    dir.copy("fonts/NanumGothicExtraBold.ttf", kKoreanFont);
    dir.copy("fonts/fallback/NotoSansCJK-Regular.ttc", kCjkFont);
    dir.copy("fonts/fallback/Thai.ttf", kThaiFont);
    dir.write("fonts/fallback/readme.txt", "not a font");
    FileUtils::getInstance()->setAssetRoot(dir.path);
    TextLayout::setFallbackFonts({});
    // With the list empty, the fonts come from the fallback folder in name order, as paths
    // relative to the asset root. The readme is left out because it is not a font.
    EXPECT_EQ(TextLayout::getFallbackFonts(),
              (std::vector<std::string>{"fonts/fallback/NotoSansCJK-Regular.ttc", "fonts/fallback/Thai.ttf"}));
    TextLayout t = TextLayout::compute("한글 日本語 ไทย", "fonts/NanumGothicExtraBold.ttf", 30);
    EXPECT_TRUE(t.fontLoaded);
    EXPECT_EQ(t.missingGlyphs, 0);
    ASSERT_EQ(t.lines.size(), 1u);
    EXPECT_EQ(t.lines[0].runs.back().fontPath, "fonts/fallback/Thai.ttf");
    // A path that climbs out of the asset root is refused.
    LogCapture log;
    EXPECT_FALSE(TextLayout::compute("x", "../fonts/NanumGothicExtraBold.ttf", 30).fontLoaded);
}

TEST_F(TextLayoutTest, TallerFallbackGrowsTheLineHeight) {
    TextLayout latin = TextLayout::compute("abc", kLatinFont, 30);
    TextLayout mixed = TextLayout::compute("abc 日本", kLatinFont, 30);
    // Equality is allowed because a fallback no taller than the label font leaves the line height
    // as it was.
    EXPECT_GE(mixed.lineHeight, latin.lineHeight);
    EXPECT_GT(mixed.ascent, 0);
    // The baseline lies inside the line, which leaves room below it for descenders.
    EXPECT_LT(mixed.ascent, mixed.lineHeight);
}

TEST(Utf8Test, RoundTripsEveryLength) {
    // One character for each encoded length: 1, 2, 3 and 4 bytes.
    std::u32string cps = U"a\u00E9\u4E2D\U0001F600";
    std::string utf8;
    for (char32_t cp : cps) appendUtf8(utf8, cp);
    EXPECT_EQ(utf8, "a\xC3\xA9\xE4\xB8\xAD\xF0\x9F\x98\x80");
    EXPECT_EQ(decodeUtf8(utf8), cps);
    // Overlong, surrogate and out-of-range forms are refused.
    EXPECT_EQ(decodeUtf8("\xC0\xAF"), U"\uFFFD\uFFFD");
    EXPECT_EQ(decodeUtf8("\xED\xA0\x80"), U"\uFFFD\uFFFD\uFFFD");
    EXPECT_EQ(decodeUtf8("\xF4\x90\x80\x80"), U"\uFFFD\uFFFD\uFFFD\uFFFD");
}
