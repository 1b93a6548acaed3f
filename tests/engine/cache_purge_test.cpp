/*
 * Checks what survives when the Director purges its cached data, which empties both the sprite
 * frame cache and the texture cache. Each test loads a small sheet of coloured frames, purges, and
 * then either draws sprites made earlier or asks for frames by name again. Objects still in use
 * must keep their own frames and texture, while a name asked for later has to be found by reading
 * its sheet from disk again. Pixel colours, texture keys, log lines and the count of missing
 * assets tell which of these happened.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "engine/ActionManager.h"
#include "engine/Sprite.h"
#include "engine/SpriteFrame.h"
#include "engine/Texture2D.h"
#include "engine/actions/Animate.h"
#include "engine/actions/Animation.h"
#include "engine/actions/Repeat.h"
#include "engine/render/SdlOffscreenRenderer.h"
#include "tests/engine/PictureFixture.h"

using namespace engine;
using namespace testpics;

namespace {

// A sheet of 4x4 frames on one row, each name given its column.
std::string sheet(const std::string& picture, const std::vector<std::string>& names) {
    std::string frames;
    // Column i starts at x = 4 * i, so the third name gets {{8,0},{4,4}}. The offset is zero and
    // the source size equals the frame, so nothing counts as trimmed.
    for (size_t i = 0; i < names.size(); ++i)
        frames += "<key>" + names[i] + "</key><dict><key>frame</key><string>{{" + std::to_string(4 * i) +
                  ",0},{4,4}}</string><key>offset</key><string>{0,0}</string><key>sourceSize</key><string>{4,4}</string></dict>";
    // The picture is named without a folder; the key "sheets/stripes.png" expected further down
    // shows that it is looked up beside the plist.
    return "<plist version=\"1.0\"><dict><key>frames</key><dict>" + frames +
           "</dict><key>metadata</key><dict><key>format</key><integer>2</integer><key>textureFileName</key><string>" +
           picture + "</string></dict></dict></plist>";
}

// Four columns of colour: red, green, blue, white.
Image stripes() {
    Image image(16, 4);
    const uint32_t colours[] = {RED, GREEN, BLUE, WHITE};
    // x / 4 picks the colour: columns 0-3 are red, 4-7 green, 8-11 blue and 12-15 white.
    for (int x = 0; x < 16; ++x)
        for (int y = 0; y < 4; ++y) image.setPixel(x, y, colours[x / 4]);
    return image;
}

class CachePurgeTest : public PictureFixture {
protected:
    // The names are listed in the order of the stripes, so each frame shows the colour it is named
    // after and a wrong frame shows up as a wrong pixel.
    void SetUp() override {
        PictureFixture::SetUp();
        writePicture("sheets/stripes.png", stripes());
        writeText("sheets/stripes.plist", sheet("stripes.png", {"red.png", "green.png", "blue.png", "white.png"}));
    }
    static void purge() { Director::getInstance()->purgeCachedData(); }
    SpriteFrameCache* frames() { return SpriteFrameCache::getInstance(); }

    // The colour at the sprite's centre, drawn on its own.
    uint32_t centreColour(Sprite* sprite) {
        // Centred on (4,4), a 4x4 sprite covers 2 to 6 on both axes of the 8x8 picture, so the
        // pixel read lies well inside its edges. The sprite keeps this anchor and position
        // afterwards.
        sprite->setAnchorPoint(Vec2(0.5f, 0.5f));
        sprite->setPosition(Vec2(4, 4));
        renderNode(renderer_, sprite, Size(8, 8));
        Image frame;
        if (!renderer_.readFrame(frame)) return 0;
        return frame.pixel(4, 4);
    }

    SdlOffscreenRenderer renderer_;
};

}  // namespace

TEST_F(CachePurgeTest, ALiveSpriteAndARunningAnimationKeepTheirTextureAndFrames) {
    ASSERT_TRUE(frames()->addSpriteFramesWithFile("sheets/stripes.plist"));
    Sprite* still = Sprite::createWithSpriteFrameName("green.png");
    Sprite* dancer = Sprite::createWithSpriteFrameName("red.png");
    Animation* animation = Animation::create(0.1f);
    for (const char* name : {"red.png", "green.png", "blue.png"}) animation->addSpriteFrameWithName(name);
    // Both sprites are retained because the pool is cleared below while they are still needed; the
    // releases at the end match these calls.
    still->retain();
    dancer->retain();
    // Entered by hand, since no scene holds the sprite.
    dancer->onEnter();
    dancer->runAction(RepeatForever::create(Animate::create(animation)));

    purge();
    EXPECT_EQ(frames()->count(), 0u);
    EXPECT_EQ(TextureCache::getInstance()->count(), 0u);
    AutoreleasePool::getInstance()->clear();  // the frame ends: only what the sprites hold is left

    EXPECT_EQ(hex(centreColour(still)), hex(GREEN));
    // Each update of 0.1 s moves on by one frame of the three, so the fourth colour is red again.
    // The first is drawn before any time has passed.
    const uint32_t expected[] = {RED, GREEN, BLUE, RED, GREEN};
    for (uint32_t colour : expected) {
        EXPECT_EQ(hex(centreColour(dancer)), hex(colour));
        Director::getInstance()->getActionManager()->update(0.1f);
    }
    EXPECT_EQ(missingAssetCount(), 0) << missingAssetNames();
    // Undoes the onEnter above before the last reference goes.
    dancer->onExit();
    dancer->cleanup();
    dancer->release();
    still->release();
}

TEST_F(CachePurgeTest, AFrameAskedForByNameAfterAPurgeIsFoundByReadingItsSheetOnce) {
    ASSERT_TRUE(frames()->addSpriteFramesWithFile("sheets/stripes.plist"));
    purge();
    clearLog();
    SpriteFrame* blue = frames()->spriteFrameByName("blue.png");
    ASSERT_NE(blue, nullptr);
    // Blue is the third column: 4 * 2 = 8.
    EXPECT_EQ(blue->getRect(), Rect(8, 0, 4, 4));
    EXPECT_EQ(frames()->count(), 4u) << "the whole sheet is back";
    EXPECT_NE(frames()->spriteFrameByName("white.png"), nullptr);
    Sprite* sprite = Sprite::createWithSpriteFrameName("red.png");
    EXPECT_EQ(hex(centreColour(sprite)), hex(RED));
    // White and red were asked for after blue, yet the sheet was read once: the first miss brought
    // back all four frames.
    EXPECT_EQ(logged("reading sheets/stripes.plist again"), 1);
    EXPECT_EQ(missingAssetCount(), 0) << missingAssetNames();

    // After every purge again.
    for (int i = 0; i < 3; ++i) {
        purge();
        EXPECT_NE(Sprite::createWithSpriteFrameName("green.png")->getTexture(), nullptr);
    }
    // One reading from above and one for each of the three purges here, so where a name came from
    // is remembered through repeated purges.
    EXPECT_EQ(logged("reading sheets/stripes.plist again"), 4);
}

TEST_F(CachePurgeTest, ANameALaterSheetTookOverStaysWithThatSheetAfterAPurge) {
    writePicture("sheets/other.png", solid(8, 4, BLACK));
    writeText("sheets/other.plist", sheet("other.png", {"green.png", "black.png"}));
    ASSERT_TRUE(frames()->addSpriteFramesWithFile("sheets/stripes.plist"));
    // Loaded second, so it takes over "green.png", which both sheets list.
    ASSERT_TRUE(frames()->addSpriteFramesWithFile("sheets/other.plist"));
    purge();
    // Reading the stripes again for "red.png" leaves "green.png" to the other sheet.
    SpriteFrame* red = frames()->spriteFrameByName("red.png");
    ASSERT_NE(red, nullptr);
    EXPECT_EQ(red->getTexture()->getKey(), "sheets/stripes.png");
    SpriteFrame* green = frames()->spriteFrameByName("green.png");
    ASSERT_NE(green, nullptr);
    EXPECT_EQ(green->getTexture()->getKey(), "sheets/other.png");
    // Green is the first column of the other sheet; in the stripes it would start at x = 4.
    EXPECT_EQ(green->getRect(), Rect(0, 0, 4, 4));
    EXPECT_EQ(missingAssetCount(), 0) << missingAssetNames();
}

TEST_F(CachePurgeTest, WhatCannotBeFoundAgainIsReportedMissingOnce) {
    struct Case {
        const char* name;
        std::function<void()> afterPurge;
        const char* frame;
        int missing;  // names reported: the frame, and the sheet or picture that went
    };
    // The lambdas call path() when they run, not when this table is built, so each acts on the
    // asset root of its own case.
    const Case cases[] = {
        {"the sheet was removed", [this] { std::remove(path("sheets/stripes.plist").c_str()); },
         "red.png", 2},
        {"its picture was removed", [this] { std::remove(path("sheets/stripes.png").c_str()); },
         "red.png", 2},
        {"no sheet ever held it", [] {}, "purple.png", 1},
        {"another asset root", [this] {
             // The new root has a sheet of the same name that holds only "blue.png". The old sheet
             // still lists "red.png" on disk, but must not supply it once the root has changed.
             writePicture("elsewhere/sheets/stripes.png", stripes());
             writeText("elsewhere/sheets/stripes.plist", sheet("stripes.png", {"blue.png"}));
             FileUtils::getInstance()->setAssetRoot(path("elsewhere"));
         }, "red.png", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        clearLog();
        ASSERT_TRUE(frames()->addSpriteFramesWithFile("sheets/stripes.plist"));
        purge();
        AutoreleasePool::getInstance()->clear();  // the frame ends: nothing shows the sheet's picture
        c.afterPurge();
        // Asked three times, so the counts below also show that a repeated miss is not reported
        // again.
        for (int i = 0; i < 3; ++i) EXPECT_EQ(frames()->spriteFrameByName(c.frame), nullptr);
        EXPECT_EQ(missingAssetCount(), c.missing) << missingAssetNames();
        EXPECT_EQ(logged(std::string("missing asset: frame ") + c.frame), 1);
        EXPECT_LE(logged("reading sheets/stripes.plist again"), 1) << "a sheet that failed is not read again";
        // SetUp follows the last case too, which leaves the fixture ready for the TearDown that
        // the test framework calls itself.
        TearDown();  // a fresh asset root for the next case
        SetUp();
    }
}

TEST_F(CachePurgeTest, AFrameAddedByHandIsGoneAfterAPurgeEvenWhereASheetHadTheName) {
    ASSERT_TRUE(frames()->addSpriteFramesWithFile("sheets/stripes.plist"));
    Texture2D* texture = TextureCache::getInstance()->addImage("sheets/stripes.png");
    // Covers the sheet's own "red.png" with the white column at x = 12. The name now belongs to
    // the hand-made frame, so a purge must not hand it back to the sheet.
    frames()->addSpriteFrame(SpriteFrame::create(texture, Rect(12, 0, 4, 4)), "red.png");
    frames()->addSpriteFrame(SpriteFrame::create(texture, Rect(0, 0, 2, 2)), "hand.png");
    purge();
    EXPECT_EQ(frames()->spriteFrameByName("hand.png"), nullptr);
    EXPECT_EQ(frames()->spriteFrameByName("red.png"), nullptr) << "not the sheet's red in place of the hand-made one";
    EXPECT_NE(frames()->spriteFrameByName("green.png"), nullptr);
    // The two hand-made names are the ones reported; green comes back from the sheet and adds
    // nothing.
    EXPECT_EQ(missingAssetCount(), 2) << missingAssetNames();
}
