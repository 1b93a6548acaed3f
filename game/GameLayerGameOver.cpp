#include <algorithm>
#include <cstdio>

#include "app/ScreenLayout.h"
#include "app/host/NativeUtils.h"
#include "data/ResourceMap.h"
#include "engine/AudioEngine.h"
#include "engine/LabelTTF.h"
#include "engine/Log.h"
#include "engine/Menu.h"
#include "engine/ProgressTimer.h"
#include "engine/Sprite.h"
#include "game/GameLayer.h"
#include "game/PopupParts.h"
#include "services/AppManager.h"
#include "services/BGMManager.h"
#include "ui/PopupShade.h"

using namespace engine;

namespace {
constexpr float kContinueSeconds = 5.5f;
constexpr int kShadeZ = 120;
constexpr int kPopupZ = 125;
constexpr int kGaugeZ = 126;
constexpr float kGaugeY = 448;
constexpr const char* kFont = "fonts/NanumGothicExtraBold.ttf";

}  // namespace

// The time ran out for the first time: one continue for a watched advert, while
// the gauge and the countdown run down.
void GameLayer::showGameOverOffer() { showPopupGameOver(true); }

void GameLayer::showPopupGameOver(bool show) {
    GameOverPopupNodes& nodes = gameOverNodes;
    if (!show) {
        removeNode(nodes.shade);
        removeNode(nodes.title);
        removeNode(nodes.gaugeFrame);
        removeNode(nodes.gauge);
        removeNode(nodes.adMenu);
        removeNode(nodes.passMenu);
        removeNode(nodes.message);
        removeNode(nodes.countdown);
        isContinueVideoAsked = false;
        popups.pop(kGameOverPopup);
        return;
    }
    if (nodes.shade) return;
    popups.push({kGameOverPopup, [this] { callBackPopupGameOverPass(nullptr); }, &isGameOverShow});
    continueLeft = kContinueSeconds;

    nodes.shade = createPopupShade("ScenePopupGameOver/pop_shade_bg720x1180.png");
    addChild(nodes.shade, kShadeZ);
    nodes.title = placeSprite(this, imageSprite("ScenePopupGameOver/over_gameover.png"), 360, 692, kPopupZ);
    nodes.gaugeFrame = placeSprite(this, imageSprite("ScenePopupGameOver/over_gauge.png"), 360, kGaugeY, kPopupZ);
    nodes.gauge = ProgressTimer::create(imageSprite("ScenePopupGameOver/now_gauge.png"));
    nodes.gauge->setType(ProgressTimerType::Radial);
    nodes.gauge->setReverseProgress(true);
    nodes.gauge->setPercentage(100);
    nodes.gauge->setPosition(designPos(360, kGaugeY));
    addChild(nodes.gauge, kGaugeZ);

    nodes.adMenu = placeButton(this, "ScenePopupGameOver/over_btn_AD.png", "ScenePopupGameOver/over_btn_AD_on.png", 268,
                               300, kPopupZ, [this](Ref* sender) { callBackPopupGameOverAd(sender); });
    nodes.passMenu = placeButton(this, "ScenePopupGameOver/over_btn_pass.png",
                                 "ScenePopupGameOver/over_btn_pass_on.png", 472, 300, kPopupZ,
                                 [this](Ref* sender) { callBackPopupGameOverPass(sender); });

    AppManager* m = AppManager::getInstance();
    const char* offer = ResourceMap::getInstance()->getStr("eLocalizeMsgPlayWithAd");
    nodes.message = placeBoxLabel(this, offer, kFont, 30, Size(720, 100), designPos(360, 583), kPopupZ);
    nodes.countdown = placeBoxLabel(this, "5", kFont, 66, Size(720, 100),
                                    Vec2(m->canvasWidth * 0.5f, kGaugeY + m->marginBottom), kPopupZ);
}

// Runs while the offer shows and no video is awaited (update does no frame work then).
void GameLayer::runCheckPopupGameOver(float dt) {
    continueLeft = std::max(0.0f, continueLeft - dt);
    char seconds[16];
    std::snprintf(seconds, sizeof seconds, "%d", static_cast<int>(continueLeft));
    if (gameOverNodes.countdown) gameOverNodes.countdown->setString(seconds);
    if (gameOverNodes.gauge) gameOverNodes.gauge->setPercentage(continueLeft / kContinueSeconds * 100);
    if (continueLeft > 0) return;
    showPopupGameOver(false);
    showPopupResult(true);
}

void GameLayer::callBackPopupGameOverAd(Ref*) {
    if (isVideoWait || !isGameOverShow) return;
    BGMManager::getInstance()->playEffect("sound/click.mp3");
    AudioEngine::getInstance()->setBackgroundMusicVolume(0);
    isContinueVideoAsked = true;
    isVideoWait = true;
    NativeUtils::showChartboost();
}

void GameLayer::callBackPopupGameOverPass(Ref*) {
    if (isVideoWait || !isGameOverShow) return;
    BGMManager::getInstance()->playEffect("sound/click.mp3");
    continueLeft = 0;
    showPopupGameOver(false);
    showPopupResult(true);
}

// Only the answer to the offer's own request counts.
bool GameLayer::setGameOverContinue() {
    if (!isGameOverShow || !isContinueVideoAsked) return false;
    isContinueVideoAsked = false;
    log("GameLayer: advert watched, playing on with a full timer");
    continueAfterVideo();
    showPopupGameOver(false);
    isVideoWait = false;
    return true;
}
