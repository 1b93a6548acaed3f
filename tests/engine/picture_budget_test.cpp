#include <gtest/gtest.h>

#include <algorithm>

#include "engine/SheetPreload.h"
#include "engine/SpriteFrame.h"
#include "engine/Texture2D.h"
#include "engine/render/RecordingRenderer.h"
#include "tests/engine/PictureFixture.h"

using namespace engine;
using namespace testpics;

namespace {

// 64 x 64 pictures: 16 KiB each, decoded or on a device.
constexpr size_t kPictureBytes = 64 * 64 * 4;

class PictureBudgetTest : public PictureFixture {
protected:
    void TearDown() override {
        TextureCache::getInstance()->setPictureBudget(TextureCache::kDefaultPictureBudget);
        PictureFixture::TearDown();
    }

    Texture2D* load(const char* name, uint32_t colour) {
        writePicture(name, solid(64, 64, colour));
        Texture2D* texture = TextureCache::getInstance()->addImage(name);
        if (texture) texture->retain();  // as a sprite showing it would
        return texture;
    }

    // One frame in which `drawn` are submitted for drawing.
    void frame(std::initializer_list<Texture2D*> drawn) {
        DrawQueue queue(&recorder);
        const Vertex corners[4] = {};
        for (Texture2D* texture : drawn) queue.addQuad(texture, corners, BlendMode::Alpha);
        queue.flush();
        TextureCache::getInstance()->endFrame();
    }

    bool forgotten(Texture2D* texture) const {
        const auto& gone = recorder.forgottenTextures();
        return std::find(gone.begin(), gone.end(), texture) != gone.end();
    }

    RecordingRenderer recorder;
};

}  // namespace

// Over the budget, the pictures idle longest give up pixels and device copies
// until it holds; pictures drawn every frame, and pictures made in memory, stay.
TEST_F(PictureBudgetTest, IdlePicturesPastTheBudgetLetGoLeastRecentlyDrawnFirst) {
    TextureCache* cache = TextureCache::getInstance();
    Texture2D* shown = load("shown.png", RED);
    Texture2D* older = load("older.png", GREEN);
    Texture2D* newer = load("newer.png", BLUE);
    ASSERT_TRUE(shown && older && newer);
    Texture2D* label = Texture2D::createWithImage(solid(64, 64, WHITE), "label");
    label->retain();
    EXPECT_TRUE(newer->uploadTo([](const Image&) { return true; }));  // a device copy, pixels released
    ASSERT_EQ(newer->getPixelState(), PixelState::Released);
    EXPECT_EQ(cache->heldPictureBytes(), 3 * kPictureBytes);

    cache->setPictureBudget(2 * kPictureBytes);
    frame({shown, older, newer, label});
    frame({shown, newer, label});
    for (uint64_t i = 0; i < TextureCache::kIdleFrames + TextureCache::kTrimEvery; ++i) frame({shown, label});
    EXPECT_EQ(older->getPixelState(), PixelState::Deferred) << "the frames' own checks let it go";
    EXPECT_TRUE(forgotten(older));
    EXPECT_EQ(newer->getPixelState(), PixelState::Released) << "one let go is enough for the budget";
    EXPECT_EQ(cache->heldPictureBytes(), 2 * kPictureBytes);

    cache->setPictureBudget(0);
    EXPECT_EQ(cache->trimIdlePictures(), 1);
    EXPECT_EQ(newer->getPixelState(), PixelState::Deferred);
    EXPECT_TRUE(forgotten(newer)) << "its device copy goes with it";
    EXPECT_EQ(shown->getPixelState(), PixelState::Resident);
    EXPECT_EQ(label->getPixelState(), PixelState::Resident);
    EXPECT_FALSE(forgotten(shown));

    // Drawn again, it is read from its file as it was.
    EXPECT_EQ(hex(older->getImage().pixel(5, 5)), hex(GREEN));
    EXPECT_EQ(older->getPixelState(), PixelState::Resident);
    EXPECT_EQ(cache->trimIdlePictures(), 0) << "just decoded: not idle yet";
    for (Texture2D* texture : {shown, older, newer, label}) texture->release();
}

// Under the budget nothing goes, however long idle; over it, a picture drawn or
// decoded within the idle time stays.
TEST_F(PictureBudgetTest, UnderTheBudgetNothingGoesAndRecentPicturesStay) {
    TextureCache* cache = TextureCache::getInstance();
    Texture2D* drawn = load("drawn.png", RED);
    Texture2D* ahead = load("ahead.png", GREEN);
    ASSERT_TRUE(drawn && ahead);
    frame({drawn});
    for (uint64_t i = 0; i < 2 * TextureCache::kIdleFrames; ++i) frame({});
    EXPECT_EQ(drawn->getPixelState(), PixelState::Resident);
    EXPECT_EQ(ahead->getPixelState(), PixelState::Resident);

    cache->setPictureBudget(0);
    frame({drawn});
    ASSERT_TRUE(ahead->letGo());
    EXPECT_EQ(hex(ahead->getImage().pixel(0, 0)), hex(GREEN));  // decoded again, as a preload would
    for (uint64_t i = 0; i < TextureCache::kIdleFrames - 2; ++i) frame({});
    EXPECT_EQ(cache->trimIdlePictures(), 0);
    EXPECT_EQ(drawn->getPixelState(), PixelState::Resident);
    EXPECT_EQ(ahead->getPixelState(), PixelState::Resident);
    for (uint64_t i = 0; i < 2; ++i) frame({});
    cache->trimIdlePictures();
    EXPECT_EQ(drawn->getPixelState(), PixelState::Deferred);
    EXPECT_EQ(ahead->getPixelState(), PixelState::Deferred);
    for (Texture2D* texture : {drawn, ahead}) texture->release();
}

// Sheets held for later have their frames at once and their pictures only
// measured; a preload's pixels fill the waiting picture instead of being dropped,
// and a picture let go takes a preload's pixels again.
TEST_F(PictureBudgetTest, SheetsHeldForLaterWaitUndecodedUntilAPreloadFillsThem) {
    writePicture("now.png", solid(8, 8, RED));
    writePicture("later.png", solid(8, 8, GREEN));
    auto sheet = [](const std::string& frame, const std::string& picture) {
        return "<plist><dict><key>frames</key><dict><key>" + frame +
               "</key><dict><key>frame</key><string>{{0,0},{8,8}}</string></dict></dict><key>metadata</key><dict>"
               "<key>format</key><integer>2</integer><key>textureFileName</key><string>" +
               picture + "</string></dict></dict></plist>";
    };
    writeText("now.plist", sheet("f.png", "now.png"));
    writeText("later.plist", sheet("g.png", "later.png"));
    SpriteFrameCache* frames = SpriteFrameCache::getInstance();
    frames->addSpriteFramesWithFiles({"now.plist", "later.plist"}, {"later.plist"});
    SpriteFrame* nowFrame = frames->spriteFrameByName("f.png");
    SpriteFrame* laterFrame = frames->spriteFrameByName("g.png");
    ASSERT_TRUE(nowFrame && laterFrame);
    Texture2D* waiting = laterFrame->getTexture();
    waiting->retain();
    EXPECT_EQ(nowFrame->getTexture()->getPixelState(), PixelState::Resident);
    EXPECT_EQ(waiting->getPixelState(), PixelState::Deferred);
    EXPECT_EQ(waiting->getPixelsWide(), 8);

    for (int round = 0; round < 2; ++round) {
        {
            SheetPreload preload({"later.plist"});
            preload.addToCaches();
        }
        EXPECT_EQ(waiting->getPixelState(), PixelState::Resident) << round;
        EXPECT_EQ(waiting->lastUsed(), Texture2D::drawClock()) << "decoded now counts as used now";
        EXPECT_EQ(frames->spriteFrameByName("g.png")->getTexture(), waiting);
        EXPECT_TRUE(waiting->letGo());
    }
    Image pixels = solid(8, 8, BLUE);
    EXPECT_EQ(TextureCache::getInstance()->addDecodedImage("later.png", std::move(pixels)), waiting);
    EXPECT_EQ(hex(waiting->getImage().pixel(0, 0)), hex(BLUE)) << "the decoded pixels are what it holds";
    waiting->release();
    EXPECT_EQ(missingAssetCount(), 0);
}
