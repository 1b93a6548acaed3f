#pragma once
#include <cstdint>
#include <string>
#include <vector>

// The player's progress as the game holds it in memory, in the order a save
// writes it; two of them compare field by field.
struct PlayerSnapshot {
    double coin = 0;
    double tikoCardSumCoin = 0;
    int tikoCardMissCnt = 0;
    int playCnt = 0;
    int feverCnt = 0;
    std::vector<int> items;
    std::vector<int> danceCards;
    std::vector<int> tikoCards;

    bool operator==(const PlayerSnapshot& other) const;
    bool operator!=(const PlayerSnapshot& other) const { return !(*this == other); }
    // "coin 1200, items 1 0 2 ..., ...": what a log line shows of it.
    std::string describe() const;
};

PlayerSnapshot snapshotPlayer();

// Where a run ends, as two short hashes a recording and its replay must agree on:
// the saved state (the save database read afresh and the user defaults re-read
// from their file) and the screen (which one, its popups, and every node on show:
// kind, place, look and text).
struct StateDigest {
    uint32_t save = 0;
    uint32_t screen = 0;
    std::string saveText;    // what was hashed, for a look when two disagree
    std::string screenText;
};

// Reads the save files of the writable directory again, replacing what the game
// holds: only at the end of a run.
uint32_t hashText(const std::string& text);
std::string describeScreen();
StateDigest takeStateDigest();
// "digest save 1a2b3c4d screen 5e6f7a8b (menu)"
std::string digestLine(const StateDigest& digest);
