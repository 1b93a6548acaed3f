#include "app/SessionBot.h"

using namespace engine;

SessionBot::SessionBot(uint32_t seed, float tapsPerSecond, float missChance)
    : pace_(seed, tapsPerSecond), game_(missChance) {}

bool SessionBot::decide(Scene* scene, float dt, Vec2& tap) {
    if (!pace_.due(dt)) return false;
    bool acted = menu_.decide(scene, pace_, tap) || pause_.decide(scene, pace_, tap);
    if (!acted && (game_.decide(scene, pace_, tap) || result_.decide(scene, pace_, tap))) {
        acted = true;
        // Back on the menu, the coins this game brings are spent in the collection first.
        menu_.visitCollection = true;
    }
    if (!acted) acted = upgrade_.decide(scene, pace_, tap);
    if (!acted) return false;
    ++taps_;
    return true;
}
