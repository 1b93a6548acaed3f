#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "engine/Texture2D.h"
#include "engine/TransitionFade.h"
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

// A picture asked for after a purge while a sprite still shows it is not
// decoded again: the live texture is taken back, so its pixels are in memory
// once. Once nothing shows it, it is gone and the next ask reads the file.
TEST_F(TextureTest, PictureStillShownAfterAPurgeIsTakenBackNotDecodedAgain) {
    writePicture("pics/a.png", solid(5, 7, GREEN));
    writePicture("pics/b.png", solid(3, 3, RED));
    TextureCache* cache = TextureCache::getInstance();
    Sprite* shown = Sprite::create("pics/a.png");
    shown->retain();
    Texture2D* live = shown->getTexture();
    AutoreleasePool::getInstance()->clear();

    struct Ask {
        const char* how;
        std::function<Texture2D*(TextureCache*)> ask;
    } asks[] = {
        {"addImage", [](TextureCache* c) { return c->addImage("pics/a.png"); }},
        {"preloadImages",
         [](TextureCache* c) {
             c->preloadImages({"pics/a.png"});
             return c->textureForKey("pics/a.png");
         }},
        {"addDecodedImage", [this](TextureCache* c) { return c->addDecodedImage("pics/a.png", solid(5, 7, BLUE)); }},
        {"deferred addImage",
         [](TextureCache* c) {
             c->deferDecoding();
             Texture2D* texture = c->addImage("pics/a.png");
             c->decodeDeferred();
             return texture;
         }},
    };
    for (const Ask& a : asks) {
        Director::getInstance()->purgeCachedData();
        ASSERT_EQ(cache->count(), 0u) << a.how;
        // The file changes under it: a new decode would show blue; the live one stays green.
        writePicture("pics/a.png", solid(5, 7, BLUE));
        EXPECT_EQ(a.ask(cache), live) << a.how;
        EXPECT_EQ(cache->textureForKey("pics/a.png"), live) << a.how;
        EXPECT_EQ(hex(live->getImage().pixel(0, 0)), hex(GREEN)) << a.how;
        writePicture("pics/a.png", solid(5, 7, GREEN));
    }

    // Unused ones are not remembered: b was held by the cache alone.
    Texture2D* b = cache->addImage("pics/b.png");
    ASSERT_NE(b, nullptr);
    Director::getInstance()->purgeCachedData();
    shown->release();
    AutoreleasePool::getInstance()->clear();
    writePicture("pics/a.png", solid(5, 7, BLUE));
    Texture2D* fresh = cache->addImage("pics/a.png");
    ASSERT_NE(fresh, nullptr);
    EXPECT_EQ(hex(fresh->getImage().pixel(0, 0)), hex(BLUE));
    EXPECT_NE(cache->addImage("pics/b.png"), nullptr);
}

// Another asset root has other files under the same names: nothing of the old
// root is taken back.
TEST_F(TextureTest, PictureOfAnotherRootIsNotTakenBack) {
    writePicture("pics/a.png", solid(2, 2, GREEN));
    Sprite* shown = Sprite::create("pics/a.png");
    shown->retain();
    AutoreleasePool::getInstance()->clear();
    Director::getInstance()->purgeCachedData();
    const std::string oldRoot = FileUtils::getInstance()->getAssetRoot();
    const std::string otherRoot = path("other");
    writePicture("other/pics/a.png", solid(2, 2, BLUE));
    FileUtils::getInstance()->setAssetRoot(otherRoot);
    Texture2D* other = TextureCache::getInstance()->addImage("pics/a.png");
    ASSERT_NE(other, nullptr);
    EXPECT_NE(other, shown->getTexture());
    EXPECT_EQ(hex(other->getImage().pixel(0, 0)), hex(BLUE));
    Director::getInstance()->purgeCachedData();
    FileUtils::getInstance()->setAssetRoot(oldRoot);
    shown->release();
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

// While a screen is built beside another that still holds its pictures: sizes now,
// pixels when something still holds the picture at decodeDeferred, or at once when
// asked for; pictures nothing took are dropped undecoded.
TEST_F(TextureTest, DeferredPicturesAreMeasuredNowAndDecodedOnlyWhenHeldOrAskedFor) {
    writePicture("held.png", solid(5, 7, GREEN));
    writePicture("asked.png", solid(3, 3, RED));
    writePicture("untaken.png", solid(2, 2, BLUE));
    TextureCache* cache = TextureCache::getInstance();
    RecordingRenderer recorder;
    cache->deferDecoding();
    Texture2D* held = cache->addImage("held.png");
    cache->preloadImages({"asked.png", "untaken.png"});
    Texture2D* asked = cache->textureForKey("asked.png");
    Texture2D* untaken = cache->textureForKey("untaken.png");
    ASSERT_TRUE(held && asked && untaken);
    EXPECT_EQ(held->getContentSize(), Size(5, 7));
    EXPECT_FALSE(held->isDecoded());
    EXPECT_FALSE(untaken->isDecoded());
    held->retain();
    asked->retain();

    EXPECT_EQ(hex(asked->getImage().pixel(2, 2)), hex(RED));  // decoded when asked for
    EXPECT_TRUE(asked->isOpaque());
    // The outgoing screen's exit purges the cache before the new screen's pictures are decoded.
    Director::getInstance()->purgeCachedData();
    AutoreleasePool::getInstance()->clear();
    EXPECT_FALSE(held->isDecoded());
    cache->decodeDeferred();
    EXPECT_FALSE(cache->isDeferringDecoding());
    EXPECT_TRUE(held->isDecoded());
    EXPECT_EQ(hex(held->getImage().pixel(4, 6)), hex(GREEN));
    EXPECT_NE(std::find(recorder.forgottenTextures().begin(), recorder.forgottenTextures().end(), untaken),
              recorder.forgottenTextures().end());
    EXPECT_EQ(missingAssetCount(), 0);

    // The deferral ended: pictures are decoded as they are asked for again.
    writePicture("later.png", solid(1, 1, WHITE));
    EXPECT_TRUE(cache->addImage("later.png")->isDecoded());
    held->release();
    asked->release();
}

// A header is all a deferred picture is checked by at first: a file that cannot be
// measured still gives null at once; one that breaks after its header is reported
// when decoded and draws nothing, at the size its sprites were laid out for.
TEST_F(TextureTest, DeferredPicturesThatFailAreReportedOnce) {
    writePicture("good.png", solid(8, 6, RED));
    std::vector<char> png = readBytes(path("good.png"));
    writeText("broken.png", std::string(png.begin(), png.begin() + 40));
    writeText("text.png", "this is not a picture");
    TextureCache* cache = TextureCache::getInstance();
    cache->deferDecoding();
    EXPECT_EQ(cache->addImage("missing.png"), nullptr);
    EXPECT_EQ(cache->addImage("text.png"), nullptr);
    EXPECT_EQ(missingAssetCount(), 2);
    Texture2D* broken = cache->addImage("broken.png");
    ASSERT_NE(broken, nullptr);
    broken->retain();
    EXPECT_EQ(broken->getContentSize(), Size(8, 6));
    cache->decodeDeferred();
    EXPECT_EQ(missingAssetCount(), 3);
    EXPECT_EQ(logged("broken.png could not be decoded"), 1);
    EXPECT_EQ(broken->getImage().width(), 8);
    EXPECT_EQ(hex(broken->getImage().pixel(3, 3)), hex(CLEAR));
    EXPECT_FALSE(broken->isRegionOpaque(Rect(0, 0, 8, 6)));
    EXPECT_EQ(missingAssetCount(), 3);
    broken->release();
}

// The outgoing scene goes in the middle of the fade, and only then are the pictures
// the incoming scene asked for decoded; a fade that never gets that far still ends
// the deferral.
TEST_F(TextureTest, AFadeDecodesTheNewScenesPicturesOnlyOnceTheOldSceneHasLeft) {
    writePicture("old.png", solid(4, 4, RED));
    writePicture("new.png", solid(4, 4, BLUE));
    struct OldScene : Scene {
        bool* gone = nullptr;
        ~OldScene() override { *gone = true; }
    };
    bool oldGone = false;
    Director* director = Director::getInstance();
    auto* old = new OldScene();
    old->gone = &oldGone;
    old->init();
    old->autorelease();
    old->addChild(Sprite::create("old.png"));
    director->runWithScene(old);
    Texture2D* newPicture = nullptr;
    auto build = [&] {
        Scene* scene = Scene::create();
        Sprite* sprite = Sprite::create("new.png");
        scene->addChild(sprite);
        newPicture = sprite->getTexture();
        return scene;
    };
    director->replaceScene(TransitionFade::createWith(0.6f, build));
    ASSERT_NE(newPicture, nullptr);
    EXPECT_FALSE(newPicture->isDecoded());
    for (int frame = 0; frame < 17; ++frame) director->mainLoop(1.0f / 60);
    EXPECT_FALSE(newPicture->isDecoded());
    EXPECT_FALSE(oldGone);
    newPicture->retain();
    director->mainLoop(1.0f / 60);
    EXPECT_TRUE(oldGone);
    EXPECT_TRUE(newPicture->isDecoded());
    EXPECT_FALSE(TextureCache::getInstance()->isDeferringDecoding());
    newPicture->release();

    director->replaceScene(TransitionFade::createWith(0.6f, build));
    EXPECT_TRUE(TextureCache::getInstance()->isDeferringDecoding());
    director->reset();
    EXPECT_FALSE(TextureCache::getInstance()->isDeferringDecoding());
    EXPECT_EQ(TransitionFade::createWith(0.6f, [] { return static_cast<Scene*>(nullptr); }), nullptr);
    EXPECT_FALSE(TextureCache::getInstance()->isDeferringDecoding());
    EXPECT_EQ(missingAssetCount(), 0);
}
