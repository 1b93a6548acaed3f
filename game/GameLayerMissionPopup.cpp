/*
 * Sets up the direction popup and passes the screen's touches, clock steps and show or hide calls
 * on to danceSkill. The popup reports back through the success and fail hooks, which start the
 * matching text effects on the screen.
 */
#include "data/LevelManager.h"
#include "engine/Sprite.h"
#include "game/GameLayer.h"

using namespace engine;

// The direction popup is DanceSkillPopup; these are the screen's names for it.

void GameLayer::initDanceSkillPopup() {
    DanceSkillPopup::Hooks hooks;
    hooks.screen = this;
    hooks.stack = &popups;
    hooks.openFlag = &isDanceSkillShow;
    hooks.success = [this] { setPopupDanceSkillSuccess(); };
    hooks.fail = [this] { setPopupDanceSkillFail(); };
    hooks.drawBelow = [](int n) { return randomBelow(n); };
    danceSkill.init(std::move(hooks));
}

void GameLayer::showPopupDanceSkill(bool show) {
    // A repeated show(true) leaves the shade as it is, since its opacity is cleared only when the
    // popup is not yet up.
    if (show && !danceSkill.isShowing()) danceCardShade->setOpacity(0);
    danceSkill.show(show, LevelManager::getInstance()->getLevelDanceInputTime(level));
}

void GameLayer::refreshInputClock(float seconds) { danceSkill.refreshInputClock(seconds); }
void GameLayer::clickDanceSkill(const Vec2& point) { danceSkill.click(point, isDanceCardInput); }
void GameLayer::setDanceSkillFingerLift() { danceSkill.fingerLift(); }
void GameLayer::runCheckPopupDanceSkillTime(float dt) { danceSkill.stepClock(dt); }
void GameLayer::addEffectDanceSkillClick(const Vec2& point) { danceSkill.addEffectDanceSkillClick(point); }
