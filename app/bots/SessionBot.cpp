#include "app/bots/SessionBot.h"

using namespace engine;

SessionBot::SessionBot(uint32_t seed, float tapsPerSecond, float missChance)
    : pace_(seed, tapsPerSecond), GameBot_(missChance) {}

// Each part answers only on its own screen; they are asked in the records' order.
bool SessionBot::decide(Scene* scene, float dt, Vec2& tap) {
    if (!pace_.due(dt)) return false;
#define ZIBBO_SESSION_BOT_DECIDE(id, name, layer, tour, bot) id##Bot_.decide(scene, pace_, tap) ||
    const bool acted = ZIBBO_SCREENS(ZIBBO_SESSION_BOT_DECIDE) false;
#undef ZIBBO_SESSION_BOT_DECIDE
    if (!acted) return false;
    ++taps_;
    return true;
}
