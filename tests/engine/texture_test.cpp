#include <gtest/gtest.h>

#include <algorithm>

#include "engine/Sprite.h"
#include "engine/Texture2D.h"
#include "engine/render/RecordingRenderer.h"
#include "tests/engine/PictureFixture.h"

using namespace engine;
using namespace testpics;

namespace {

class TextureTest : public PictureFixture {};

std::vector<char> readBytes(const std::string& path) {
    std::vector<char> bytes;
    FileUtils::readAbsolute(path, bytes);
    return bytes;
}

}  // namespace

TEST_F(TextureTest, PngKeepsEveryPixelThroughSaveAndLoad) {
    Image image(3, 2);
    image.setPixel(0, 0, RED);
    image.setPixel(1, 0, 0x11223344);
    image.setPixel(2, 1, BLUE);
    writePicture("a.png", image);

    Image fromFile;
    ASSERT_TRUE(fromFile.loadFromFile(path("a.png")));
    std::vector<char> bytes = readBytes(path("a.png"));
    Image fromMemory;
    ASSERT_TRUE(fromMemory.loadFromMemory(bytes.data(), bytes.size()));
    for (const Image* loaded : {&fromFile, &fromMemory}) {
        ASSERT_EQ(loaded->width(), 3);
        ASSERT_EQ(loaded->height(), 2);
        for (int y = 0; y < 2; ++y)
            for (int x = 0; x < 3; ++x) EXPECT_EQ(hex(loaded->pixel(x, y)), hex(image.pixel(x, y))) << x << "," << y;
    }
}

TEST_F(TextureTest, OpaqueOnlyWhenNoPixelIsTransparent) {
    Image image = solid(4, 4, RED);
    EXPECT_TRUE(Texture2D::createWithImage(image)->isOpaque());
    image.setPixel(3, 3, 0xFF0000FE);
    EXPECT_FALSE(Texture2D::createWithImage(image)->isOpaque());
    EXPECT_EQ(Texture2D::createWithImage(Image()), nullptr);
}

TEST_F(TextureTest, CacheGivesOneTexturePerPathAndPurgeEmptiesIt) {
    writePicture("pics/a.png", solid(5, 7, GREEN));
    Texture2D* first = TextureCache::getInstance()->addImage("pics/a.png");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->getPixelsWide(), 5);
    EXPECT_EQ(first->getPixelsHigh(), 7);
    EXPECT_EQ(first->getKey(), "pics/a.png");
    EXPECT_EQ(TextureCache::getInstance()->addImage("pics/a.png"), first);
    EXPECT_EQ(TextureCache::getInstance()->textureForKey("pics/a.png"), first);

    // A sprite keeps its texture alive across the purge.
    Sprite* sprite = Sprite::create("pics/a.png");
    sprite->retain();
    AutoreleasePool::getInstance()->clear();
    Director::getInstance()->purgeCachedData();
    EXPECT_EQ(TextureCache::getInstance()->count(), 0u);
    EXPECT_EQ(sprite->getTexture()->getPixelsWide(), 5);
    sprite->release();
}

TEST_F(TextureTest, RemoveUnusedKeepsTexturesInUse) {
    writePicture("a.png", solid(2, 2, RED));
    writePicture("b.png", solid(2, 2, BLUE));
    Sprite* user = Sprite::create("a.png");
    user->retain();
    TextureCache::getInstance()->addImage("b.png");
    AutoreleasePool::getInstance()->clear();
    TextureCache::getInstance()->removeUnusedTextures();
    EXPECT_NE(TextureCache::getInstance()->textureForKey("a.png"), nullptr);
    EXPECT_EQ(TextureCache::getInstance()->textureForKey("b.png"), nullptr);
    user->release();
}

TEST_F(TextureTest, BadPicturesAreReportedOnceAndGiveNull) {
    writePicture("good.png", solid(8, 8, RED));
    std::vector<char> png = readBytes(path("good.png"));
    writeText("empty.png", "");
    writeText("text.png", "this is not a picture");
    writeText("truncated.png", std::string(png.begin(), png.begin() + long(png.size() / 2)));
    writeText("header_only.png", std::string(png.begin(), png.begin() + 8));
    struct Case {
        const char* path;
    } cases[] = {{"missing.png"}, {"empty.png"}, {"text.png"}, {"truncated.png"}, {"header_only.png"},
                 {"../outside.png"}, {"/etc/passwd"}, {""}};
    int expectedMissing = 0;
    for (const auto& c : cases) {
        EXPECT_EQ(TextureCache::getInstance()->addImage(c.path), nullptr) << c.path;
        EXPECT_EQ(TextureCache::getInstance()->addImage(c.path), nullptr) << c.path;
        EXPECT_EQ(missingAssetCount(), ++expectedMissing) << c.path;
        const std::vector<std::string> lines = logLines();
        EXPECT_EQ(std::count(lines.begin(), lines.end(), std::string("missing asset: image ") + c.path), 1) << c.path;
    }
    EXPECT_EQ(TextureCache::getInstance()->count(), 0u);
}

TEST_F(TextureTest, LoadFromMemoryRefusesNothingAndGarbage) {
    Image image;
    EXPECT_FALSE(image.loadFromMemory(nullptr, 10));
    const char garbage[] = "\x89PNG\r\n\x1a\n garbage";
    EXPECT_FALSE(image.loadFromMemory(garbage, sizeof garbage));
    EXPECT_TRUE(image.empty());
}

TEST_F(TextureTest, FailedSaveIsLoggedAndLeavesNoFile) {
    EXPECT_FALSE(solid(2, 2, RED).savePNG(path("no/such/dir/a.png")));
    EXPECT_FALSE(Image().savePNG(path("empty.png")));
    EXPECT_GE(logged("Image: "), 2);
    EXPECT_FALSE(FileUtils::getInstance()->isFileExist("empty.png"));
}

TEST_F(TextureTest, SaveReplacesAnExistingPicture) {
    writePicture("a.png", solid(2, 2, RED));
    writePicture("a.png", solid(3, 1, BLUE));
    Image loaded;
    ASSERT_TRUE(loaded.loadFromFile(path("a.png")));
    EXPECT_EQ(loaded.width(), 3);
    EXPECT_EQ(hex(loaded.pixel(0, 0)), hex(BLUE));
    EXPECT_FALSE(FileUtils::getInstance()->isFileExist("a.png.tmp"));
}

TEST_F(TextureTest, BackendsHearWhenATextureChangesOrGoesAway) {
    RecordingRenderer recorder;
    Texture2D* texture = Texture2D::createWithImage(solid(2, 2, RED), "t");
    texture->retain();
    texture->setImage(solid(2, 2, BLUE));
    ASSERT_EQ(recorder.forgottenTextures().size(), 1u);
    EXPECT_EQ(hex(texture->getImage().pixel(0, 0)), hex(BLUE));
    AutoreleasePool::getInstance()->clear();
    texture->release();
    ASSERT_EQ(recorder.forgottenTextures().size(), 2u);
    EXPECT_EQ(recorder.forgottenTextures()[1], texture);
}
