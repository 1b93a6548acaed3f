#include "app/SessionBot.h"

#include "data/UserOptions.h"

using namespace engine;

SessionBot::SessionBot(uint32_t seed, float tapsPerSecond, float missChance)
    : pace_(seed, tapsPerSecond), game_(missChance) {}

bool SessionBot::decide(Scene* scene, float dt, Vec2& tap) {
    book_.watch(scene);
    if (!pace_.due(dt)) return false;
    const int plays = UserOptions::getInstance()->getPlayCnt();
    // Counted from the session's start, or from a new player's record.
    if (playsAtBookVisit_ < 0 || plays < playsAtBookVisit_) playsAtBookVisit_ = plays;
    menu_.setBookDue(plays > playsAtBookVisit_);
    const int visits = book_.visitsMade();
    bool acted = menu_.decide(scene, pace_, tap) || pause_.decide(scene, pace_, tap);
    if (!acted && (game_.decide(scene, pace_, tap) || result_.decide(scene, pace_, tap))) {
        acted = true;
        // Back on the menu, the coins this game brings are spent in the collection first.
        menu_.visitCollection = true;
    }
    if (!acted) acted = upgrade_.decide(scene, pace_, tap) || book_.decide(scene, pace_, tap);
    if (book_.visitsMade() > visits) playsAtBookVisit_ = plays;
    if (!acted) return false;
    ++taps_;
    return true;
}
