/*
 * Checks bitmap-font text at two levels: the parser and cache of BMFontConfiguration, fed with
 * strings and temporary files, and LabelBMFont, which turns such a configuration into positioned
 * glyph quads and draws them from a page texture. One small three-character font runs through both
 * levels, so expected widths and pixel positions can be worked out by hand. The label tests share
 * a fixture that points the process-wide asset root at a temporary directory and restores it
 * afterwards, because the root, the caches and the missing-asset record outlive a single test.
 */
#include "engine/LabelBMFont.h"

#include <gtest/gtest.h>

#include "engine/AutoreleasePool.h"
#include "engine/BMFontConfiguration.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/Image.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/TextureCache.h"
#include "engine/render/RecordingRenderer.h"
#include "engine/render/SdlOffscreenRenderer.h"
#include "text_test_support.h"
#include "text_touch_support.h"

using namespace engine;
using namespace texttest;

namespace {

// The numbers behind the layout expectations below: '0' advances 12 and is drawn 1 right of the
// pen, '1' advances 8, a space advances 9 without ink, and a line is 40 high. Changing a value
// here shifts the widths, quads and pixel positions that the tests spell out as literals.
const char* const kDigitsFont =
    "info face=\"Game Digits\" size=32 bold=0 italic=0 charset=\"\" unicode=1 stretchH=100 smooth=1 aa=1 "
    "padding=0,0,0,0 spacing=1,1\n"
    "common lineHeight=40 base=32 scaleW=64 scaleH=64 pages=1 packed=0\n"
    "page id=0 file=\"digits.png\"\n"
    "chars count=3\n"
    "char id=48   x=0     y=0     width=10    height=20    xoffset=1     yoffset=6     xadvance=12    page=0  chnl=15\n"
    "char id=49   x=10    y=0     width=6     height=20    xoffset=0     yoffset=6     xadvance=8     page=0  chnl=15\n"
    "char id=32   x=0     y=0     width=0     height=0     xoffset=0     yoffset=0     xadvance=9     page=0  chnl=15\n"
    "kernings count=1\n"
    "kerning first=49  second=48  amount=-2\n";

}  // namespace

TEST(BMFontConfigurationTest, ReadsTheTextFormat) {
    BMFontConfiguration config;
    std::string error;
    ASSERT_TRUE(BMFontConfiguration::parse(kDigitsFont, config, error)) << error;
    EXPECT_EQ(config.face, "Game Digits");
    EXPECT_EQ(config.size, 32);
    EXPECT_EQ(config.lineHeight, 40);
    EXPECT_EQ(config.base, 32);
    ASSERT_EQ(config.pages.size(), 1u);
    EXPECT_EQ(config.pages[0], "digits.png");
    const BMFontGlyph* zero = config.glyph(U'0');
    ASSERT_NE(zero, nullptr);
    EXPECT_EQ(zero->width, 10);
    EXPECT_EQ(zero->xoffset, 1);
    EXPECT_EQ(zero->yoffset, 6);
    EXPECT_EQ(zero->xadvance, 12);
    EXPECT_EQ(config.glyph(U'1')->x, 10);
    // A character the font lacks is answered with null, so a caller has to check before using the
    // result.
    EXPECT_EQ(config.glyph(U'7'), nullptr);
    EXPECT_EQ(config.kerning(U'1', U'0'), -2);
    // Kerning belongs to an ordered pair: '1' then '0' has an entry, '0' then '1' has none and
    // counts as no adjustment.
    EXPECT_EQ(config.kerning(U'0', U'1'), 0);
}

TEST(BMFontConfigurationTest, WindowsLineEndsAndUnknownLinesAreFine) {
    // The carriage returns sit right behind values that are checked below: if they were kept, the
    // page would be named "a.png\r" and the advance would read "5\r". The file name is unquoted
    // here, and the char line leaves out its offsets, which are optional, unlike xadvance.
    std::string text = "common lineHeight=10 base=8\r\npage id=0 file=a.png\r\nsomething new=1\r\n\r\n"
                       "char id=65 x=0 y=0 width=4 height=4 xadvance=5\r\n";
    BMFontConfiguration config;
    std::string error;
    ASSERT_TRUE(BMFontConfiguration::parse(text, config, error)) << error;
    EXPECT_EQ(config.pages[0], "a.png");
    EXPECT_EQ(config.glyph(U'A')->xadvance, 5);
}

TEST(BMFontConfigurationTest, MalformedFilesAreRefusedWithAReason) {
    const std::string common = "common lineHeight=10 base=8\n";
    const std::string page = "page id=0 file=\"a.png\"\n";
    // Each text is paired with a fragment its error message must contain, so a file refused for
    // the wrong reason still fails the test. Where common and page are both present, the last line
    // alone is at fault. The twenty-digit width does not fit in 64 bits and has to come back as a
    // bad number, not as a wrapped value that happens to be in range.
    struct Case {
        std::string text;
        const char* reason;
    } cases[] = {
        {"", "no common"},
        {"BMF\x03\x01\x02", "binary"},
        {page + "char id=65 x=0 y=0 width=4 height=4 xadvance=5\n", "no common"},
        {common, "no page"},
        {common + page + "char id=65 x=0 y=0 width=4 height=4\n", "missing xadvance"},
        {common + page + "char id=65 x=zero y=0 width=4 height=4 xadvance=5\n", "bad number x=zero"},
        {common + page + "char id=65 x=0 y=0 width=-4 height=4 xadvance=5\n", "out of range width=-4"},
        {common + page + "char id=65 x=0 y=0 width=99999999999999999999 height=4 xadvance=5\n", "bad number width"},
        {common + page + "char id=65 x=0 y=0 width=4 height=4 xadvance=5 page=1\n", "page 1"},
        {common + "page id=0 file=\"a.png\n", "unterminated quote"},
        {common + "page id=0\n", "page without a file"},
        {common + "page id=1 file=b.png\n", "gap"},
        {"common lineHeight=0 base=0\n" + page, "out of range lineHeight=0"},
        {common + page + "char id 65\n", "key=value"},
        {common + page + "kerning first=65 second=66\n", "missing amount"},
    };
    for (const Case& c : cases) {
        BMFontConfiguration config;
        std::string error;
        EXPECT_FALSE(BMFontConfiguration::parse(c.text, config, error)) << c.text;
        EXPECT_NE(error.find(c.reason), std::string::npos) << "error \"" << error << "\" for: " << c.text;
    }
}

TEST(BMFontConfigurationTest, FilesAreCachedLoggedOnceAndPurgedWithTheDirector) {
    TempDir dir;
    std::string savedRoot = FileUtils::getInstance()->getAssetRoot();
    FileUtils::getInstance()->setAssetRoot(dir.path);
    dir.write("fonts/digits.fnt", kDigitsFont);
    dir.write("fonts/broken.fnt", "common lineHeight=x\n");
    resetMissingAssets();
    LogCapture log;

    auto first = BMFontConfiguration::forFile("fonts/digits.fnt");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(BMFontConfiguration::forFile("fonts/digits.fnt"), first);
    // Asking repeatedly shows that failures are remembered as well as successes: without that,
    // each round would log the same two files again.
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(BMFontConfiguration::forFile("fonts/broken.fnt"), nullptr);
        EXPECT_EQ(BMFontConfiguration::forFile("fonts/none.fnt"), nullptr);
    }
    EXPECT_EQ(log.count("fonts/broken.fnt"), 2);  // the reason, and the missing-asset line
    EXPECT_EQ(log.count("bad number lineHeight=x"), 1);
    EXPECT_EQ(log.count("fonts/none.fnt"), 1);
    // Counts distinct files, not requests: six failed lookups of two names leave two entries.
    EXPECT_EQ(missingAssetCount(), 2);

    Director::getInstance()->purgeCachedData();
    auto again = BMFontConfiguration::forFile("fonts/digits.fnt");
    ASSERT_NE(again, nullptr);
    EXPECT_NE(again, first);  // read afresh; the old one lives on with whoever holds it
    EXPECT_EQ(first->lineHeight, 40);

    // The asset root, the font cache and the missing-asset record are shared by the whole process.
    // Later tests use the same name fonts/digits.fnt in another directory, so a leftover cache
    // entry could answer for the wrong file.
    FileUtils::getInstance()->setAssetRoot(savedRoot);
    BMFontConfiguration::purgeCache();
    resetMissingAssets();
}

namespace {

// A 64 x 64 page: '0' a white block at (0, 0) 10 x 20, '1' a green block at (10, 0) 6 x 20.
void writeDigitsFont(const TempDir& dir, const std::string& fnt = kDigitsFont) {
    dir.write("fonts/digits.fnt", fnt);
    Image page(64, 64);
    page.fillRect(0, 0, 10, 20, 0xFFFFFFFFu);
    page.fillRect(10, 0, 6, 20, 0x00FF00FFu);
    // An ASSERT needs a function returning void, and on failure it leaves this helper only, not
    // the test that called it.
    ASSERT_TRUE(page.savePNG(dir.file("fonts/digits.png")));
}

// Gives each label test a running scene plus a fresh asset directory that already holds the digits
// font and its page. Tests add further .fnt files through dir.
class LabelBMFontTest : public RunningSceneTest {
protected:
    void SetUp() override {
        // The old root has to be saved before it is replaced, and the font has to be written after
        // dir exists but before a test creates its first label.
        savedRoot_ = FileUtils::getInstance()->getAssetRoot();
        FileUtils::getInstance()->setAssetRoot(dir.path);
        writeDigitsFont(dir);
        resetMissingAssets();
        RunningSceneTest::SetUp();
    }
    void TearDown() override {
        // The scene is torn down first so that its labels are done with the textures and fonts
        // before the caches are emptied. The root is put back after that.
        RunningSceneTest::TearDown();
        TextureCache::getInstance()->removeAllTextures();
        BMFontConfiguration::purgeCache();
        FileUtils::getInstance()->setAssetRoot(savedRoot_);
        resetMissingAssets();
    }
    TempDir dir;
    std::string savedRoot_;
};

}  // namespace

TEST_F(LabelBMFontTest, AutomaticWidthFromAdvancesAndKerning) {
    // Widths are sums of advances plus kerning: "01" is 12 + 8 = 20, "10" is 8 - 2 + 12 = 18, and
    // "0 0" is 12 + 9 + 12 = 33. The glyph's own width and offset play no part, so "0" is 12 wide
    // although its ink is 10.
    struct Case {
        const char* text;
        float width;
    } cases[] = {
        {"0", 12},       // the advance
        {"1", 8},
        {"01", 20},
        {"10", 18},      // kerning pulls the 0 two pixels closer
        {"0 0", 33},
        {"", 0},
    };
    for (const Case& c : cases) {
        LabelBMFont* label = LabelBMFont::create(c.text, "fonts/digits.fnt");
        EXPECT_EQ(label->getContentSize().width, c.width) << c.text;
        // Text without characters has no line at all, so its height is 0 and not one line height.
        EXPECT_EQ(label->getContentSize().height, *c.text ? 40 : 0) << c.text;
    }
    LabelBMFont* label = LabelBMFont::create("10", "fonts/digits.fnt");
    ASSERT_EQ(label->getGlyphs().size(), 2u);
    // After '1' the pen is at 8 - 2 = 6, and the xoffset of '0' adds 1. The font file measures
    // yoffset down from the top of the line while quads have y pointing up, hence 40 - 6 - 20 = 14
    // for the bottom edge.
    EXPECT_EQ(label->getGlyphs()[1].quad, Rect(6 + 1, 40 - 6 - 20, 10, 20));
    EXPECT_EQ(label->getAnchorPoint(), Vec2(0.5f, 0.5f));
}

TEST_F(LabelBMFontTest, MultiLineAlignment) {
    struct Case {
        TextHAlignment alignment;
        float secondLineLeft;  // "1" is 8 wide on a line 20 wide
    } cases[] = {
        {TextHAlignment::LEFT, 0},
        {TextHAlignment::CENTER, 6},
        {TextHAlignment::RIGHT, 12},
    };
    for (const Case& c : cases) {
        LabelBMFont* label = LabelBMFont::create("01\n1", "fonts/digits.fnt", LabelBMFont::AUTOMATIC_WIDTH, c.alignment);
        EXPECT_EQ(label->getContentSize(), Size(20, 80));
        EXPECT_EQ(label->getLineCount(), 2);
        // The line break produces no glyph, so the '1' of the second line has index 2.
        ASSERT_EQ(label->getGlyphs().size(), 3u);
        // The second line is the lower one and starts at y = 0, so its glyph sits at 14. As '1'
        // has no xoffset, its left edge is also the start of the line: (20 - 8) / 2 = 6 when
        // centred, 20 - 8 = 12 when right-aligned.
        EXPECT_EQ(label->getGlyphs()[2].quad.origin, Vec2(c.secondLineLeft, 40 - 6 - 20)) << int(c.alignment);
    }
}

TEST_F(LabelBMFontTest, FixedWidthWrapsAtSpaces) {
    // Two words need 20 + 9 + 20 = 49 and fit into 50; a third would make 78. The content width is
    // that of the longest line, 49, not the 50 asked for, and the space at the break is not
    // counted.
    LabelBMFont* label = LabelBMFont::create("01 01 01", "fonts/digits.fnt", 50);
    EXPECT_EQ(label->getLineCount(), 2);
    EXPECT_EQ(label->getContentSize(), Size(49, 80));
}

TEST_F(LabelBMFontTest, SetStringRebuildsAndMissingCharactersAreLoggedOnce) {
    LabelBMFont* label = LabelBMFont::create("0", "fonts/digits.fnt");
    LogCapture log;
    label->setString("0%0");
    label->setString("1%1%");
    EXPECT_EQ(label->getString(), "1%1%");
    EXPECT_EQ(label->getGlyphs().size(), 2u);
    // The unknown '%' adds neither a quad nor an advance, leaving 8 + 8.
    EXPECT_EQ(label->getContentSize().width, 16);
    // Three '%' signs across two strings still give one line in the log.
    EXPECT_EQ(log.count("U+0025"), 1);
}

TEST_F(LabelBMFontTest, DrawsItsGlyphsFromThePage) {
    LabelBMFont* label = LabelBMFont::create("01", "fonts/digits.fnt");
    label->setAnchorPoint(Vec2(0, 0));
    label->setPosition(Vec2(100, 100));
    scene->addChild(label);
    SdlOffscreenRenderer renderer;
    Director::getInstance()->setRenderer(&renderer);
    Director::getInstance()->mainLoop(1.0f / 60);
    Image frame;
    ASSERT_TRUE(renderer.readFrame(frame));
    // Canvas y points up and image rows run down, so canvas y 0 is the last row, 1279, of the 1280
    // high frame.
    auto at = [&](float x, float y) { return frame.pixel(int(x), 1280 - 1 - int(y)); };
    // '0' covers canvas x 101..111, y 114..134; '1' x 112..118.
    EXPECT_EQ(at(106, 124), 0xFFFFFFFFu);
    EXPECT_EQ(at(115, 124), 0x00FF00FFu);
    // This probe and the next two lie just below, above and left of the '0' and must show the
    // black background. They catch a quad that is shifted or too large, which the probes inside
    // the glyphs would miss.
    EXPECT_EQ(at(106, 110), 0x000000FFu);
    EXPECT_EQ(at(106, 138), 0x000000FFu);
    EXPECT_EQ(at(100.5f, 124), 0x000000FFu);

    label->setColor(Color3B(255, 0, 0));
    label->setOpacity(255);
    Director::getInstance()->mainLoop(1.0f / 60);
    ASSERT_TRUE(renderer.readFrame(frame));
    EXPECT_EQ(at(106, 124), 0xFF0000FFu);
    EXPECT_EQ(at(115, 124), 0x000000FFu);  // green tinted red is black
}

TEST_F(LabelBMFontTest, OneDrawCallForALabel) {
    LabelBMFont* label = LabelBMFont::create("0101010101\n10101", "fonts/digits.fnt");
    label->setPosition(Vec2(360, 640));
    scene->addChild(label);
    RecordingRenderer recorder;
    Director::getInstance()->setRenderer(&recorder);
    Director::getInstance()->mainLoop(1.0f / 60);
    ASSERT_EQ(recorder.drawCalls(), 1);
    // Ten glyphs on the first line and five on the second, with four vertices each, all in one
    // batch.
    EXPECT_EQ(recorder.draws()[0].vertexCount, 15 * 4);
}

TEST_F(LabelBMFontTest, BadFontsDrawNothingAndNeverCrash) {
    // The char line stops before width, height and xadvance, so parsing fails and the whole font
    // is refused.
    dir.write("fonts/broken.fnt", "common lineHeight=40 base=32\npage id=0 file=\"digits.png\"\nchar id=48 x=0 y=0\n");
    // This file parses well, but its page image does not exist, so the fault shows up when the
    // texture is loaded.
    dir.write("fonts/nopage.fnt", std::string(kDigitsFont).replace(std::string(kDigitsFont).find("digits.png"), 10, "gone.png"));
    // On the 64 x 64 page the '0' would reach to 70 and 80. That glyph alone is dropped, which is
    // why "10" keeps one glyph here while the other files give none.
    dir.write("fonts/outside.fnt", "common lineHeight=40 base=32\npage id=0 file=\"digits.png\"\n"
                                   "char id=48 x=60 y=60 width=10 height=20 xadvance=12\n"
                                   "char id=49 x=10 y=0 width=6 height=20 xadvance=8\n");
    // Two steps up from fonts/ lead out of the asset root.
    dir.write("fonts/climbs.fnt", "common lineHeight=40 base=32\npage id=0 file=\"../../digits.png\"\n"
                                  "char id=48 x=0 y=0 width=10 height=20 xadvance=12\n");
    LogCapture log;
    struct Case {
        const char* file;
        size_t glyphs;
    } cases[] = {
        {"fonts/broken.fnt", 0}, {"fonts/none.fnt", 0}, {"fonts/nopage.fnt", 0}, {"fonts/outside.fnt", 1},
        {"fonts/climbs.fnt", 0},
    };
    RecordingRenderer recorder;
    Director::getInstance()->setRenderer(&recorder);
    for (const Case& c : cases) {
        LabelBMFont* label = LabelBMFont::create("0101", c.file);
        // Setting a new string lays the text out a second time with the same bad font; the log
        // counts below show that this does not repeat the messages.
        label->setString("10");
        scene->addChild(label);
        EXPECT_EQ(label->getGlyphs().size(), c.glyphs) << c.file;
        Director::getInstance()->mainLoop(1.0f / 60);
    }
    EXPECT_EQ(log.count("fonts/broken.fnt"), 2);
    EXPECT_EQ(log.count("fonts/none.fnt"), 1);
    EXPECT_EQ(log.count("fonts/gone.png"), 1);
    EXPECT_EQ(log.count("outside its page"), 1);
    EXPECT_GE(log.count("digits.png"), 1);  // the climbing page path is refused
}

TEST_F(LabelBMFontTest, LabelKeepsItsFontThroughACachePurge) {
    LabelBMFont* label = LabelBMFont::create("01", "fonts/digits.fnt");
    scene->addChild(label);
    // Both caches are emptied while the label is alive. The label has to hold its own references
    // to the configuration and the page, since the next setString needs glyph metrics and the
    // frame after it needs the texture.
    Director::getInstance()->purgeCachedData();
    TextureCache::getInstance()->removeAllTextures();
    label->setString("0110");
    EXPECT_EQ(label->getGlyphs().size(), 4u);
    RecordingRenderer recorder;
    Director::getInstance()->setRenderer(&recorder);
    Director::getInstance()->mainLoop(1.0f / 60);
    EXPECT_EQ(recorder.drawCalls(), 1);
}
