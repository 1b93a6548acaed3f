#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "engine/DeviceCopyAhead.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "engine/Texture2D.h"
#include "engine/TextureDeferral.h"
#include "engine/TransitionFade.h"
#include "engine/render/RecordingRenderer.h"
#include "engine/render/SdlOffscreenRenderer.h"
#include "tests/engine/PictureFixture.h"

using namespace engine;
using namespace testpics;

namespace {

constexpr float kDt = 1.0f / 60;

// Makes its "device copy" the way a real backend does: reads the pixels once,
// after which a file picture lets go of them.
struct CopyingRenderer : RecordingRenderer {
    std::vector<Texture2D*> prepared;
    bool prepareTexture(Texture2D* texture) override {
        prepared.push_back(texture);
        return texture->uploadTo([](const Image&) { return true; });
    }
};

class DeviceCopyAheadTest : public PictureFixture {
protected:
    Texture2D* held(const char* name, uint32_t colour) {
        writePicture(name, solid(4, 4, colour));
        Texture2D* texture = TextureCache::getInstance()->addImage(name);
        if (texture) texture->retain();  // as a sprite showing it would
        return texture;
    }

    // A scene of one sprite of the picture, at the canvas's bottom left corner.
    static Scene* sceneOf(const char* picture) {
        Scene* scene = Scene::create();
        Sprite* sprite = Sprite::create(picture);
        sprite->setAnchorPoint(Vec2(0, 0));
        sprite->setPosition(Vec2(0, 0));
        scene->addChild(sprite);
        return scene;
    }
};

}  // namespace

// In queue order, one past the budget at most; a picture only the queue still
// holds, or one whose pixels are not in memory, is dropped without a copy: the
// queue never decodes on the main thread.
TEST_F(DeviceCopyAheadTest, CopiesInOrderOnTheBudgetAndDropsWhatNothingElseHoldsOrWouldNeedDecoding) {
    CopyingRenderer renderer;
    Texture2D* first = held("first.png", RED);
    Texture2D* second = held("second.png", GREEN);
    Texture2D* unheld = held("unheld.png", BLUE);
    TextureDeferral deferral;
    writePicture("later.png", solid(4, 4, WHITE));
    Texture2D* deferred = deferral.collect([] { return TextureCache::getInstance()->addImage("later.png"); });
    ASSERT_TRUE(first && second && unheld && deferred);
    deferred->retain();
    ASSERT_EQ(deferred->getPixelState(), PixelState::Deferred);

    DeviceCopyAhead queue;
    for (Texture2D* texture : {first, unheld, deferred, second}) queue.add(texture);
    Director::getInstance()->purgeCachedData();  // the cache lets go of its own holds
    AutoreleasePool::getInstance()->clear();
    unheld->release();                           // and nothing shows this one any more

    EXPECT_EQ(queue.run(&renderer, 0), 1) << "a budget of nothing still makes one";
    EXPECT_EQ(renderer.prepared, std::vector<Texture2D*>({first}));
    EXPECT_EQ(first->getPixelState(), PixelState::Released);
    EXPECT_EQ(queue.run(&renderer, 1000), 1);
    EXPECT_EQ(renderer.prepared, std::vector<Texture2D*>({first, second}));
    EXPECT_EQ(deferred->getPixelState(), PixelState::Deferred) << "not decoded for a copy";
    EXPECT_EQ(queue.size(), 0u);
    EXPECT_EQ(queue.run(&renderer, 1000), 0);
    EXPECT_EQ(queue.run(nullptr, 1000), 0);

    // Held pictures are given back when the queue is cleared.
    queue.add(second);
    EXPECT_EQ(second->getReferenceCount(), 2u);
    queue.clear();
    EXPECT_EQ(second->getReferenceCount(), 1u);
    for (Texture2D* texture : {first, second, deferred}) texture->release();
    deferral.decode();
}

// The off-screen backend's copy made ahead is the one the draw uses: same pixels
// as a copy made at the draw, none made twice, none made for a picture whose
// pixels would have to be decoded first.
TEST_F(DeviceCopyAheadTest, ACopyMadeAheadDrawsAsOneMadeAtTheDraw) {
    Image halves(8, 8);
    halves.fillRect(0, 0, 4, 8, RED);
    halves.fillRect(4, 0, 4, 8, 0x0000FF80);
    writePicture("halves.png", halves);
    auto draw = [&](bool ahead) {
        SdlOffscreenRenderer renderer;
        Sprite* sprite = Sprite::create("halves.png");
        sprite->retain();
        sprite->setPosition(Vec2(8, 8));
        renderNode(renderer, sprite, Size(16, 16));  // the renderer's target exists from its first frame
        Image frame;
        Director::getInstance()->purgeCachedData();
        AutoreleasePool::getInstance()->clear();
        Texture2D* texture = sprite->getTexture();
        texture->letGo();
        if (ahead) {
            EXPECT_FALSE(renderer.prepareTexture(texture)) << "Deferred: nothing to copy without a decode";
            EXPECT_EQ(texture->getPixelState(), PixelState::Deferred);
            texture->getImage();
            EXPECT_TRUE(renderer.prepareTexture(texture));
            EXPECT_EQ(texture->getPixelState(), PixelState::Released);
            EXPECT_FALSE(renderer.prepareTexture(texture)) << "already made";
        }
        renderNode(renderer, sprite, Size(16, 16));
        EXPECT_TRUE(renderer.readFrame(frame));
        sprite->release();
        return frame;
    };
    Image atDraw = draw(false);
    Image ahead = draw(true);
    ASSERT_EQ(atDraw.width(), ahead.width());
    for (int y = 0; y < atDraw.height(); ++y)
        for (int x = 0; x < atDraw.width(); ++x) ASSERT_EQ(hex(ahead.pixel(x, y)), hex(atDraw.pixel(x, y))) << x << "," << y;
}

// During a fade's first half the incoming scene's pictures join their textures as
// the workers finish them and get their device copies between frames; in the
// middle they are not handed over a second time, and the incoming scene draws them.
TEST_F(DeviceCopyAheadTest, AFadesIncomingPicturesArriveBeforeTheMiddleAndOnlyOnce) {
    writePicture("out.png", solid(8, 8, RED));
    writePicture("in.png", solid(8, 8, GREEN));
    writePicture("in-unused.png", solid(8, 8, BLUE));
    SdlOffscreenRenderer renderer;
    Director* director = Director::getInstance();
    director->setRenderer(&renderer);
    director->runWithScene(sceneOf("out.png"));
    director->mainLoop(kDt);

    Texture2D* unused = nullptr;
    TransitionFade* fade = TransitionFade::createWith(0.6f, [&] {
        unused = TextureCache::getInstance()->addImage("in-unused.png");
        return sceneOf("in.png");
    });
    ASSERT_NE(fade, nullptr);
    director->replaceScene(fade);
    Texture2D* in = TextureCache::getInstance()->textureForKey("in.png");
    ASSERT_TRUE(in && unused);
    in->retain();
    EXPECT_EQ(in->getPixelState(), PixelState::Deferred);
    // Frames with time for the workers between them, up to the last one before the middle.
    for (int frame = 0; frame < 16 && in->getPixelState() != PixelState::Released; ++frame) {
        std::this_thread::sleep_for(std::chrono::milliseconds(15));
        director->mainLoop(kDt);
    }
    ASSERT_FALSE(fade->isShowingInScene());
    EXPECT_EQ(in->getPixelState(), PixelState::Released) << "decoded and on the device before the middle";

    // Trimmed back to its file before the middle: the middle must not hand it an emptied picture.
    in->letGo();
    for (int frame = 0; frame < 40 && director->getRunningScene() == fade; ++frame) director->mainLoop(kDt);
    ASSERT_NE(director->getRunningScene(), fade);
    EXPECT_NE(in->getPixelState(), PixelState::Failed);
    Image shown;
    ASSERT_TRUE(renderer.readFrame(shown));
    EXPECT_EQ(hex(shown.pixel(2, shown.height() - 3)), hex(GREEN));
    EXPECT_EQ(missingAssetCount(), 0);
    in->release();
    director->reset();
    director->setRenderer(nullptr);
}
