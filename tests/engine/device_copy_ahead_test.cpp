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
    int partsLeft = 0;  // calls answered Partly before the next copy is whole
    Prepared prepareTexture(Texture2D* texture, double) override {
        if (partsLeft > 0) {
            --partsLeft;
            return Prepared::Partly;
        }
        prepared.push_back(texture);
        return texture->uploadTo([](const Image&) { return true; }) ? Prepared::Done : Prepared::Not;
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

    // A copy that takes several frames keeps its place at the front until it is whole.
    Texture2D* large = held("large.png", WHITE);
    queue.add(large);
    queue.add(second);
    renderer.partsLeft = 2;
    EXPECT_EQ(queue.run(&renderer, 1000), 0);
    EXPECT_EQ(queue.run(&renderer, 1000), 0);
    EXPECT_EQ(queue.size(), 2u);
    EXPECT_EQ(queue.run(&renderer, 1000), 1) << "whole now; second was copied before";
    EXPECT_EQ(renderer.prepared.back(), large);

    // Held pictures are given back when the queue is cleared.
    queue.add(second);
    EXPECT_EQ(second->getReferenceCount(), 2u);
    queue.clear();
    EXPECT_EQ(second->getReferenceCount(), 1u);
    for (Texture2D* texture : {first, second, deferred, large}) texture->release();
    deferral.decode();
}

// The off-screen backend's copy made ahead is the one the draw uses: same pixels
// as a copy made at the draw, made a band of rows at a time when its budget is
// short, finished by a draw that comes first, dropped when the picture lets go
// meanwhile; none made twice, none for a picture whose pixels would need a decode.
TEST_F(DeviceCopyAheadTest, ACopyMadeAheadDrawsAsOneMadeAtTheDraw) {
    Image tall(8, 200);
    tall.fillRect(0, 0, 4, 200, RED);
    tall.fillRect(4, 0, 4, 200, 0x0000FF80);
    tall.fillRect(0, 150, 8, 50, GREEN);
    writePicture("tall.png", tall);
    using Prepared = Renderer::Prepared;
    enum class Ahead { None, Whole, InParts, DrawnHalfway, LetGoHalfway };
    auto draw = [&](Ahead ahead) {
        SdlOffscreenRenderer renderer;
        Sprite* sprite = Sprite::create("tall.png");
        sprite->retain();
        sprite->setAnchorPoint(Vec2(0, 0));
        renderNode(renderer, sprite, Size(16, 208));  // the renderer's target exists from its first frame
        Director::getInstance()->purgeCachedData();
        AutoreleasePool::getInstance()->clear();
        Texture2D* texture = sprite->getTexture();
        texture->letGo();
        if (ahead != Ahead::None) {
            EXPECT_EQ(renderer.prepareTexture(texture, 1000), Prepared::Not) << "Deferred: nothing to copy without a decode";
            EXPECT_EQ(texture->getPixelState(), PixelState::Deferred);
            texture->getImage();
        }
        if (ahead == Ahead::Whole) {
            EXPECT_EQ(renderer.prepareTexture(texture, 1000), Prepared::Done);
            EXPECT_EQ(texture->getPixelState(), PixelState::Released);
            EXPECT_EQ(renderer.prepareTexture(texture, 1000), Prepared::Not) << "already made";
        } else if (ahead != Ahead::None) {
            EXPECT_EQ(renderer.prepareTexture(texture, 0), Prepared::Partly) << "one band on no budget";
            EXPECT_EQ(texture->getPixelState(), PixelState::Resident) << "pixels kept while the copy is not whole";
        }
        if (ahead == Ahead::InParts) {
            int calls = 1;
            while (renderer.prepareTexture(texture, 0) == Prepared::Partly && calls < 10) ++calls;
            EXPECT_EQ(calls, 4) << "three more bands of 64 rows, the last call finishing";
            EXPECT_EQ(texture->getPixelState(), PixelState::Released);
        }
        if (ahead == Ahead::LetGoHalfway) {
            texture->letGo();
            EXPECT_EQ(renderer.prepareTexture(texture, 1000), Prepared::Not);
        }
        renderNode(renderer, sprite, Size(16, 208));
        Image frame;
        EXPECT_TRUE(renderer.readFrame(frame));
        sprite->release();
        return frame;
    };
    const Image atDraw = draw(Ahead::None);
    for (Ahead ahead : {Ahead::Whole, Ahead::InParts, Ahead::DrawnHalfway, Ahead::LetGoHalfway}) {
        const Image frame = draw(ahead);
        ASSERT_EQ(atDraw.width(), frame.width());
        int differing = 0;
        for (int y = 0; y < atDraw.height(); ++y)
            for (int x = 0; x < atDraw.width(); ++x) differing += frame.pixel(x, y) != atDraw.pixel(x, y);
        EXPECT_EQ(differing, 0) << int(ahead);
    }
    EXPECT_EQ(missingAssetCount(), 0);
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
