#include "game/GameBot.h"

#include "app/AppManager.h"
#include "app/BotPace.h"
#include "engine/ShownScene.h"
#include "game/BoosterBot.h"
#include "game/GameLayer.h"

using namespace engine;

namespace {
bool isCorrect(int32_t kind) { return kind != Banana; }
bool isStep(int32_t kind) { return kind == Step || kind == TimeBonus || kind == Fever; }
}  // namespace

bool GameBot::decide(Scene* scene, BotPace& pace, Vec2& tap) {
    GameLayer* game = shownLayer<GameLayer>(scene);
    if (game && game->isItemSelectShow) return pickBoosters(*game, pace, tap);
    if (!game || game->isGameOver || game->isLeaving || game->getIsPopupShow() || game->isDanceCardInput) return false;

    // The lane of the step; a dance card only when no step is there.
    int lane = isStep(game->rows[0][LaneLeft]) ? LaneLeft : LaneRight;
    if (!isCorrect(game->rows[0][lane])) lane = 1 - lane;
    if (pace.uniform() < missChance_ && !isCorrect(game->rows[0][1 - lane])) {
        lane = 1 - lane;
        ++misses_;
    }
    tap = game->laneTapPoint(lane);
    pace.next();
    return true;
}
