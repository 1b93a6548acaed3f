/*
 * Starts the app at several device sizes and frame lengths and checks the canvas, the margins, the
 * switch from loading to menu, the music volume after a return from the background, and that
 * touches land. Each test builds its own GameSession, and the looped ones build a fresh one per
 * device, so no session carries over from one size to the next. A session has to be started before
 * it is stepped or asked for a layer.
 */
#include <gtest/gtest.h>

#include "data/UserOptions.h"
#include "engine/AudioEngine.h"
#include "engine/Director.h"
#include "engine/GLView.h"
#include "engine/LabelBMFont.h"
#include "engine/Sprite.h"
#include "engine/Texture2D.h"
#include "tests/e2e/GameSession.h"

using namespace engine;

namespace {
// The margin filler, when the layer holds one.
Sprite* findFiller(Node* layer) {
    // Looks at direct children only and knows the filler by its texture key; the null result is
    // what a device without margins is expected to give.
    for (Node* child : layer->getChildren()) {
        Sprite* sprite = dynamic_cast<Sprite*>(child);
        if (sprite && sprite->getTexture() && sprite->getTexture()->getKey() == "Common/back.png") return sprite;
    }
    return nullptr;
}
}  // namespace

TEST(StartupTest, FitsEachDeviceAndPlacesTheDesignArea) {
    struct Case {
        float w, h, canvasW, canvasH, marginLeft, marginBottom;
        bool filler;
    };
    // The expected canvas is the device scaled until the 720 by 1280 design area just fits, and
    // each margin is half the surplus. For 1536 by 2048 the scale is 2048 / 1280 = 1.6, so the
    // canvas is 960 wide and the left margin (960 - 720) / 2 = 120. For 1080 by 2400 it is 1.5, so
    // the canvas is 1600 high and the bottom margin 160.
    const Case cases[] = {
        {1080, 1920, 720, 1280, 0, 0, false},
        {1536, 2048, 960, 1280, 120, 0, true},
        {1080, 2400, 720, 1600, 0, 160, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.w << "x" << c.h);
        GameSession session;
        session.start(c.w, c.h);
        EXPECT_FLOAT_EQ(session.driver.canvasSize().width, c.canvasW);
        EXPECT_FLOAT_EQ(session.driver.canvasSize().height, c.canvasH);
        AppManager* m = AppManager::getInstance();
        EXPECT_FLOAT_EQ(m->marginLeft, c.marginLeft);
        EXPECT_FLOAT_EQ(m->marginBottom, c.marginBottom);

        SceneLoading* loading = session.driver.runningLayer<SceneLoading>();
        ASSERT_NE(loading, nullptr);
        Sprite* filler = findFiller(loading);
        EXPECT_EQ(filler != nullptr, c.filler);
        if (filler) {
            // 360, 640 is the middle of the design area, so adding the margins gives the canvas'
            // centre: 360 + 120 = 480 on the 960 wide canvas.
            EXPECT_FLOAT_EQ(filler->getPositionX(), 360 + c.marginLeft);
            EXPECT_FLOAT_EQ(filler->getPositionY(), 640 + c.marginBottom);
        }

        GameLayer* game = session.startGame();
        ASSERT_NE(game, nullptr);
        // Row 0's right cell mirrors its left cell about the canvas' middle.
        const Node* left = game->namedNode("row-0-left");
        const Node* right = game->namedNode("row-0-right");
        const Node* score = game->namedNode("score");
        ASSERT_TRUE(left && right && score);
        EXPECT_FLOAT_EQ(right->getPositionX(), c.canvasW - left->getPositionX());
        // Half the width is taken off to compare the label's left edge, which stays 20 from the
        // design area however wide the score is.
        EXPECT_FLOAT_EQ(score->getPositionX() - score->getContentSize().width / 2, 20 + c.marginLeft);
        session.driver.step(60);
        session.expectNoMissingAssets();
    }
}

TEST(StartupTest, LoadingLastsOnePointTwoSecondsAndSwitchesOnce) {
    GameSession session;
    session.start();
    int frames = 0;
    // The cap of 200 frames turns a loading screen that never ends into a failed check below
    // instead of a hang.
    while (!session.driver.runningLayer<SceneMenu>() && frames < 200) {
        session.driver.step(1);
        ++frames;
    }
    // 72 frames of 1/60 s reach 1.2 s; the menu takes over on the frame after the request.
    EXPECT_GE(frames, 72);
    EXPECT_LE(frames, 74);
    SceneMenu* menu = session.driver.runningLayer<SceneMenu>();
    ASSERT_NE(menu, nullptr);
    session.driver.step(120);
    EXPECT_EQ(session.driver.runningLayer<SceneMenu>(), menu);  // no second switch
    session.expectNoMissingAssets();
}

TEST(StartupTest, ALongFirstFrameStillSwitchesOnce) {
    GameSession session;
    session.start();
    SceneLoading* loading = session.driver.runningLayer<SceneLoading>();
    ASSERT_NE(loading, nullptr);
    // The long step may replace the loading screen, so an extra reference keeps it and its
    // children readable until the release below.
    loading->retain();
    session.driver.step(1, 2.0f);
    LabelBMFont* percent = nullptr;
    for (Node* child : loading->getChildren())
        if (auto* label = dynamic_cast<LabelBMFont*>(child))
            if (label->getString().find('%') != std::string::npos) percent = label;
    ASSERT_NE(percent, nullptr);
    // One frame of 2.0 s against the 1.2 s loading time is 1.667, shown as 167%: the label is not
    // held at 100.
    EXPECT_EQ(percent->getString(), "167%");
    loading->release();
    session.driver.step(1);
    EXPECT_NE(session.driver.runningLayer<SceneMenu>(), nullptr);
}

TEST(StartupTest, ReturningFromTheBackgroundRepairsTheMusicVolume) {
    GameSession session;
    session.start();
    session.reachMenu();
    // Silenced first, so that the 1.0 expected at the end cannot be a volume left over from the
    // menu.
    AudioEngine::getInstance()->setBackgroundMusicVolume(0);
    session.driver.background();
    EXPECT_TRUE(UserOptions::getInstance()->getPause());
    session.driver.foreground();
    EXPECT_FLOAT_EQ(AudioEngine::getInstance()->getBackgroundMusicVolume(), 1.0f);
}

TEST(StartupTest, AbsurdDevicesStillReachAPlayableGame) {
    const Size devices[] = {{1, 1}, {10000, 10000}, {1, 10000}, {10000, 1}};
    for (const Size& device : devices) {
        SCOPED_TRACE(testing::Message() << device.width << "x" << device.height);
        GameSession session;
        session.start(device.width, device.height);
        GameLayer* game = session.startGame();
        ASSERT_NE(game, nullptr);
        // The lane is asked for again before each tap, because the correct lane can change once a
        // tap has landed.
        for (int i = 0; i < 5; ++i) session.tapLane(GameSession::correctLane(game));
        EXPECT_EQ(game->touchCnt, 5);
        session.driver.step(30);
    }
}

// The host makes the surface again at another size while a game runs: the screens
// keep the canvas they were laid out for, shown letterboxed, and touches still land.
TEST(StartupTest, ASurfaceMadeAgainAtAnotherSizeKeepsTheLayoutAndTheTouches) {
    GameSession session;
    session.start(1080, 1920);
    GameLayer* game = session.startGame();
    ASSERT_NE(game, nullptr);

    // Launches the same app a second time with the game still running, where a new session would
    // lay the screens out afresh.
    EXPECT_TRUE(session.app.launch(1080, 2400));
    AppManager* m = AppManager::getInstance();
    EXPECT_FLOAT_EQ(session.driver.canvasSize().width, m->canvasWidth);
    EXPECT_FLOAT_EQ(session.driver.canvasSize().height, m->canvasHeight);
    // A fresh start at 1080 by 2400 would give a canvas 1600 high; 1280 shows that the first
    // layout was kept.
    EXPECT_FLOAT_EQ(m->canvasHeight, 1280);
    EXPECT_EQ(session.driver.frameSize(), Size(1080, 2400));

    // The correct lane's point, as a device pixel of the new surface.
    const Vec2 pixel = Director::getInstance()->getOpenGLView()->canvasToFrame(game->laneTapPoint(game->wantedLane()));
    // The 720 by 1280 canvas is shown at 1.5, so it covers 1080 by 1920 and leaves 480 of the 2400
    // pixels, a bar of 240 at each end. The picture therefore spans 240 to 2160, and the point
    // must lie inside it.
    EXPECT_GT(pixel.y, 240);
    EXPECT_LT(pixel.y, 2160);
    session.driver.tapAtPixel(pixel);
    session.driver.step(1);
    EXPECT_EQ(game->comboCnt, 1);
    session.expectNoMissingAssets();
}
