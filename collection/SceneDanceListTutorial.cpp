/*
 * Runs the message popup and the two-step tutorial, and shows the message that follows once the
 * tutorial characters have been granted. PopupMsg and PopupTutorial do the showing; the methods
 * here keep the scene's popup stack in step with them, matching an opening with a push and a
 * closing with a pop. goToCollection carries the wish to change screens from setCheckRewardTheme
 * to the message's close callback, and closing through the stack clears it.
 */
#include <cstdio>

#include "app/Screens.h"
#include "services/BGMManager.h"
#include "collection/SceneDanceList.h"
#include "data/ResourceMap.h"
#include "data/UserOptions.h"
#include "engine/Log.h"
#include "engine/SheetPreload.h"
#include "engine/UserDefault.h"
#include "ui/TutorialReward.h"

using namespace engine;

namespace {
// Higher than the upgrade popup's layers, since the message about missing coins opens over it.
constexpr int kMsgShadeZ = 300;
constexpr int kMsgFrontZ = 301;
constexpr int kTutorialZ = 500;
constexpr int kListRewardPopupZ = 500;
// The tutorial layer holds its own buttons; the blocker sits just under it.
constexpr int kTutorialBlockerZ = 499;
constexpr int kCollectedTheme = 15;

TutorialPlan bookTutorialPlan() {
    TutorialPlan plan;
    plan.key = "tutorialDanceList";
    plan.textKeyFormat = "eLocalizeTutorialIGetDanceCard%d";
    plan.steps = {0, 1};
    plan.boxPicture = [](int step) {
        return step == 0 ? "SceneTutorial/tutorial_box_2line.png" : "SceneTutorial/tutorial_box_4line.png";
    };
    plan.textSize = [](int step) {
        return step == 1 && ResourceMap::getInstance()->getNowLan() == ResourceMap::kThai ? 28.0f : 30.0f;
    };
    plan.rewardKey = "tutorialReward3";
    plan.rewardSlot = 63;
    return plan;
}
}  // namespace

void SceneDanceList::initPopupMsg() {
    popupMsg.init({this, kMsgShadeZ, kMsgFrontZ, kMsgFrontZ, [this] {
                       popups.pop("message");
                       // The entry leaves the stack before the screen changes, and the flag is
                       // dropped before leaving, so one message leads on at most once.
                       if (goToCollection) {
                           goToCollection = false;
                           leaveTo(ScreenId::Upgrade);
                       }
                   }});
    isMsgShowing = false;
    goToCollection = false;
}

void SceneDanceList::showPopupMsg(bool show, const char* text) {
    if (!show) {
        popupMsg.show(false, "");
        popups.pop("message");
        return;
    }
    if (popupMsg.isShowing()) return;
    popupMsg.show(true, text);
    if (!popupMsg.isShowing()) return;
    // The back key closes the message only: it never leads on to the collection.
    popups.push({"message",
                 [this] {
                     // Cleared before hiding, so a close callback run by the hiding would find no
                     // wish to leave.
                     goToCollection = false;
                     showPopupMsg(false, "");
                 },
                 &isMsgShowing, this, kMsgShadeZ});
}

void SceneDanceList::callBackPopupMsgClose(Ref*) { popupMsg.close(); }

void SceneDanceList::initPopupTutorial() {
    PopupTutorialConfig config;
    config.screen = this;
    config.layerZ = kTutorialZ;
    config.rewardPopupZ = kListRewardPopupZ;
    config.createRewardPopup = [] { return static_cast<Node*>(createRewardPopup()); };
    config.prepareRewardPopup = prepareRewardPopup;
    config.onEnded = [this] { popups.pop("tutorial"); };
    popupTutorial.init(config, bookTutorialPlan());
    isTutorialShowing = false;
}

void SceneDanceList::showPopupTutorial(bool show) {
    popupTutorial.show(show);
    syncTutorialOnStack();
}

// The tutorial turns its pages itself (a fresh popup per page); the stack only
// follows whether one is open.
void SceneDanceList::syncTutorialOnStack() {
    // Acts only when the two disagree, so it can be called after any step: turning from page 0 to
    // page 1 leaves the entry alone, and an end already popped by onEnded is not popped twice.
    const bool open = popups.isOpen("tutorial");
    if (popupTutorial.isShowing() && !open)
        popups.push({"tutorial", [this] { callBackMenuPopupTutorialOk(nullptr); }, &isTutorialShowing, this,
                     kTutorialBlockerZ});
    else if (!popupTutorial.isShowing() && open)
        popups.pop("tutorial");
}

void SceneDanceList::refreshTutorial() { popupTutorial.refresh(); }

void SceneDanceList::callBackMenuPopupTutorialOk(Ref*) {
    // The stack's close handler comes here too, with a null sender, so the back key turns the page
    // instead of dropping the tutorial.
    popupTutorial.next();
    syncTutorialOnStack();
}

void SceneDanceList::callBackMenuPopupTutorialSkip(Ref*) {
    popupTutorial.skip();
    syncTutorialOnStack();
}

bool SceneDanceList::setCheckTutorialReward() { return popupTutorial.grantReward(); }

// Every tutorial character granted completes their theme: say so and lead on to
// the collection when the message is closed.
void SceneDanceList::setCheckRewardTheme() {
    UserDefault* defaults = UserDefault::getInstance();
    // A key never stored reads as 0, so one missing reward is enough to stop.
    for (const TutorialRewardRow& row : kTutorialRewards)
        if (defaults->getIntegerForKey(row.rewardKey, 0) < 1) return;
    // Checked before goToCollection is set; otherwise closing the unrelated message would change
    // the screen.
    if (popupMsg.isShowing()) {
        log("SceneDanceList: the theme message waits for no other message; not shown");
        return;
    }
    UserOptions::getInstance()->setCheckRewardThemeMsg(true);
    goToCollection = true;
    ResourceMap* texts = ResourceMap::getInstance();
    char theme[32];
    std::snprintf(theme, sizeof theme, "eLocalizeTikoTheme%d", kCollectedTheme);
    char message[512];
    // The localized text is itself the format and must take exactly one string; the result is cut
    // at 511 bytes.
    std::snprintf(message, sizeof message, texts->getStr("eLocalizeMsgCollectAll"), texts->getStr(theme));
    BGMManager::getInstance()->playEffect("sound/tikocard_reward.mp3");
    showPopupMsg(true, message);
}
