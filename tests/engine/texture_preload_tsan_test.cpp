// Parallel decoding of a screen's pictures; also run under ThreadSanitizer.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "engine/Node.h"
#include "engine/Texture2D.h"
#include "engine/TextureDeferral.h"
#include "tests/engine/PictureFixture.h"

using namespace engine;
using testpics::PictureFixture;

namespace {
class TexturePreloadTest : public PictureFixture {};
}  // namespace

TEST_F(TexturePreloadTest, PreloadedPicturesAreCachedOnceAndMissingOnesReported) {
    std::vector<std::string> paths;
    for (int i = 0; i < 9; ++i) {
        std::string name = "pics/p" + std::to_string(i) + ".png";
        writePicture(name, solid(40 + i, 30, i % 2 ? testpics::RED : testpics::BLUE));
        paths.push_back(name);
    }
    paths.push_back("pics/p3.png");       // asked twice
    paths.push_back("pics/missing.png");  // not there

    TextureCache* cache = TextureCache::getInstance();
    cache->preloadImages(paths);
    EXPECT_EQ(cache->count(), 9u);
    for (int i = 0; i < 9; ++i) {
        Texture2D* texture = cache->textureForKey(paths[static_cast<size_t>(i)]);
        ASSERT_NE(texture, nullptr) << i;
        EXPECT_EQ(texture->getPixelsWide(), 40 + i);
        EXPECT_EQ(texture->getImage().pixel(0, 0), i % 2 ? testpics::RED : testpics::BLUE);
        EXPECT_EQ(cache->addImage(paths[static_cast<size_t>(i)]), texture);  // no second decode
    }
    EXPECT_EQ(missingAssetCount(), 1);
    EXPECT_NE(missingAssetNames().find("pics/missing.png"), std::string::npos);
}

// A fade's held-back pictures are decoded together on a few threads at the deferral's decode.
TEST_F(TexturePreloadTest, DeferredPicturesAreDecodedTogetherIntoTheirOwnTextures) {
    std::vector<std::string> paths;
    for (int i = 0; i < 9; ++i) {
        std::string name = "pics/d" + std::to_string(i) + ".png";
        writePicture(name, solid(20 + i, 10, i % 2 ? testpics::RED : testpics::GREEN));
        paths.push_back(name);
    }
    TextureCache* cache = TextureCache::getInstance();
    TextureDeferral deferral;
    std::vector<RefPtr<Texture2D>> shown;
    deferral.collect([&] {
        for (const std::string& path : paths) shown.emplace_back(cache->addImage(path));
    });
    for (size_t i = 0; i < shown.size(); ++i) ASSERT_EQ(shown[i]->getPixelState(), PixelState::Deferred) << i;
    deferral.decode();
    for (size_t i = 0; i < shown.size(); ++i) {
        ASSERT_EQ(shown[i]->getPixelState(), PixelState::Resident) << i;
        EXPECT_EQ(shown[i]->getPixelsWide(), 20 + int(i));
        EXPECT_EQ(shown[i]->getImage().pixel(3, 3), i % 2 ? testpics::RED : testpics::GREEN) << i;
    }
    EXPECT_EQ(missingAssetCount(), 0);
}

// Decoded ahead on a worker while the main thread goes on with its scenes: no
// texture changes until decode(), which gives the pixels to those still used,
// leaves one decoded on the spot meanwhile as it is, drops the rest, and reports
// a broken file once, as a decode at that moment would.
TEST_F(TexturePreloadTest, PicturesDecodedAheadJoinOnlyTheTexturesStillUsedAtDecode) {
    std::vector<std::string> paths;
    for (int i = 0; i < 12; ++i) {
        std::string name = "pics/a" + std::to_string(i) + ".png";
        writePicture(name, solid(30 + i, 12, i % 3 ? testpics::BLUE : testpics::RED));
        paths.push_back(name);
    }
    std::ifstream whole(path(paths[0]), std::ios::binary);
    std::string head(40, '\0');
    whole.read(&head[0], 40);
    writeText("pics/broken.png", head);  // a header, then nothing
    paths.push_back("pics/broken.png");

    TextureCache* cache = TextureCache::getInstance();
    TextureDeferral deferral;
    std::vector<RefPtr<Texture2D>> shown;
    std::vector<int> shownPicture;
    deferral.collect([&] {
        for (size_t i = 0; i < paths.size(); ++i) {
            Texture2D* texture = cache->addImage(paths[i]);
            if (i % 4 == 1) continue;  // built and let go again before the middle
            shown.emplace_back(texture);
            shownPicture.push_back(int(i));
        }
    });
    ASSERT_EQ(shown.size(), 10u);
    deferral.decodeAhead();
    // Meanwhile: the old screen's exit purges the caches, and one picture is drawn early.
    Director::getInstance()->purgeCachedData();
    AutoreleasePool::getInstance()->clear();
    EXPECT_EQ(shown[1]->getImage().pixel(1, 1), testpics::BLUE);
    for (size_t i = 0; i < shown.size(); ++i)
        if (i != 1) {
            ASSERT_EQ(shown[i]->getPixelState(), PixelState::Deferred) << i;
        }
    EXPECT_EQ(missingAssetCount(), 0);

    deferral.decode();
    EXPECT_EQ(deferral.heldCount(), 0u);
    for (size_t i = 0; i + 1 < shown.size(); ++i) {
        ASSERT_EQ(shown[i]->getPixelState(), PixelState::Resident) << i;
        const int picture = shownPicture[i];
        EXPECT_EQ(shown[i]->getPixelsWide(), 30 + picture) << i;
        EXPECT_EQ(shown[i]->getImage().pixel(5, 5), picture % 3 ? testpics::BLUE : testpics::RED) << i;
    }
    EXPECT_EQ(shown.back()->getPixelState(), PixelState::Failed);
    EXPECT_EQ(missingAssetCount(), 1);
    EXPECT_EQ(logged("broken.png could not be decoded"), 1);
    EXPECT_EQ(cache->count(), 0u) << "what nothing held was dropped, not cached";
}

// The main thread takes what the workers have finished, frame after frame, while
// they go on; each picture joins its texture once, whole, and the middle hands
// over only the rest (a broken one fails there or here, once).
TEST_F(TexturePreloadTest, PicturesTakenWhileTheWorkersRunJoinTheirTexturesOnce) {
    std::vector<std::string> paths;
    for (int i = 0; i < 16; ++i) {
        std::string name = "pics/b" + std::to_string(i) + ".png";
        writePicture(name, solid(64 + i, 48, i % 2 ? testpics::GREEN : testpics::RED));
        paths.push_back(name);
    }
    TextureCache* cache = TextureCache::getInstance();
    TextureDeferral deferral;
    std::vector<RefPtr<Texture2D>> shown;
    deferral.collect([&] {
        for (const std::string& p : paths) shown.emplace_back(cache->addImage(p));
    });
    deferral.decodeAhead();
    size_t taken = 0;
    for (int frame = 0; frame < 200 && taken < shown.size(); ++frame) {
        for (Texture2D* texture : deferral.handOverDecoded()) {
            ASSERT_EQ(texture->getPixelState(), PixelState::Resident);
            ++taken;
        }
    }
    deferral.decode();
    EXPECT_LE(taken, shown.size());
    for (size_t i = 0; i < shown.size(); ++i) {
        ASSERT_EQ(shown[i]->getPixelState(), PixelState::Resident) << i;
        EXPECT_EQ(shown[i]->getImage().pixel(3, 3), i % 2 ? testpics::GREEN : testpics::RED) << i;
    }
    EXPECT_EQ(missingAssetCount(), 0);
    EXPECT_TRUE(deferral.handOverDecoded().empty()) << "nothing left after the middle";
}
