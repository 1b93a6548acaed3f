#include "game/GameBot.h"

#include "app/BotPace.h"
#include "engine/ShownScene.h"
#include "game/BoosterBot.h"
#include "game/GameLayer.h"
#include "services/AppManager.h"

using namespace engine;

namespace {
bool isCorrect(int32_t kind) { return kind != Banana; }
bool isStep(int32_t kind) { return kind == Step || kind == TimeBonus || kind == Fever; }
}  // namespace

bool GameBot::decide(Scene* scene, BotPace& pace, Vec2& tap) {
    GameLayer* game = shownLayer<GameLayer>(scene);
    if (game && game->isItemSelectShow) return pickBoosters(*game, pace, tap);
    if (!game || game->isGameOver || game->isLeaving || game->isDanceCardInput) return false;
    if (game->isDanceSkillShow) return decideMission(*game, pace, tap);
    if (game->getIsPopupShow()) return false;

    // A dance card when one is there, else the lane of the step.
    int lane = isStep(game->rows[0][LaneLeft]) ? LaneLeft : LaneRight;
    if (game->rows[0][1 - lane] == DanceCard) lane = 1 - lane;
    if (!isCorrect(game->rows[0][lane])) lane = 1 - lane;
    if (pace.uniform() < missChance_ && !isCorrect(game->rows[0][1 - lane])) {
        lane = 1 - lane;
        ++misses_;
    }
    tap = game->laneTapPoint(lane);
    pace.next();
    return true;
}

// Reads the next arrow and presses its button, now and then the wrong one; after
// the tenth input, or once an input was wrong, it waits for the popup to close.
bool GameBot::decideMission(const GameLayer& game, BotPace& pace, Vec2& tap) {
    if (game.isTutorialShow || game.inputIndex >= GameLayer::kMissionInputs || !game.isInputAllOk) return false;
    int direction = game.inputSeq[game.inputIndex];
    if (pace.uniform() < missionMissChance_) {
        direction = (direction + 1) % GameLayer::kDirections;
        ++missionMisses_;
    }
    tap = game.danceButtonTapPoint(direction);
    pace.next();
    return true;
}
