/*
 * Shows an offer to continue and ends it through one of two hooks: toResult, from pass() or from
 * step() when the countdown reaches zero, or playOn, from videoWatched(). isShowing() rests on the
 * shade pointer alone, so the offer counts as open from the moment build() creates the shade. The
 * ways out call show(false) before their hook, so the nodes and the stack entry are dealt with
 * before the screen reacts. init() must come before show(), which opens nothing without a screen.
 */
#include "game/GameOverPopup.h"

#include <algorithm>
#include <cstdio>

#include "services/AppManager.h"
#include "app/ScreenLayout.h"
#include "app/host/NativeUtils.h"
#include "services/BGMManager.h"
#include "data/ResourceMap.h"
#include "engine/AudioEngine.h"
#include "engine/LabelTTF.h"
#include "engine/Log.h"
#include "engine/Menu.h"
#include "engine/ProgressTimer.h"
#include "engine/Sprite.h"
#include "game/PopupParts.h"
#include "ui/ImageButton.h"
#include "ui/PopupShade.h"
#include "ui/PopupStack.h"
#include "ui/ClickSound.h"

using namespace engine;

namespace {
constexpr int kGameOverShadeZ = 120;
constexpr int kGameOverPopupZ = 125;
constexpr int kGaugeZ = 126;
constexpr float kGaugeY = 448;
constexpr const char* kGameOverFont = "fonts/NanumGothicExtraBold.ttf";
}  // namespace

void GameOverPopup::init(Hooks hooks) {
    hooks_ = std::move(hooks);
    if (hooks_.openFlag) *hooks_.openFlag = false;
}

void GameOverPopup::show(bool show) {
    if (!show) {
        if (!isShowing()) return;
        removeNodes();
        // A late answer to the advert then finds no request, and videoWatched() returns false.
        isContinueVideoAsked = false;
        if (hooks_.stack) hooks_.stack->pop(kName);
        return;
    }
    if (isShowing() || !hooks_.screen) return;
    // The back key acts as pass(), so it too is ignored while an advert is awaited.
    if (hooks_.stack) hooks_.stack->push({kName, [this] { pass(); }, hooks_.openFlag});
    continueLeft = kContinueSeconds;
    build();
}

void GameOverPopup::build() {
    Node* screen = hooks_.screen;
    shade = createPopupShade("ScenePopupGameOver/pop_shade_bg720x1180.png");
    screen->addChild(shade, kGameOverShadeZ);
    title = placeSprite(screen, imageSprite("ScenePopupGameOver/over_gameover.png"), 360, 692, kGameOverPopupZ);
    gaugeFrame = placeSprite(screen, imageSprite("ScenePopupGameOver/over_gauge.png"), 360, kGaugeY, kGameOverPopupZ);
    gauge = ProgressTimer::create(imageSprite("ScenePopupGameOver/now_gauge.png"));
    gauge->setType(ProgressTimerType::Radial);
    gauge->setReverseProgress(true);
    gauge->setPercentage(100);
    gauge->setPosition(designPos(360, kGaugeY));
    screen->addChild(gauge, kGaugeZ);

    adMenu = placeButton(screen, "ScenePopupGameOver/over_btn_AD.png", "ScenePopupGameOver/over_btn_AD_on.png", 268,
                         300, kGameOverPopupZ, [this](Ref*) { askAdvert(); });
    passMenu = placeButton(screen, "ScenePopupGameOver/over_btn_pass.png", "ScenePopupGameOver/over_btn_pass_on.png",
                           472, 300, kGameOverPopupZ, [this](Ref*) { pass(); });

    AppManager* m = AppManager::getInstance();
    const char* offer = ResourceMap::getInstance()->getStr("eLocalizeMsgPlayWithAd");
    message = placeBoxLabel(screen, offer, kGameOverFont, 30, Size(720, 100), designPos(360, 583), kGameOverPopupZ);
    // The same text step() would write for a full 5.5 seconds.
    countdown = placeBoxLabel(screen, "5", kGameOverFont, 66, Size(720, 100),
                              Vec2(m->canvasWidth * 0.5f, kGaugeY + m->marginBottom), kGameOverPopupZ);
}

void GameOverPopup::removeNodes() {
    removeNode(shade);
    removeNode(title);
    removeNode(gaugeFrame);
    removeNode(gauge);
    removeNode(adMenu);
    removeNode(passMenu);
    removeNode(message);
    removeNode(countdown);
}

void GameOverPopup::step(float dt) {
    if (!isShowing()) return;
    continueLeft = std::max(0.0f, continueLeft - dt);
    char seconds[16];
    // The cast drops the fraction: 5.5 shows 5, 4.9 shows 4, and the last second shows 0. The
    // gauge keeps it, so 2.75 seconds left is 50 percent.
    std::snprintf(seconds, sizeof seconds, "%d", static_cast<int>(continueLeft));
    countdown->setString(seconds);
    gauge->setPercentage(continueLeft / kContinueSeconds * 100);
    if (continueLeft > 0) return;
    show(false);
    if (hooks_.toResult) hooks_.toResult();
}

void GameOverPopup::askAdvert() {
    if (isVideoWait() || !isShowing()) return;
    playClickSound();
    AudioEngine::getInstance()->setBackgroundMusicVolume(0);
    // Both flags are set before the request, so an answer that came during the call would already
    // find them. While the screen's videoWait is true, neither button does anything.
    isContinueVideoAsked = true;
    if (hooks_.videoWait) *hooks_.videoWait = true;
    NativeUtils::showChartboost();
}

void GameOverPopup::pass() {
    if (isVideoWait() || !isShowing()) return;
    playClickSound();
    continueLeft = 0;
    show(false);
    if (hooks_.toResult) hooks_.toResult();
}

bool GameOverPopup::videoWatched() {
    if (!isShowing() || !isContinueVideoAsked) return false;
    log("GameLayer: advert watched, playing on with a full timer");
    // Closing also clears isContinueVideoAsked, so a second answer to the same advert returns
    // false and can't play on twice.
    show(false);
    if (hooks_.videoWait) *hooks_.videoWait = false;
    if (hooks_.playOn) hooks_.playOn();
    return true;
}

const Node* GameOverPopup::namedNode(const std::string& name) const {
    if (name == "offer-advert") return imageButtonItem(adMenu);
    if (name == "offer-pass") return imageButtonItem(passMenu);
    return nullptr;
}

std::string GameOverPopup::labelText(const std::string& name) const {
    if (name == "offer-countdown" && countdown) return countdown->getString();
    if (name == "offer-message" && message) return message->getString();
    return {};
}
