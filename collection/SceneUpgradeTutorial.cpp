// The frame's popups on the collection: the message and the two tutorials (the
// collection's and, while the gacha is open, the gacha's), and what finishing one grants.
#include "collection/SceneUpgrade.h"
#include "collection/UpgradeParts.h"
#include "data/UserOptions.h"
#include "engine/Log.h"
#include "engine/Node.h"

using namespace engine;

namespace {
// Both tutorials' reward slots lie in this theme: at four slots per theme, 61 / 4 and 62 / 4 both
// give 15. A reward slot in another theme would need that theme's button refreshed instead.
constexpr int kRewardTheme = 15;
}  // namespace

TutorialPlan SceneUpgrade::collectionTutorial() const {
    TutorialPlan plan;
    plan.key = "tutorialUpgrade";
    plan.textKeyFormat = "eLocalizeTutorialIUpgrade%d";
    plan.steps = {0, 1};
    plan.boxPicture = [](int step) {
        return step == 0 ? "SceneTutorial/tutorial_box_4line.png" : "SceneTutorial/tutorial_box_2line.png";
    };
    // Neither the collection's plan nor the gacha's asks for a click on skip.
    plan.clickOnSkip = false;
    plan.rewardKey = "tutorialReward1";
    plan.rewardSlot = 61;
    return plan;
}

TutorialPlan SceneUpgrade::gachaTutorial() const {
    TutorialPlan plan;
    plan.key = "tutorialUpgradeGetCard";
    plan.textKeyFormat = "eLocalizeTutorialIGetTikoCard%d";
    plan.steps = {0, 1, 2};
    plan.boxPicture = [](int step) {
        return step < 2 ? "SceneTutorial/tutorial_box_2line.png" : "SceneTutorial/tutorial_box_3line.png";
    };
    plan.clickOnSkip = false;
    plan.rewardKey = "tutorialReward2";
    plan.rewardSlot = 62;
    return plan;
}

void SceneUpgrade::showPopupMsg(bool show, const char* text) {
    if (!show) {
        popupMsg.show(false, "");
        closePopup("message");
        return;
    }
    if (popupMsg.isShowing()) return;  // the first text stays
    PopupEntry entry{"message", [this] { showPopupMsg(false, ""); }, &isMsgShowing, this, 125};
    // The entry goes onto the stack before the message shows, so a refused push leaves neither a
    // popup nor an entry behind.
    if (!popups.push(std::move(entry))) return;
    popupMsg.show(true, text ? text : "");
}

void SceneUpgrade::callBackPopupMsgClose(Ref*) { popupMsg.close(); }

void SceneUpgrade::showPopupTutorial(bool show) {
    if (!show) {
        popupTutorial.show(false);
        closePopup("tutorial");
        return;
    }
    // The plan is chosen anew on each show and set before the pending check, so that check is
    // about this tutorial and not the one set last.
    popupTutorial.setTutorial(isGachaShowing ? gachaTutorial() : collectionTutorial());
    if (!popupTutorial.isPending()) return;
    // An entry that is already open is reused, so showing again does not push a second one.
    if (!popups.isOpen("tutorial")) {
        // The entry's callback is the OK handler, so it moves the tutorial on by a step, where the
        // message's entry closes its popup.
        PopupEntry entry{"tutorial", [this] { callBackMenuPopupTutorialOk(nullptr); }, &isTutorialShowing, this, 500};
        if (!popups.push(std::move(entry))) return;
    }
    popupTutorial.show(true);
    // If the tutorial did not come up after all, its entry is taken off again, or the stack would
    // hold a popup that is not on screen.
    if (!popupTutorial.isShowing()) popups.pop("tutorial");
}

void SceneUpgrade::refreshTutorial() { popupTutorial.refresh(); }

void SceneUpgrade::callBackMenuPopupTutorialOk(Ref*) {
    if (!popupTutorial.isShowing()) return;
    popupTutorial.next();
}

void SceneUpgrade::callBackMenuPopupTutorialSkip(Ref*) {
    if (!popupTutorial.isShowing()) return;
    popupTutorial.skip();
}

bool SceneUpgrade::setCheckTutorialReward() { return popupTutorial.grantReward(); }

void SceneUpgrade::afterTutorialReward(int count) {
    refreshScrollViewIcon();
    refreshScrollViewList();
    refreshDanceCardCnt();
    refreshScrollViewListBtn(kRewardTheme);
    // The dance card check runs from a count of 4, the number of slots in a theme; 3 is not
    // enough.
    if (count > 3) setCheckRewardDanceCard();
}
