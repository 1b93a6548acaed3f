#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "engine/Texture2D.h"
#include "engine/TextureDeferral.h"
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
             TextureDeferral deferral;
             return deferral.collect([&] { return c->addImage("pics/a.png"); });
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
// root is taken back, nor given while the cache still holds it.
TEST_F(TextureTest, PictureOfAnotherRootIsNotTakenBack) {
    writePicture("pics/a.png", solid(2, 2, GREEN));
    writePicture("pics/b.png", solid(2, 2, GREEN));
    Sprite* shown = Sprite::create("pics/a.png");
    shown->retain();
    AutoreleasePool::getInstance()->clear();
    Director::getInstance()->purgeCachedData();
    ASSERT_NE(TextureCache::getInstance()->addImage("pics/b.png"), nullptr);
    const std::string oldRoot = FileUtils::getInstance()->getAssetRoot();
    const std::string otherRoot = path("other");
    writePicture("other/pics/a.png", solid(2, 2, BLUE));
    writePicture("other/pics/b.png", solid(2, 2, BLUE));
    FileUtils::getInstance()->setAssetRoot(otherRoot);
    for (const char* name : {"pics/a.png", "pics/b.png"}) {
        Texture2D* other = TextureCache::getInstance()->addImage(name);
        ASSERT_NE(other, nullptr) << name;
        EXPECT_NE(other, shown->getTexture()) << name;
        EXPECT_EQ(hex(other->getImage().pixel(0, 0)), hex(BLUE)) << name;
    }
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
// pixels when something still holds the picture at decode, or at once when asked
// for; the holder keeps them through a purge, and drops undecoded those nothing took.
TEST_F(TextureTest, DeferredPicturesAreMeasuredNowAndDecodedOnlyWhenHeldOrAskedFor) {
    writePicture("held.png", solid(5, 7, GREEN));
    writePicture("asked.png", solid(3, 3, RED));
    writePicture("untaken.png", solid(2, 2, BLUE));
    TextureCache* cache = TextureCache::getInstance();
    RecordingRenderer recorder;
    TextureDeferral deferral;
    Texture2D* held = deferral.collect([&] {
        cache->preloadImages({"asked.png", "untaken.png"});
        return cache->addImage("held.png");
    });
    Texture2D* asked = cache->textureForKey("asked.png");
    Texture2D* untaken = cache->textureForKey("untaken.png");
    ASSERT_TRUE(held && asked && untaken);
    EXPECT_EQ(deferral.heldCount(), 3u);
    EXPECT_EQ(held->getContentSize(), Size(5, 7));
    EXPECT_EQ(held->getPixelState(), PixelState::Deferred);
    EXPECT_EQ(untaken->getPixelState(), PixelState::Deferred);
    // Deferral ends with the collection: the next picture asked for is decoded at once.
    writePicture("later.png", solid(1, 1, WHITE));
    EXPECT_EQ(cache->addImage("later.png")->getPixelState(), PixelState::Resident);
    held->retain();
    asked->retain();

    EXPECT_EQ(hex(asked->getImage().pixel(2, 2)), hex(RED));  // decoded when asked for
    EXPECT_EQ(asked->getPixelState(), PixelState::Resident);
    EXPECT_TRUE(asked->isOpaque());
    // The outgoing screen's exit purges the cache before the new screen's pictures are decoded.
    Director::getInstance()->purgeCachedData();
    AutoreleasePool::getInstance()->clear();
    EXPECT_EQ(cache->count(), 0u);
    EXPECT_EQ(held->getPixelState(), PixelState::Deferred);
    auto gone = [&](Texture2D* texture) {
        const std::vector<Texture2D*>& forgotten = recorder.forgottenTextures();
        return std::find(forgotten.begin(), forgotten.end(), texture) != forgotten.end();
    };
    EXPECT_FALSE(gone(untaken)) << "the holder keeps what it deferred through the purge";
    EXPECT_EQ(untaken->getPixelState(), PixelState::Deferred);
    deferral.decode();
    EXPECT_EQ(deferral.heldCount(), 0u);
    EXPECT_EQ(held->getPixelState(), PixelState::Resident);
    EXPECT_EQ(hex(held->getImage().pixel(4, 6)), hex(GREEN));
    EXPECT_TRUE(gone(untaken)) << "dropped undecoded";
    EXPECT_EQ(missingAssetCount(), 0);
    // Still shown, the held picture is taken back, not measured or decoded again.
    EXPECT_EQ(cache->addImage("held.png"), held);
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
    TextureDeferral deferral;
    Texture2D* broken = deferral.collect([&] {
        EXPECT_EQ(cache->addImage("missing.png"), nullptr);
        EXPECT_EQ(cache->addImage("text.png"), nullptr);
        return cache->addImage("broken.png");
    });
    EXPECT_EQ(missingAssetCount(), 2);
    ASSERT_NE(broken, nullptr);
    broken->retain();
    EXPECT_EQ(broken->getContentSize(), Size(8, 6));
    deferral.decode();
    EXPECT_EQ(broken->getPixelState(), PixelState::Failed);
    EXPECT_EQ(missingAssetCount(), 3);
    EXPECT_EQ(logged("broken.png could not be decoded"), 1);
    EXPECT_EQ(broken->getImage().width(), 8);
    EXPECT_EQ(hex(broken->getImage().pixel(3, 3)), hex(CLEAR));
    EXPECT_FALSE(broken->isRegionOpaque(Rect(0, 0, 8, 6)));
    EXPECT_FALSE(broken->isOpaque());
    EXPECT_EQ(missingAssetCount(), 3);
    broken->release();
}

// Every way a picture from a file moves: measured, decoded, handed to a device
// (which lets go of the pixels but not of the opacity answers), read again.
TEST_F(TextureTest, AFilePictureGoesDeferredResidentReleasedAndResidentAgain) {
    Image picture(70, 4);  // wider than one mask word, opaque on top, see-through below
    picture.fillRect(0, 0, 70, 2, RED);
    picture.fillRect(0, 2, 70, 2, 0x0000FF80);
    writePicture("cycle.png", picture);
    TextureDeferral deferral;
    Texture2D* texture = deferral.collect([] { return TextureCache::getInstance()->addImage("cycle.png"); });
    ASSERT_NE(texture, nullptr);
    texture->retain();
    EXPECT_EQ(texture->getPixelState(), PixelState::Deferred);
    EXPECT_EQ(texture->getFile(), path("cycle.png"));
    deferral.decode();
    ASSERT_EQ(texture->getPixelState(), PixelState::Resident);

    // A device that refuses the copy leaves the pixels where they are.
    EXPECT_FALSE(texture->uploadTo([](const Image&) { return false; }));
    EXPECT_EQ(texture->getPixelState(), PixelState::Resident);
    Image device;
    EXPECT_TRUE(texture->uploadTo([&](const Image& pixels) {
        device = pixels;
        return true;
    }));
    EXPECT_EQ(texture->getPixelState(), PixelState::Released);
    EXPECT_EQ(hex(device.pixel(69, 3)), hex(0x0000FF80));
    EXPECT_TRUE(texture->isRegionOpaque(Rect(0, 0, 70, 2)));
    EXPECT_FALSE(texture->isRegionOpaque(Rect(66, 1, 4, 2)));
    EXPECT_FALSE(texture->isOpaque());
    EXPECT_EQ(texture->getPixelState(), PixelState::Released) << "opacity is answered without the file";

    const Image& again = texture->getImage();
    EXPECT_EQ(texture->getPixelState(), PixelState::Resident);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 70; ++x) ASSERT_EQ(hex(again.pixel(x, y)), hex(picture.pixel(x, y))) << x << "," << y;
    EXPECT_TRUE(texture->uploadTo([](const Image&) { return true; }));
    EXPECT_EQ(texture->getPixelState(), PixelState::Released);

    // Once its file is gone it fails, reported once, and draws nothing.
    ASSERT_EQ(std::remove(path("cycle.png").c_str()), 0);
    EXPECT_EQ(hex(texture->getImage().pixel(0, 0)), hex(CLEAR));
    EXPECT_EQ(texture->getPixelState(), PixelState::Failed);
    EXPECT_FALSE(texture->isRegionOpaque(Rect(0, 0, 70, 2)));
    EXPECT_EQ(texture->getImage().width(), 70);
    EXPECT_EQ(logged("cycle.png could not be read again"), 1);
    EXPECT_EQ(missingAssetCount(), 1);

    // A picture made in memory has no file to read again: it stays Resident.
    Texture2D* label = Texture2D::createWithImage(solid(2, 2, RED), "label");
    EXPECT_TRUE(label->uploadTo([](const Image&) { return true; }));
    EXPECT_EQ(label->getPixelState(), PixelState::Resident);
    EXPECT_EQ(hex(label->getImage().pixel(1, 1)), hex(RED));
    texture->release();
}

// The pictures the incoming scene asks for are decoded on workers while the outgoing
// scene fades out, and are all in memory by the middle of the fade, when the outgoing
// scene goes; a fade that never gets that far still ends the deferral.
TEST_F(TextureTest, AFadeHasTheNewScenesPicturesInMemoryOnceTheOldSceneHasLeft) {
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
    const char* picture = "new.png";
    auto build = [&] {
        Scene* scene = Scene::create();
        Sprite* sprite = Sprite::create(picture);
        scene->addChild(sprite);
        newPicture = sprite->getTexture();
        return scene;
    };
    director->replaceScene(TransitionFade::createWith(0.6f, build));
    ASSERT_NE(newPicture, nullptr);
    EXPECT_EQ(newPicture->getPixelState(), PixelState::Deferred);
    for (int frame = 0; frame < 17; ++frame) director->mainLoop(1.0f / 60);
    // Before the middle the picture may or may not have joined its texture: that
    // depends on when the workers got a core.
    const PixelState beforeTheMiddle = newPicture->getPixelState();
    EXPECT_TRUE(beforeTheMiddle == PixelState::Deferred || beforeTheMiddle == PixelState::Resident);
    EXPECT_FALSE(oldGone);
    newPicture->retain();
    director->mainLoop(1.0f / 60);
    EXPECT_TRUE(oldGone);
    EXPECT_EQ(newPicture->getPixelState(), PixelState::Resident);
    newPicture->release();

    // Cut short, the fade still decodes what the new scene holds.
    writePicture("newer.png", solid(4, 4, GREEN));
    picture = "newer.png";
    director->replaceScene(TransitionFade::createWith(0.6f, build));
    Texture2D* cutShort = newPicture;
    ASSERT_EQ(cutShort->getPixelState(), PixelState::Deferred);
    cutShort->retain();
    director->reset();
    EXPECT_EQ(cutShort->getPixelState(), PixelState::Resident);
    cutShort->release();
    // No scene, no fade: nothing stays deferred.
    writePicture("after.png", solid(1, 1, WHITE));
    EXPECT_EQ(TransitionFade::createWith(0.6f, [] { return static_cast<Scene*>(nullptr); }), nullptr);
    EXPECT_EQ(TextureCache::getInstance()->addImage("after.png")->getPixelState(), PixelState::Resident);
    EXPECT_EQ(missingAssetCount(), 0);
}
