#include "app/SceneLoading.h"

#include <cstdio>

#include "app/AppManager.h"
#include "app/ScreenLayout.h"
#include "app/Screens.h"
#include "app/host/NativeUtils.h"
#include "app/sound/BGMManager.h"
#include "data/ResourceMap.h"
#include "data/UserOptions.h"
#include "engine/LabelBMFont.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "engine/SpriteFrameCache.h"
#include "ui/FrameLoop.h"
#include "ui/Progress.h"

using namespace engine;

namespace {
constexpr float kLoadingSeconds = 1.2f;
constexpr int kFront = 110;

Sprite* placeFrame(Layer* layer, const char* frame, float x, float y, const Vec2& anchor, int z) {
    Sprite* sprite = Sprite::createWithSpriteFrameName(frame);
    if (!sprite) sprite = Sprite::create();
    sprite->setAnchorPoint(anchor);
    sprite->setPosition(designPos(x, y));
    layer->addChild(sprite, z);
    return sprite;
}
}  // namespace

bool SceneLoading::init() {
    if (!Layer::init()) return false;
    addMarginFiller(this);
    SpriteFrameCache::getInstance()->addSpriteFramesWithFile("SceneLoading/loading.plist");
    elapsed = 0;

    Sprite* background = Sprite::create("SceneLoading/1mloading_bg_120.png");
    background->setPosition(designPos(360, 640));
    addChild(background, 0);
    Sprite* light = placeFrame(this, "mloading_light1.png", 360, 1150, Vec2(0.5f, 1), 0);
    Sprite* logo = Sprite::create("SceneLoading/mloading_logo.png");
    logo->setPosition(designPos(360, 1280 - logo->getContentSize().height / 2 - 105));
    addChild(logo, kFront);
    Sprite* yam = placeFrame(this, "mloading_yam_1.png", 0, 873, Vec2(0, 1), kFront);
    Sprite* cat = placeFrame(this, "mloading_cat1.png", 91, 463, Vec2(0, 1), kFront);
    Sprite* mascot = placeFrame(this, "mloading_tiko1.png", 677, 815, Vec2(1, 1), kFront);
    gaugeBack = placeFrame(this, "mloading_gaugebg.png", 360, 184, Vec2(0.5f, 0.5f), kFront);

    light->runAction(frameLoop({"mloading_light1.png", "mloading_light2.png", "mloading_light3.png"}, 0.08f));
    yam->runAction(frameLoop({"mloading_yam_1.png", "mloading_yam_2.png"}, 0.12f));
    cat->runAction(frameLoop({"mloading_cat1.png", "mloading_cat2.png"}, 0.12f));
    mascot->runAction(frameLoop({"mloading_tiko1.png", "mloading_tiko2.png"}, 0.12f));
    background->runAction(
        imageLoop({"SceneLoading/1mloading_bg_120.png", "SceneLoading/2mloading_bg_120.png"}, 0.12f));

    gauge = Progress::create("SceneLoading/mloading_gauge.png");
    if (gauge) {
        gauge->setPosition(gaugeBack->getPosition());
        addChild(gauge, kFront);
        gauge->initProgress(100);
    }

    const float centreX = AppManager::getInstance()->canvasWidth * 0.5f;
    const float gaugeY = gaugeBack->getPositionY();
    loadingLabel = LabelBMFont::create("NOW LOADING...", "fonts/mloading_font.fnt");
    loadingLabel->setPosition(centreX, gaugeY + 46);
    addChild(loadingLabel, kFront);
    percentLabel = LabelBMFont::create("0%", "fonts/mloading_font.fnt");
    percentLabel->setPosition(centreX, gaugeY - 2);
    addChild(percentLabel, kFront);

    isDone = false;
    UserOptions::getInstance()->loadData();
    ResourceMap::getInstance()->loadData();
    NativeUtils::showAd();
    scheduleUpdate();
    return true;
}

void SceneLoading::update(float dt) {
    elapsed += dt;
    const float percent = static_cast<float>(static_cast<double>(elapsed) / 1.2 * 100.0);
    if (gauge) gauge->setCur(percent);
    char text[32];
    std::snprintf(text, sizeof text, "%0.0f%%", percent);
    percentLabel->setString(text);
    if (!isDone && elapsed >= kLoadingSeconds) {
        BGMManager::getInstance()->playBackgroundMusic("sound/bgmMain.mp3", true);
        NativeUtils::showAd();
        showScreen(ScreenId::Menu);
        isDone = true;
    }
}
