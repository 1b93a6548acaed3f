#include <gtest/gtest.h>

#include "engine/BMFontConfiguration.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/Log.h"
#include "text_test_support.h"

using namespace engine;
using namespace texttest;

namespace {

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
    EXPECT_EQ(config.glyph(U'7'), nullptr);
    EXPECT_EQ(config.kerning(U'1', U'0'), -2);
    EXPECT_EQ(config.kerning(U'0', U'1'), 0);
}

TEST(BMFontConfigurationTest, WindowsLineEndsAndUnknownLinesAreFine) {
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
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(BMFontConfiguration::forFile("fonts/broken.fnt"), nullptr);
        EXPECT_EQ(BMFontConfiguration::forFile("fonts/none.fnt"), nullptr);
    }
    EXPECT_EQ(log.count("fonts/broken.fnt"), 2);  // the reason, and the missing-asset line
    EXPECT_EQ(log.count("bad number lineHeight=x"), 1);
    EXPECT_EQ(log.count("fonts/none.fnt"), 1);
    EXPECT_EQ(missingAssetCount(), 2);

    Director::getInstance()->purgeCachedData();
    auto again = BMFontConfiguration::forFile("fonts/digits.fnt");
    ASSERT_NE(again, nullptr);
    EXPECT_NE(again, first);  // read afresh; the old one lives on with whoever holds it
    EXPECT_EQ(first->lineHeight, 40);

    FileUtils::getInstance()->setAssetRoot(savedRoot);
    BMFontConfiguration::purgeCache();
    resetMissingAssets();
}
