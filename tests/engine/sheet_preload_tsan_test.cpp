// The card's dance decoded on a worker while play goes on; also run under ThreadSanitizer.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <thread>

#include "engine/SheetPreload.h"
#include "engine/Node.h"
#include "engine/SpriteFrame.h"
#include "engine/Texture2D.h"
#include "tests/engine/PictureFixture.h"

using namespace engine;
using namespace testpics;

namespace {

// One 4x4 frame "dance.png" over the whole of `picture`.
std::string oneFrameSheet(const std::string& picture) {
    return "<plist version=\"1.0\"><dict><key>frames</key><dict><key>dance.png</key><dict><key>frame</key>"
           "<string>{{0,0},{4,4}}</string><key>offset</key><string>{0,0}</string><key>sourceSize</key>"
           "<string>{4,4}</string></dict></dict><key>metadata</key><dict><key>format</key><integer>2</integer>"
           "<key>textureFileName</key><string>" +
           picture + "</string></dict></dict></plist>";
}

class SheetPreloadTest : public PictureFixture {
protected:
    void SetUp() override {
        PictureFixture::SetUp();
        writePicture("dance/card.png", solid(4, 4, RED));
        writeText("dance/card.plist", oneFrameSheet("card.png"));
        writePicture("fever/bar.png", solid(8, 2, GREEN));
    }
    // Far longer than the worker needs for a few tiny pictures.
    static void letTheWorkerFinish() { std::this_thread::sleep_for(std::chrono::milliseconds(300)); }
};

}  // namespace

// As the fever start does: decoding begins before a purge, the caches get the
// results after it, and the pictures are not read again from disk.
TEST_F(SheetPreloadTest, DecodedAheadTheSheetAndPicturesJoinTheCachesAfterAPurge) {
    SheetPreload preload({"dance/card.plist"}, {"fever/bar.png"});
    letTheWorkerFinish();
    ASSERT_EQ(std::remove(path("dance/card.png").c_str()), 0);
    ASSERT_EQ(std::remove(path("fever/bar.png").c_str()), 0);
    Director::getInstance()->purgeCachedData();

    preload.addToCaches();
    SpriteFrame* frame = SpriteFrameCache::getInstance()->spriteFrameByName("dance.png");
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->getTexture()->getPixelsWide(), 4);
    ASSERT_NE(TextureCache::getInstance()->textureForKey("fever/bar.png"), nullptr);
    EXPECT_EQ(TextureCache::getInstance()->addImage("fever/bar.png")->getPixelsWide(), 8);
    EXPECT_EQ(missingAssetCount(), 0) << missingAssetNames();
}

// Whatever the worker could not read is loaded the ordinary way: reported once, no crash.
TEST_F(SheetPreloadTest, AMissingSheetOrPictureIsReportedAsMissingWhenAdded) {
    writeText("dance/broken.plist", oneFrameSheet("absent.png"));
    SheetPreload preload({"dance/nowhere.plist", "dance/broken.plist"}, {"fever/none.png", "fever/bar.png"});
    preload.addToCaches();
    EXPECT_NE(TextureCache::getInstance()->textureForKey("fever/bar.png"), nullptr);
    EXPECT_GE(missingAssetCount(), 2);
    const std::string missing = missingAssetNames();
    EXPECT_NE(missing.find("dance/nowhere.plist"), std::string::npos) << missing;
    EXPECT_NE(missing.find("absent.png"), std::string::npos) << missing;
    EXPECT_EQ(TextureCache::getInstance()->textureForKey("fever/none.png"), nullptr);
}

// A mission that fails drops its preload: the worker is waited for, the caches untouched.
TEST_F(SheetPreloadTest, DroppedUnusedItLeavesTheCachesAlone) {
    { SheetPreload preload({"dance/card.plist"}, {"fever/bar.png"}); }
    EXPECT_EQ(TextureCache::getInstance()->count(), 0u);
    EXPECT_EQ(SpriteFrameCache::getInstance()->count(), 0u);
    EXPECT_EQ(missingAssetCount(), 0) << missingAssetNames();
}
