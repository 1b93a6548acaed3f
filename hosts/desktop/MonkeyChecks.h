#pragma once
#include <cstdint>
#include <map>
#include <set>
#include <string>

#include "hosts/desktop/StateDigest.h"

namespace engine {
class HeadlessDriver;
}

// What must hold after every frame of a monkey run, whatever was pressed: no
// missing asset, no failed save, coins and stocks never negative and counters that
// only grow never going back, a known screen running, only popups that screen may
// open, and no screen stuck: with a player pressing all the while, the screen
// (scene, popups, labels, coins) changes at least once within kStuckSeconds.
class MonkeyChecks {
public:
    static constexpr float kStuckSeconds = 90;

    // checkStuck: off for a person's recording, who may well sit and look.
    explicit MonkeyChecks(engine::HeadlessDriver& driver, bool checkStuck = true)
        : driver_(driver), checkStuck_(checkStuck) {}

    // Empty when all holds, else what failed. inBackground: the app is paused, so
    // a screen that does not move is no fault.
    std::string afterFrame(float dt, bool inBackground);
    // At the end: the save read afresh equals what the game holds, and the
    // database passes SQLite's integrity check.
    std::string atEnd();

    // Screens and popup names met, with the frames each was on show.
    const std::map<std::string, long>& screensSeen() const { return screens_; }
    const std::map<std::string, long>& popupsSeen() const { return popups_; }

private:
    std::string checkPlayer();
    std::string checkScreen(float dt, bool inBackground);
    std::string checkLog();

    engine::HeadlessDriver& driver_;
    bool checkStuck_;
    std::map<std::string, long> screens_;
    std::map<std::string, long> popups_;
    size_t logRead_ = 0;
    int lastPlayCnt_ = 0;
    int lastFeverCnt_ = 0;
    uint32_t signature_ = 0;
    float unchanged_ = 0;
};
