/*
 * Loads sprite sheets written on the spot into the shared sprite frame cache and checks what the
 * frames then report. Small builders produce the property list text, the fixture supplies a 64 x
 * 32 picture, and the tests look frames up by name after loading the list by path. Further tests
 * cover lists that must be refused whole, files and frames that are missing, and what survives a
 * purge. The frame and texture caches are shared objects, so several tests check their counts or
 * clear the log between cases to keep one load from hiding another.
 */
#include <gtest/gtest.h>

#include "engine/Sprite.h"
#include "engine/SpriteFrame.h"
#include "engine/Texture2D.h"
#include "tests/engine/PictureFixture.h"

using namespace engine;
using namespace testpics;

namespace {

std::string plist(const std::string& frames, const std::string& metadata) {
    // The XML declaration and DOCTYPE stand in front so that the reader has to get past them; some
    // of the malformed cases below are written without them.
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<!DOCTYPE plist PUBLIC \"-//Apple Computer//DTD PLIST 1.0//EN\" "
           "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
           "<plist version=\"1.0\"><dict><key>frames</key><dict>" +
           frames + "</dict><key>metadata</key><dict>" + metadata + "</dict></dict></plist>\n";
}

// The picture's name is taken relative to the list's own folder: "sheet.png" in a list under
// sheets/ becomes "sheets/sheet.png".
std::string meta(int format, const std::string& texture) {
    return "<key>format</key><integer>" + std::to_string(format) +
           "</integer><key>textureFileName</key><string>" + texture + "</string>";
}

// Writes one frame in the string layout of format 2. The sourceColorRect is the same for every
// frame and does not follow the rect, so no expectation here may depend on it.
std::string frame2(const std::string& name, const std::string& rect, bool rotated, const std::string& offset,
                   const std::string& source) {
    return "<key>" + name + "</key><dict><key>frame</key><string>" + rect + "</string><key>offset</key><string>" +
           offset + "</string><key>rotated</key>" + (rotated ? "<true/>" : "<false/>") +
           "<key>sourceColorRect</key><string>{{0,0},{1,1}}</string><key>sourceSize</key><string>" + source +
           "</string></dict>";
}

class SpriteFrameCacheTest : public PictureFixture {
protected:
    void SetUp() override {
        PictureFixture::SetUp();
        // The size matters: the cases with a rect outside the texture are worked out against 64 x
        // 32.
        writePicture("sheets/sheet.png", solid(64, 32, RED));
    }
    SpriteFrameCache* cache() { return SpriteFrameCache::getInstance(); }
};

}  // namespace

TEST_F(SpriteFrameCacheTest, Format2ReadsRectRotationOffsetAndSourceSize) {
    writeText("sheets/sheet.plist",
              plist(frame2("plain.png", "{{0,0},{16,8}}", false, "{0,0}", "{16,8}") +
                        frame2("trimmed.png", "{{16,0},{10,6}}", false, "{1.5,-2}", "{20,12}") +
                        frame2("turned.png", "{{30,0},{12,20}}", true, "{0,0}", "{12,20}"),
                    meta(2, "sheet.png")));
    ASSERT_TRUE(cache()->addSpriteFramesWithFile("sheets/sheet.plist"));
    EXPECT_EQ(cache()->count(), 3u);

    SpriteFrame* trimmed = cache()->spriteFrameByName("trimmed.png");
    ASSERT_NE(trimmed, nullptr);
    // The frame shares the texture cache's own object, stored under the path that includes the
    // list's folder.
    EXPECT_EQ(trimmed->getTexture(), TextureCache::getInstance()->textureForKey("sheets/sheet.png"));
    EXPECT_EQ(trimmed->getRect(), Rect(16, 0, 10, 6));
    EXPECT_FALSE(trimmed->isRotated());
    EXPECT_EQ(trimmed->getOffset(), Vec2(1.5f, -2));
    // The source size is that of the picture before trimming, 20 x 12, and is kept apart from the
    // 10 x 6 that the sheet really holds.
    EXPECT_EQ(trimmed->getOriginalSize(), Size(20, 12));
    EXPECT_EQ(trimmed->getName(), "trimmed.png");

    SpriteFrame* turned = cache()->spriteFrameByName("turned.png");
    ASSERT_NE(turned, nullptr);
    EXPECT_TRUE(turned->isRotated());
    // The rect keeps the upright size of 12 x 20 although the sheet holds the frame turned; code
    // that cuts it out of the picture has to swap the two.
    EXPECT_EQ(turned->getRect(), Rect(30, 0, 12, 20));
    EXPECT_EQ(missingAssetCount(), 0) << missingAssetNames();
}

TEST_F(SpriteFrameCacheTest, Format3ReadsItsOwnKeysAndAliases) {
    // Format 3 names the same facts differently: textureRect for the rect, spriteOffset,
    // spriteSourceSize and textureRotated. The source size differs from spriteSize on purpose, so
    // reading the wrong key would show.
    std::string frame =
        "<key>a.png</key><dict><key>aliases</key><array><string>alias.png</string></array>"
        "<key>spriteOffset</key><string>{2,3}</string><key>spriteSize</key><string>{8,4}</string>"
        "<key>spriteSourceSize</key><string>{12,10}</string><key>textureRect</key><string>{{4,5},{8,4}}</string>"
        "<key>textureRotated</key><true/></dict>";
    writeText("sheets/three.plist", plist(frame, meta(3, "sheet.png")));
    ASSERT_TRUE(cache()->addSpriteFramesWithFile("sheets/three.plist"));
    // An alias is a second name for the same frame, so both names must give the same figures.
    for (const char* name : {"a.png", "alias.png"}) {
        SpriteFrame* f = cache()->spriteFrameByName(name);
        ASSERT_NE(f, nullptr) << name;
        EXPECT_EQ(f->getRect(), Rect(4, 5, 8, 4));
        EXPECT_TRUE(f->isRotated());
        EXPECT_EQ(f->getOffset(), Vec2(2, 3));
        EXPECT_EQ(f->getOriginalSize(), Size(12, 10));
    }
}

TEST_F(SpriteFrameCacheTest, Format0AndFormat1AreRead) {
    std::string zero =
        "<key>z.png</key><dict><key>x</key><integer>1</integer><key>y</key><integer>2</integer>"
        "<key>width</key><integer>3</integer><key>height</key><integer>4</integer><key>offsetX</key><real>0.5</real>"
        "<key>offsetY</key><real>0</real><key>originalWidth</key><integer>-5</integer>"
        "<key>originalHeight</key><integer>6</integer></dict>";
    writeText("sheets/zero.plist", plist(zero, meta(0, "sheet.png")));
    // There is no rotated key here: a format 1 frame has to load without one.
    std::string one = "<key>o.png</key><dict><key>frame</key><string>{{2,2},{5,5}}</string><key>offset</key>"
                      "<string>{0,0}</string><key>sourceSize</key><string>{7,7}</string></dict>";
    writeText("sheets/one.plist", plist(one, meta(1, "sheet.png")));
    ASSERT_TRUE(cache()->addSpriteFramesWithFile("sheets/zero.plist"));
    ASSERT_TRUE(cache()->addSpriteFramesWithFile("sheets/one.plist"));
    SpriteFrame* z = cache()->spriteFrameByName("z.png");
    ASSERT_NE(z, nullptr);
    EXPECT_EQ(z->getRect(), Rect(1, 2, 3, 4));
    EXPECT_EQ(z->getOffset(), Vec2(0.5f, 0));
    // The list says originalWidth -5; the sign is dropped, so the size reads 5 x 6.
    EXPECT_EQ(z->getOriginalSize(), Size(5, 6));
    SpriteFrame* o = cache()->spriteFrameByName("o.png");
    ASSERT_NE(o, nullptr);
    EXPECT_EQ(o->getOriginalSize(), Size(7, 7));
}

TEST_F(SpriteFrameCacheTest, PictureDefaultsToTheListsNameBesideIt) {
    // The metadata names no picture, so the list's own path with its ending changed is used:
    // sheets/sheet.plist leads to sheets/sheet.png.
    writeText("sheets/sheet.plist", plist(frame2("a.png", "{{0,0},{4,4}}", false, "{0,0}", "{4,4}"),
                                          "<key>format</key><integer>2</integer>"));
    ASSERT_TRUE(cache()->addSpriteFramesWithFile("sheets/sheet.plist"));
    EXPECT_NE(cache()->spriteFrameByName("a.png"), nullptr);
}

TEST_F(SpriteFrameCacheTest, MalformedListsAddNothingAndAreLogged) {
    // Placed ahead of the bad entry in many cases, so a loader that stored frames as it read them
    // would leave this one behind. A list has to be checked to its end before anything is added.
    std::string good = frame2("good.png", "{{0,0},{4,4}}", false, "{0,0}", "{4,4}");
    std::string deep;
    // The tags balance, so this case is not just another piece of unclosed markup.
    for (int i = 0; i < 200; ++i) deep += "<array>";
    for (int i = 0; i < 200; ++i) deep += "</array>";
    // The two cases outside the texture rest on its 64 x 32. A rect at x 60 and 8 wide ends at 68,
    // past 64. The 40 x 8 frame would fit upright, but turned it takes 8 x 40 and 40 is more than
    // 32, so the check has to swap width and height for rotated frames.
    struct Case {
        const char* name;
        std::string text;
    } cases[] = {
        {"not xml", "this is not a property list"},
        {"truncated", plist(good, meta(2, "sheet.png")).substr(0, 200)},
        {"empty", ""},
        {"no frames", "<plist><dict><key>metadata</key><dict/></dict></plist>"},
        {"frames not a dict", "<plist><dict><key>frames</key><array/></dict></plist>"},
        {"key without value", plist(good + "<key>lonely.png</key>", meta(2, "sheet.png"))},
        {"no frame rect", plist(good + "<key>b.png</key><dict><key>offset</key><string>{0,0}</string></dict>",
                                meta(2, "sheet.png"))},
        {"short rect", plist(good + frame2("b.png", "{{0,0},{4}}", false, "{0,0}", "{4,4}"), meta(2, "sheet.png"))},
        {"words in rect", plist(good + frame2("b.png", "{{a,b},{c,d}}", false, "{0,0}", "{4,4}"), meta(2, "sheet.png"))},
        {"bad offset", plist(good + frame2("b.png", "{{0,0},{4,4}}", false, "{0}", "{4,4}"), meta(2, "sheet.png"))},
        {"negative size", plist(good + frame2("b.png", "{{0,0},{-4,4}}", false, "{0,0}", "{4,4}"), meta(2, "sheet.png"))},
        {"outside texture", plist(good + frame2("b.png", "{{60,0},{8,8}}", false, "{0,0}", "{8,8}"), meta(2, "sheet.png"))},
        {"rotated outside", plist(good + frame2("b.png", "{{0,0},{40,8}}", true, "{0,0}", "{40,8}"), meta(2, "sheet.png"))},
        {"unknown format", plist(good, meta(7, "sheet.png"))},
        {"bad number", plist("<key>z.png</key><dict><key>x</key><integer>one</integer></dict>", meta(0, "sheet.png"))},
        {"unknown element", plist(good + "<key>c.png</key><thing/>", meta(2, "sheet.png"))},
        {"nested too deep", "<plist><dict><key>frames</key>" + deep + "</dict></plist>"},
    };
    for (const auto& c : cases) {
        // Each case gets a file of its own, so the path in the log line belongs to this case
        // alone.
        std::string file = std::string("sheets/") + c.name + ".plist";
        writeText(file, c.text);
        clearLog();
        EXPECT_FALSE(cache()->addSpriteFramesWithFile(file)) << c.name;
        // The cache is not emptied between cases, so a frame let in by one of them would fail the
        // later ones as well.
        EXPECT_EQ(cache()->count(), 0u) << c.name;
        EXPECT_EQ(logged("malformed sheet " + file), 1) << c.name;
    }
    EXPECT_FALSE(cache()->hasSpriteFrame("good.png"));
}

TEST_F(SpriteFrameCacheTest, ListNamingAMissingPictureAddsNothing) {
    writeText("sheets/lost.plist",
              plist(frame2("a.png", "{{0,0},{4,4}}", false, "{0,0}", "{4,4}"), meta(2, "nowhere.png")));
    // The list itself is well formed; only its picture is absent. Both facts are logged, the
    // picture under its full path and the list that names it, so that the faulty sheet can be
    // found.
    EXPECT_FALSE(cache()->addSpriteFramesWithFile("sheets/lost.plist"));
    EXPECT_EQ(cache()->count(), 0u);
    EXPECT_EQ(logged("missing asset: image sheets/nowhere.png"), 1);
    EXPECT_EQ(logged("names a missing picture"), 1);
}

TEST_F(SpriteFrameCacheTest, MissingListAndMissingFramesAreReportedOnceByName) {
    EXPECT_FALSE(cache()->addSpriteFramesWithFile("sheets/none.plist"));
    EXPECT_EQ(cache()->spriteFrameByName("ghost.png"), nullptr);
    EXPECT_EQ(cache()->spriteFrameByName("ghost.png"), nullptr);
    // A missing frame still yields a sprite, so callers get an object and not null.
    Sprite* sprite = Sprite::createWithSpriteFrameName("ghost.png");
    ASSERT_NE(sprite, nullptr);
    // One for the list and one for the frame: ghost.png is asked for three times but counted and
    // logged once.
    EXPECT_EQ(missingAssetCount(), 2) << missingAssetNames();
    EXPECT_EQ(logged("missing asset: frame ghost.png"), 1);
    EXPECT_EQ(logged("missing asset: plist sheets/none.plist"), 1);
}

TEST_F(SpriteFrameCacheTest, PurgeDropsFramesAndTheListLoadsAgain) {
    writeText("sheets/sheet.plist", plist(frame2("a.png", "{{0,0},{4,4}}", false, "{0,0}", "{4,4}"), meta(2, "sheet.png")));
    ASSERT_TRUE(cache()->addSpriteFramesWithFile("sheets/sheet.plist"));
    // Loading the same list twice succeeds and leaves a single frame, not a duplicate.
    ASSERT_TRUE(cache()->addSpriteFramesWithFile("sheets/sheet.plist"));
    EXPECT_EQ(cache()->count(), 1u);
    Director::getInstance()->purgeCachedData();
    EXPECT_EQ(cache()->count(), 0u);
    EXPECT_EQ(TextureCache::getInstance()->count(), 0u);
    // After a purge the list must count as not loaded; if the cache still remembered it, this call
    // could succeed without bringing the frame back.
    ASSERT_TRUE(cache()->addSpriteFramesWithFile("sheets/sheet.plist"));
    EXPECT_TRUE(cache()->hasSpriteFrame("a.png"));
}

// A frame asked for by name after a purge reads its sheet again, but the sheet's
// picture a sprite still shows is reused, not decoded a second time.
TEST_F(SpriteFrameCacheTest, FrameAskedForAfterAPurgeSharesTheShownSheetPicture) {
    writeText("sheets/sheet.plist", plist(frame2("a.png", "{{0,0},{4,4}}", false, "{0,0}", "{4,4}") +
                                              frame2("b.png", "{{4,0},{4,4}}", false, "{0,0}", "{4,4}"),
                                          meta(2, "sheet.png")));
    ASSERT_TRUE(cache()->addSpriteFramesWithFile("sheets/sheet.plist"));
    Sprite* shown = Sprite::createWithSpriteFrameName("a.png");
    ASSERT_NE(shown, nullptr);
    // The sprite comes from create() with only the autorelease pool holding it, so without this
    // reference the clear() below would destroy it, and its hold on the picture with it.
    shown->retain();
    // Lets go of temporary objects from loading before the purge, so that the picture lives on
    // through the sprite and not through leftovers in the pool.
    AutoreleasePool::getInstance()->clear();
    Director::getInstance()->purgeCachedData();
    // No list is loaded here by hand: the cache has to know from before the purge which sheet
    // holds b.png and read it again.
    SpriteFrame* again = cache()->spriteFrameByName("b.png");
    ASSERT_NE(again, nullptr);
    // Compares the objects, not their contents; a second decode of the same file would give a
    // different texture and fail.
    EXPECT_EQ(again->getTexture(), shown->getTexture());
    shown->release();
}

TEST_F(SpriteFrameCacheTest, LaterSheetReplacesAFrameOfTheSameName) {
    writePicture("sheets/other.png", solid(8, 8, BLUE));
    writeText("sheets/sheet.plist", plist(frame2("a.png", "{{0,0},{4,4}}", false, "{0,0}", "{4,4}"), meta(2, "sheet.png")));
    // The rect and the picture both differ from the first sheet's, so the checks below can tell a
    // full replacement from one that changed only half of the frame.
    writeText("sheets/other.plist", plist(frame2("a.png", "{{1,1},{2,2}}", false, "{0,0}", "{2,2}"), meta(2, "other.png")));
    ASSERT_TRUE(cache()->addSpriteFramesWithFile("sheets/sheet.plist"));
    ASSERT_TRUE(cache()->addSpriteFramesWithFile("sheets/other.plist"));
    EXPECT_EQ(cache()->spriteFrameByName("a.png")->getRect(), Rect(1, 1, 2, 2));
    EXPECT_EQ(cache()->spriteFrameByName("a.png")->getTexture()->getKey(), "sheets/other.png");
}
