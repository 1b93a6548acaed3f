#include "game/GameBot.h"

#include "app/AppManager.h"
#include "app/ScreenLayout.h"
#include "engine/Scene.h"
#include "game/GameLayer.h"
#include "menu/SceneMenu.h"

using namespace engine;

namespace {
template <class T>
T* layerOf(Scene* scene) {
    if (!scene) return nullptr;
    for (Node* child : scene->getChildren())
        if (T* layer = dynamic_cast<T*>(child)) return layer;
    return nullptr;
}

bool isCorrect(int32_t kind) { return kind != Banana; }
bool isStep(int32_t kind) { return kind == Step || kind == TimeBonus || kind == Fever; }
}  // namespace

GameBot::GameBot(uint32_t seed, float tapsPerSecond, float missChance)
    : state_(seed * 2654435761u + 1), interval_(1.0f / tapsPerSecond), missChance_(missChance) {}

float GameBot::nextUniform() {
    // xorshift64*: small, fast and reproducible from the seed.
    state_ ^= state_ >> 12;
    state_ ^= state_ << 25;
    state_ ^= state_ >> 27;
    return static_cast<float>((state_ * 2685821657736338717ull) >> 40) / static_cast<float>(1u << 24);
}

void GameBot::scheduleNextTap() { wait_ = interval_ * (0.6f + 0.8f * nextUniform()); }

bool GameBot::decide(Scene* scene, float dt, Vec2& tap) {
    wait_ -= dt;
    if (wait_ > 0) return false;

    if (layerOf<SceneMenu>(scene)) {
        tap = designPos(360, 304);
        wait_ = 2.0f;  // the fade to the game takes over
        return true;
    }
    GameLayer* game = layerOf<GameLayer>(scene);
    if (!game || game->isGameOver || game->isLeaving || game->getIsPopupShow() || game->isDanceCardInput) return false;

    // The lane of the step; a dance card only when no step is there.
    int lane = isStep(game->rows[0][LaneLeft]) ? LaneLeft : LaneRight;
    if (!isCorrect(game->rows[0][lane])) lane = 1 - lane;
    if (nextUniform() < missChance_ && !isCorrect(game->rows[0][1 - lane])) {
        lane = 1 - lane;
        ++misses_;
    }
    const float width = AppManager::getInstance()->canvasWidth;
    tap = Vec2(lane == LaneLeft ? width * 0.25f : width * 0.75f, AppManager::getInstance()->canvasHeight * 0.35f);
    ++taps_;
    scheduleNextTap();
    return true;
}
