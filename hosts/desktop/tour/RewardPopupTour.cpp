// The received-character popup, added over a running screen as its givers add it:
// a finished tutorial over the menu, a milestone over the game.
#include <string>

#include "app/Screens.h"
#include "data/ResourceMap.h"
#include "data/UserOptions.h"
#include "engine/Layer.h"
#include "game/DanceSkillPopup.h"
#include "game/GameFace.h"
#include "game/GameOverPopup.h"
#include "game/GameRules.h"
#include "game/GameTutorial.h"
#include "game/ItemSelectPopup.h"
#include "game/ResultPopup.h"
#include "hosts/desktop/tour/GameTour.h"
#include "hosts/desktop/tour/MenuTour.h"
#include "menu/SceneMenu.h"
#include "services/AppManager.h"
#include "ui/Numbered.h"
#include "ui/TutorialReward.h"

namespace {

// What a giver does: slot and caption first, then the popup at the design corner.
bool giveReward(TourRun& run, engine::Node* screen, int slot, const std::string& caption, int z) {
    UserOptions::getInstance()->setRewardIndex(slot);
    UserOptions::getInstance()->setRewardName(caption.c_str());
    engine::Layer* popup = createRewardPopup();
    if (!popup) return run.fail("no reward popup was made");
    AppManager* m = AppManager::getInstance();
    popup->setPosition(m->marginLeft, m->marginBottom);
    screen->addChild(popup, z);
    // past the first turns of its light effects
    run.driver.step(20);
    return true;
}

// The menu tutorial's character, the first of the four: "(1/4)".
bool overMenu(TourRun& run) {
    if (!reachMenu(run)) return false;
    run.driver.step(30);
    return giveReward(run, run.driver.runningLayer<SceneMenu>(), 60, tutorialRewardCaption(1), 120);
}

// The first milestone, a combo of 150, granted from the game screen.
bool overGame(TourRun& run) {
    GameFace* game = startGame(run);
    if (!game) return false;
    playFor(run, 2.0f);
    const std::string caption = numbered(ResourceMap::getInstance()->getStr("eLocalizeMsgComboTitle"), 150);
    return giveReward(run, dynamic_cast<engine::Node*>(game), 64, caption, 500);
}

}  // namespace

void addRewardPopupStates(std::vector<TourState>& states) {
    states.push_back({"reward-popup-menu", overMenu});
    states.push_back({"reward-popup-game", overGame});
}
