#include "engine/Log.h"
#include "game/GameLayer.h"

using namespace engine;

// The pause popup and the in-game tutorial replace these.
void GameLayer::callBackMenu1(Ref*) { log("GameLayer: pause popup is not built yet"); }

void GameLayer::showPopupResume(bool) { log("GameLayer: pause popup is not built yet"); }

void GameLayer::showPopupTutorial(bool, int) { log("GameLayer: in-game tutorial is not built yet"); }

void GameLayer::callBackMenuPopupTutorialOk(Ref*) { log("GameLayer: in-game tutorial is not built yet"); }
