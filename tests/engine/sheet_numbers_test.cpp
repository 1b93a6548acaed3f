/*
 * Feeds the sprite frame cache small sheets whose numbers are too large or of the wrong type, and
 * checks that such a sheet is refused whole with the reason in the log. Builders put together the
 * XML of a single frame and wrap it with a format value; each test writes the result to disk,
 * loads it by path, then looks at the cache and the log. The fixture writes a valid picture first,
 * so a refusal cannot come from a missing one.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/Sprite.h"
#include "engine/SpriteFrame.h"
#include "tests/engine/PictureFixture.h"

using namespace engine;
using namespace testpics;

namespace {

// A sheet of one frame; every number in it is written as text, so a case can put
// any value anywhere.
std::string sheet(const std::string& frame, const std::string& format) {
    // The format argument brings its own element, tags included, so a case can put a string or a
    // real where an integer is usual.
    return "<plist version=\"1.0\"><dict><key>frames</key><dict><key>a.png</key><dict>" + frame +
           "</dict></dict><key>metadata</key><dict><key>format</key>" + format +
           "<key>textureFileName</key><string>sheet.png</string></dict></dict></plist>";
}

// Serves formats 1 and 2 alike. The arguments are the bare brace text, without tags.
std::string format2(const std::string& rect, const std::string& offset, const std::string& source) {
    return "<key>frame</key><string>" + rect + "</string><key>offset</key><string>" + offset +
           "</string><key>sourceSize</key><string>" + source + "</string>";
}

// Unlike format2, the arguments carry their own tags. The remaining keys are fixed at valid
// values, so a refusal points to the one that was varied.
std::string format0(const std::string& x, const std::string& offsetX, const std::string& width) {
    return "<key>x</key>" + x + "<key>y</key><integer>0</integer><key>width</key>" + width +
           "<key>height</key><integer>4</integer><key>offsetX</key>" + offsetX +
           "<key>offsetY</key><real>0</real>";
}

const std::string kGoodFrame = format2("{{0,0},{4,4}}", "{0,0}", "{4,4}");

class SheetNumbersTest : public PictureFixture {
protected:
    void SetUp() override {
        PictureFixture::SetUp();
        writePicture("sheets/sheet.png", solid(16, 16, RED));
    }
    SpriteFrameCache* cache() { return SpriteFrameCache::getInstance(); }
};

}  // namespace

TEST_F(SheetNumbersTest, FormatOutsideZeroToThreeIsRefusedAsWritten) {
    // -4294967294 is 2 - 2^32, which like the first figure becomes 2 when cut to 32 bits, so the
    // range has to be checked before any narrowing. 2.5 must be refused and not rounded down to a
    // known format.
    struct Case {
        const char* format;
        const char* reported;
    } cases[] = {
        {"<integer>4294967298</integer>", "unsupported format 4294967298"},  // 2 once cut to 32 bits
        {"<integer>-4294967294</integer>", "unsupported format -4294967294"},
        {"<integer>9223372036854775807</integer>", "unsupported format 9.22337203685478e+18"},
        {"<real>2.5</real>", "unsupported format 2.5"},
        {"<real>1e300</real>", "unsupported format 1e+300"},
        {"<string>2</string>", "format is not a number"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.format);
        writeText("sheets/format.plist", sheet(kGoodFrame, c.format));
        // The log gathers across rounds; without this the counts below would include earlier
        // cases.
        clearLog();
        EXPECT_FALSE(cache()->addSpriteFramesWithFile("sheets/format.plist"));
        EXPECT_EQ(cache()->count(), 0u);
        EXPECT_EQ(logged(c.reported), 1);
    }
}

TEST_F(SheetNumbersTest, FormatsZeroToThreeStillRead) {
    const std::pair<const char*, std::string> cases[] = {
        {"<integer>0</integer>", format0("<integer>0</integer>", "<real>0</real>", "<integer>4</integer>")},
        {"<integer>1</integer>", kGoodFrame},
        {"<real>2</real>", kGoodFrame},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.first);
        writeText("sheets/ok.plist", sheet(c.second, c.first));
        EXPECT_TRUE(cache()->addSpriteFramesWithFile("sheets/ok.plist"));
        SpriteFrame* frame = cache()->spriteFrameByName("a.png");
        ASSERT_NE(frame, nullptr);
        EXPECT_EQ(frame->getRect(), Rect(0, 0, 4, 4));
        // The cases share the name a.png, so a frame left from one round could pass for the next
        // one's.
        cache()->removeSpriteFrames();
    }
}

TEST_F(SheetNumbersTest, NumbersNoFloatCanHoldMakeTheSheetMalformed) {
    const std::string integer4 = "<integer>4</integer>";
    // The largest float is about 3.4e38, so 1e39 is already beyond it. The offset of -3e38 and the
    // huge integer width do fit a float and are refused all the same, so the accepted range ends
    // well below what the type can hold.
    struct Case {
        const char* name;
        std::string frame;
        const char* format;
    } cases[] = {
        {"rect beyond float", format2("{{0,0},{1e39,4}}", "{0,0}", "{4,4}"), "<integer>2</integer>"},
        {"rect far out", format2("{{1e300,0},{4,4}}", "{0,0}", "{4,4}"), "<integer>2</integer>"},
        {"offset far out", format2("{{0,0},{4,4}}", "{1e300,0}", "{4,4}"), "<integer>2</integer>"},
        {"offset huge", format2("{{0,0},{4,4}}", "{0,-3e38}", "{4,4}"), "<integer>2</integer>"},
        {"source size far out", format2("{{0,0},{4,4}}", "{0,0}", "{1e300,1e300}"), "<integer>2</integer>"},
        {"x far out", format0("<real>1e300</real>", "<real>0</real>", integer4), "<integer>0</integer>"},
        {"offsetX far out", format0("<integer>0</integer>", "<real>-1e300</real>", integer4), "<integer>0</integer>"},
        {"width as a huge integer", format0("<integer>0</integer>", "<real>0</real>",
                                            "<integer>9223372036854775807</integer>"),
         "<integer>0</integer>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        writeText("sheets/numbers.plist", sheet(c.frame, c.format));
        clearLog();
        EXPECT_FALSE(cache()->addSpriteFramesWithFile("sheets/numbers.plist"));
        EXPECT_EQ(cache()->count(), 0u);
        EXPECT_EQ(logged("malformed sheet sheets/numbers.plist"), 1);
        // This tells the refusal from other malformed sheets, such as one whose rect merely lies
        // outside the 16 x 16 picture.
        EXPECT_EQ(logged("out of range"), 1);
    }
}
