#include "menu/MenuBot.h"

#include "app/BotPace.h"
#include "engine/ShownScene.h"
#include "menu/SceneMenu.h"

using namespace engine;

bool MenuBot::decide(Scene* scene, BotPace& pace, Vec2& tap) {
    SceneMenu* menu = shownLayer<SceneMenu>(scene);
    if (!menu || menu->getIsPopupShowing() || !menu->startButton()) return false;
    tap = menu->startButton()->convertToWorldSpaceAR(Vec2());
    pace.holdFor(2.0f);  // the fade to the game takes over
    return true;
}
