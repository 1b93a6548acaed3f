#pragma once
#include <array>
#include <functional>

#include "data/Collectables.h"

// The character gacha's draw, apart from the screen: which odds a spin uses, the
// draw by weight, the miss limit that guarantees a new character, and what the
// draw does to the collection. Nothing here touches the engine.

enum class GachaOdds { Standard, Rare };

struct GachaOddsRow {
    int gradeWeight[4];  // grades 0 to 3
    int rewardOnlyWeight;  // grade -1: never drawn, yet counted in the sum
    int missLimit;
};

const GachaOddsRow& gachaOddsRow(GachaOdds odds);

// The dearer spin and the gift use the rare odds; a spin of at most 1000 coins the standard ones.
GachaOdds gachaOddsFor(bool giftSpin, double spinPrice);

// The weight of a character type under the odds (-1 for the reward-only ones).
int gachaWeightOf(GachaOdds odds, int characterType);
// The sum of all 68 weights, the -1 entries included: r is drawn from 0 .. sum.
int gachaWeightSum(GachaOdds odds);
// The type that the value r (0 .. sum) lands on when the types are walked in order.
int gachaTypeForValue(GachaOdds odds, long r);
// One draw by weight with the game's random source (lrand48).
int gachaDrawByWeight(GachaOdds odds);

// The slots owned before a draw, and what the draw made of them.
struct GachaDraw {
    int drawnType = 0;
    bool byWeight = true;         // false: the miss limit chose the first unowned slot
    bool broughtNew = false;
    int missAfter = 0;            // the miss counter to save
    std::array<bool, kTikoSlotCount> newSlots{};   // slots the draw made owned
    std::array<bool, kThemeCount> themeDoneBefore{};
    std::array<bool, kThemeCount> themeDoneAfter{};
};

// Draws one character: by weight while the miss counter is below the odds' limit or
// every slot is owned, else the first unowned slot's character. `owned` is the
// player's slot table (above 0 owned) and is updated: every slot of the drawn type
// becomes owned. A miss counter out of range counts from 0 (negative) or as at the
// limit (huge). `valueBelow(n)` gives a uniform value in 0 .. n-1; by default lrand48() % n.
GachaDraw drawCharacter(GachaOdds odds, int missCount, std::array<int, kTikoSlotCount>& owned,
                        const std::function<long(long n)>& valueBelow = {});

// True when every slot of the theme is owned in the table.
bool themeComplete(const std::array<int, kTikoSlotCount>& owned, int theme);
