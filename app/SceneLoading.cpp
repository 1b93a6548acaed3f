/*
 * Plays an animated title picture under a timed gauge while the player state is read and the menu
 * is made ready. init() lays out the artwork, loads and settles the data, then schedules update().
 * From there each frame passes decoded pictures to the prepared menu and moves the gauge by
 * elapsed time alone, so the percentage does not measure loading work. When the time is up, the
 * music starts and the menu takes over.
 */
#include "app/SceneLoading.h"

#include <cstdio>

#include "app/ScreenLayout.h"
#include "app/Screens.h"
#include "app/host/NativeUtils.h"
#include "data/MilestoneRewards.h"
#include "data/ResourceMap.h"
#include "data/UserOptions.h"
#include "engine/LabelBMFont.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "engine/SpriteFrameCache.h"
#include "services/AppManager.h"
#include "services/BGMManager.h"
#include "ui/FrameLoop.h"
#include "ui/Progress.h"
#include "ui/TutorialReward.h"

using namespace engine;

namespace {
// update() divides by its own 1.2 to get the percentage, so both numbers must change together for
// the gauge to fill just as the menu opens.
constexpr float kLoadingSeconds = 1.2f;
}  // namespace

bool SceneLoading::init() {
    if (!Layer::init()) return false;
    addMarginFiller(this);
    SpriteFrameCache::getInstance()->addSpriteFramesWithFile("SceneLoading/loading.plist");
    elapsed = 0;

    Sprite* background = Sprite::create("SceneLoading/1mloading_bg_120.png");
    background->setPosition(designPos(360, 640));
    addChild(background, 0);
    Sprite* light = placeSprite(this, frameSprite("mloading_light1.png"), 360, 1150, 0, Vec2(0.5f, 1));
    Sprite* logo = Sprite::create("SceneLoading/mloading_logo.png");
    // Keeps the logo's top edge 105 units below the design's top whatever the picture's height: a
    // 200 high logo is centred at 1075, and its top is at 1175.
    logo->setPosition(designPos(360, 1280 - logo->getContentSize().height / 2 - 105));
    addChild(logo, kHudZ);
    Sprite* yam = placeSprite(this, frameSprite("mloading_yam_1.png"), 0, 873, kHudZ, Vec2(0, 1));
    Sprite* cat = placeSprite(this, frameSprite("mloading_cat1.png"), 91, 463, kHudZ, Vec2(0, 1));
    Sprite* mascot = placeSprite(this, frameSprite("mloading_tiko1.png"), 677, 815, kHudZ, Vec2(1, 1));
    gaugeBack = placeSprite(this, frameSprite("mloading_gaugebg.png"), 360, 184, kHudZ, Vec2(0.5f, 0.5f));

    light->runAction(frameLoop({"mloading_light1.png", "mloading_light2.png", "mloading_light3.png"}, 0.08f));
    yam->runAction(frameLoop({"mloading_yam_1.png", "mloading_yam_2.png"}, 0.12f));
    cat->runAction(frameLoop({"mloading_cat1.png", "mloading_cat2.png"}, 0.12f));
    mascot->runAction(frameLoop({"mloading_tiko1.png", "mloading_tiko2.png"}, 0.12f));
    background->runAction(
        imageLoop({"SceneLoading/1mloading_bg_120.png", "SceneLoading/2mloading_bg_120.png"}, 0.12f));

    gauge = Progress::create("SceneLoading/mloading_gauge.png");
    // The screen also works without a gauge: update() tests the pointer again, and the percent
    // label still counts.
    if (gauge) {
        gauge->setPosition(gaugeBack->getPosition());
        addChild(gauge, kHudZ);
        gauge->initProgress(100);
    }

    const float centreX = AppManager::getInstance()->canvasWidth * 0.5f;
    const float gaugeY = gaugeBack->getPositionY();
    loadingLabel = LabelBMFont::create("NOW LOADING...", "fonts/mloading_font.fnt");
    loadingLabel->setPosition(centreX, gaugeY + 46);
    addChild(loadingLabel, kHudZ);
    percentLabel = LabelBMFont::create("0%", "fonts/mloading_font.fnt");
    percentLabel->setPosition(centreX, gaugeY - 2);
    addChild(percentLabel, kHudZ);

    isDone = false;
    // Loaded before the settle calls and before scheduleUpdate(). The menu is built from update(),
    // so it cannot be made from player state that has not been read.
    UserOptions::getInstance()->loadData();
    settleTutorialRewards();
    settleMilestoneRewards();
    settleComboRecord();
    ResourceMap::getInstance()->loadData();
    NativeUtils::showAd();
    scheduleUpdate();
    return true;
}

void SceneLoading::update(float dt) {
    // The menu is made in the gauge's first frame, once the player state is read.
    if (!isDone) menu.prepare([] { return sceneOf(ScreenId::Menu); });
    menu.takeDecoded();
    elapsed += dt;
    // The share of the 1.2 s gone by, in percent: 0.3 s gives 25, which the label shows as "25%"
    // with no decimals.
    const float percent = static_cast<float>(static_cast<double>(elapsed) / 1.2 * 100.0);
    if (gauge) gauge->setCur(percent);
    char text[32];
    std::snprintf(text, sizeof text, "%0.0f%%", percent);
    percentLabel->setString(text);
    if (!isDone && elapsed >= kLoadingSeconds) {
        BGMManager::getInstance()->playBackgroundMusic("sound/bgmMain.mp3", true);
        NativeUtils::showAd();
        menu.show([] { return sceneOf(ScreenId::Menu); });
        // Also stops the prepare() call at the top of update(): show() has emptied the holder, so
        // the next frame would build a second menu.
        isDone = true;
    }
}
