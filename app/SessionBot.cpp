#include "app/SessionBot.h"

using namespace engine;

SessionBot::SessionBot(uint32_t seed, float tapsPerSecond, float missChance)
    : pace_(seed, tapsPerSecond), game_(missChance) {}

bool SessionBot::decide(Scene* scene, float dt, Vec2& tap) {
    if (!pace_.due(dt)) return false;
    if (!menu_.decide(scene, pace_, tap) && !pause_.decide(scene, pace_, tap) && !game_.decide(scene, pace_, tap) && !result_.decide(scene, pace_, tap))
        return false;
    ++taps_;
    return true;
}
