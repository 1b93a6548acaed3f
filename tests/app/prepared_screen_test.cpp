// A screen made ahead of time and shown later with no fade: built once, when
// prepared, its pictures decoded by the time it is shown, through the purge of
// the screen it replaces; one never shown goes with its maker.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>

#include "app/ScreenLayout.h"
#include "engine/AutoreleasePool.h"
#include "engine/DeviceCopyAhead.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/Image.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "engine/Texture2D.h"
#include "tests/support/TestSandbox.h"

using namespace engine;

namespace {
constexpr uint32_t kBlue = 0x0000FFFF;

// Purges the caches as it leaves, as every screen does.
struct PurgingScene : Scene {
    void onExit() override {
        // The scene that SetUp starts is the one each show replaces, so this purge falls while the
        // prepared screen is taking over.
        Director::getInstance()->purgeCachedData();
        Scene::onExit();
    }
};

// Gives each test a running scene to replace and one real picture file to decode. The tests judge
// by how often build ran and by the state of the texture it made last.
class PreparedScreenTest : public ::testing::Test {
protected:
    void SetUp() override {
        sandbox = std::make_unique<testing_support::TestSandbox>("prepared");
        root = sandbox->useOwnAssetRoot();
        // The count is shared between tests; starting from zero lets each one expect no missing
        // assets of its own.
        resetMissingAssets();
        Image picture(6, 4);
        picture.fill(kBlue);
        ASSERT_TRUE(picture.savePNG(root + "next.png"));
        // Made by hand because Scene::create would return a plain Scene, without the purge.
        auto* waiting = new PurgingScene();
        waiting->init();
        waiting->autorelease();
        Director::getInstance()->runWithScene(waiting);
    }
    void TearDown() override {
        // The scenes go first, while the asset root they load from is still there.
        Director::getInstance()->reset();
        sandbox.reset();
        resetMissingAssets();
    }
    Scene* build() {
        ++builds;
        Scene* scene = Scene::create();
        Sprite* sprite = Sprite::create("next.png");
        scene->addChild(sprite);
        // Borrowed, not retained: the pointer is good only while something else keeps the texture.
        picture = sprite->getTexture();
        return scene;
    }
    std::unique_ptr<testing_support::TestSandbox> sandbox;
    std::string root;
    int builds = 0;
    Texture2D* picture = nullptr;
};
}  // namespace

TEST_F(PreparedScreenTest, BuiltWhenPreparedAndShownDecodedThroughTheOutgoingPurge) {
    PreparedScreen next;
    next.prepare([this] { return build(); });
    next.prepare([this] { return build(); });  // one next screen only
    ASSERT_EQ(builds, 1);
    ASSERT_TRUE(next.isPrepared());
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->getPixelState(), PixelState::Deferred) << "decoded off the main thread, not in prepare";
    // Releases what create left to the pool, so from here the scene lives only if PreparedScreen
    // holds a reference of its own.
    AutoreleasePool::getInstance()->clear();
    Director::getInstance()->mainLoop(1.0f / 60);

    // The builder is passed again for the case where nothing was prepared; here it must not run.
    next.show([this] { return build(); });
    EXPECT_EQ(builds, 1) << "the prepared one is shown, not another";
    EXPECT_FALSE(next.isPrepared());
    // The new scene takes over inside the main loop, so a frame has to pass before the running
    // scene can be examined.
    Director::getInstance()->mainLoop(1.0f / 60);
    Scene* shown = Director::getInstance()->getRunningScene();
    ASSERT_NE(shown, nullptr);
    ASSERT_EQ(shown->getChildren().size(), 1u);
    Texture2D* drawn = static_cast<Sprite*>(shown->getChildren().front())->getTexture();
    EXPECT_EQ(drawn, picture);
    EXPECT_EQ(drawn->getPixelState(), PixelState::Resident);
    // Compares a real pixel from inside the 6 x 4 picture, since the state alone wouldn't prove
    // that the right contents arrived.
    EXPECT_EQ(drawn->getImage().pixel(2, 2), kBlue);
    EXPECT_EQ(missingAssetCount(), 0);
}

TEST_F(PreparedScreenTest, ShownWithoutPreparingIsBuiltThenAndOneNeverShownGoesWithItsMaker) {
    {
        // The inner scope destroys the maker without a show; clearing the pool first leaves it as
        // the holder of the scene.
        PreparedScreen never;
        never.prepare([this] { return build(); });
        AutoreleasePool::getInstance()->clear();
    }
    EXPECT_EQ(builds, 1);
    PreparedScreen late;
    late.show([this] { return build(); });
    // One build for the screen never shown and one for this show. The second also points picture
    // at a live texture again, as the first may have gone with its scene.
    EXPECT_EQ(builds, 2);
    Director::getInstance()->mainLoop(1.0f / 60);
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->getPixelState(), PixelState::Resident);
    EXPECT_EQ(missingAssetCount(), 0);
}

// While it waits, what the workers finished joins the prepared screen frame by
// frame and is queued for its device copy; the show then hands over nothing twice.
TEST_F(PreparedScreenTest, PicturesTakenWhileWaitingJoinTheScreenAndAreQueuedForTheirCopies) {
    PreparedScreen next;
    next.prepare([this] { return build(); });
    ASSERT_NE(picture, nullptr);
    // Keeps the texture valid through the show and the purge, whatever happens to its scene;
    // released at the end.
    picture->retain();
    DeviceCopyAhead* copies = Director::getInstance()->getDeviceCopyAhead();
    // Waits for the worker for at most 200 rounds of 2 ms or more, about 0.4 s at least. If the
    // decoding never arrives, the loop still ends and the check below fails instead of hanging.
    for (int frame = 0; frame < 200 && picture->getPixelState() == PixelState::Deferred; ++frame) {
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
        // Called by hand because no main loop runs during the wait.
        next.takeDecoded();
    }
    EXPECT_EQ(picture->getPixelState(), PixelState::Resident) << "taken before the show";
    EXPECT_EQ(copies->size(), 1u) << "its device copy asked for";
    next.takeDecoded();
    EXPECT_EQ(copies->size(), 1u) << "taken once";
    next.show([this] { return build(); });
    Director::getInstance()->mainLoop(1.0f / 60);
    EXPECT_EQ(picture->getPixelState(), PixelState::Resident) << "no renderer: the pixels stay";
    EXPECT_EQ(picture->getImage().pixel(2, 2), kBlue);
    // The copy asked for during the wait has left the queue, and the show has not added it again.
    EXPECT_EQ(copies->size(), 0u);
    EXPECT_EQ(missingAssetCount(), 0);
    picture->release();
}
