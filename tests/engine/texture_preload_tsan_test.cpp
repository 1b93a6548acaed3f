// Parallel decoding of a screen's pictures; also run under ThreadSanitizer.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Node.h"
#include "engine/Texture2D.h"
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
