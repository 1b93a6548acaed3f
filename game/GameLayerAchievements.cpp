#include "engine/Log.h"
#include "game/GameLayer.h"

// The combo records, milestones and achievements replace this.
void GameLayer::setCheckGetAllMsg() { engine::log("GameLayer: collection message is not built yet"); }

// Placeholders until the combo achievements, the combo record and the milestone
// characters are built: the result hands over to them and goes on.
void GameLayer::setCheckAcheivement() { engine::log("GameLayer: combo achievements are not built yet"); }

void GameLayer::showPopupAchivement(bool) { engine::log("GameLayer: combo record banner is not built yet"); }

bool GameLayer::setCheckTutorialReward() {
    engine::log("GameLayer: milestone rewards are not built yet");
    return false;
}
