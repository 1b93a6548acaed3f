// Parallel decoding of a screen's pictures; also run under ThreadSanitizer.
#include <gtest/gtest.h>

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
