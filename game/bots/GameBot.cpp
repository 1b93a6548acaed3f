#include "game/bots/GameBot.h"

#include "app/bots/BotPace.h"
#include "engine/ShownScene.h"
#include "game/DanceSkillPopup.h"
#include "game/GameFace.h"
#include "game/GameRules.h"
#include "game/ItemSelectPopup.h"
#include "game/bots/BoosterBot.h"

using namespace engine;

namespace {
bool isCorrect(int32_t kind) { return kind != Banana; }
bool isStep(int32_t kind) { return kind == Step || kind == TimeBonus || kind == Fever; }
}  // namespace

bool GameBot::decide(Scene* scene, BotPace& pace, Vec2& tap) {
    GameFace* game = shownLayer<GameFace>(scene);
    if (game && game->isOpen(ItemSelectPopup::kName)) return pickBoosters(*game, pace, tap);
    if (!game) return false;
    const GameRules& rules = game->rules();
    if (rules.isGameOver || game->isLeavingScreen() || rules.isDanceCardInput) return false;
    if (game->isOpen(DanceSkillPopup::kName)) return decideMission(*game, pace, tap);
    if (!game->openPopups().empty()) return false;

    // A dance card when one is there, else the lane of the step.
    int lane = isStep(rules.rows[0][LaneLeft]) ? LaneLeft : LaneRight;
    if (rules.rows[0][1 - lane] == DanceCard) lane = 1 - lane;
    if (!isCorrect(rules.rows[0][lane])) lane = 1 - lane;
    if (pace.uniform() < missChance_ && !isCorrect(rules.rows[0][1 - lane])) {
        lane = 1 - lane;
        ++misses_;
    }
    tap = game->laneTapPoint(lane);
    pace.next();
    return true;
}

// Reads the next arrow and presses its button, now and then the wrong one; after
// the tenth input, or once an input was wrong, it waits for the popup to close.
bool GameBot::decideMission(const GameFace& game, BotPace& pace, Vec2& tap) {
    const DanceSkillPopup& mission = game.danceSkillPopup();
    // A tutorial over the popup takes the touches first.
    if (game.topPopup() != DanceSkillPopup::kName || mission.entered() >= DanceSkillPopup::kInputs ||
        !mission.isAllRight())
        return false;
    int direction = mission.sequence()[mission.entered()];
    if (pace.uniform() < missionMissChance_) {
        direction = (direction + 1) % DanceSkillPopup::kDirections;
        ++missionMisses_;
    }
    tap = mission.buttonTapPoint(direction);
    pace.next();
    return true;
}
