/*
 * Picks a character for a gacha spin and records it in the caller's slot table. A spin maps to an
 * odds row, whose grade weights are walked in type order until the drawn value is used up; once
 * the miss counter reaches the row's limit, the first unowned slot decides instead. The collection
 * is compared before and after the draw, so the caller can tell which slots and themes are new.
 */
#include "collection/GachaDraw.h"

#include <climits>
#include <cstdlib>

#include "data/LevelManager.h"
#include "engine/Log.h"

namespace {
const GachaOddsRow kStandardOdds{{50, 30, 15, 5}, -1, 5};
const GachaOddsRow kRareOdds{{30, 30, 25, 15}, -1, 2};

constexpr double kStandardPriceLimit = 1000;

long lrandBelow(long n) { return n > 0 ? lrand48() % n : 0; }
}  // namespace

const GachaOddsRow& gachaOddsRow(GachaOdds odds) { return odds == GachaOdds::Rare ? kRareOdds : kStandardOdds; }

GachaOdds gachaOddsFor(bool giftSpin, double spinPrice) {
    // A price of exactly 1000 still gets the standard odds; a gift gets the rare ones whatever its
    // price.
    return !giftSpin && spinPrice <= kStandardPriceLimit ? GachaOdds::Standard : GachaOdds::Rare;
}

int gachaWeightOf(GachaOdds odds, int characterType) {
    const GachaOddsRow& row = gachaOddsRow(odds);
    const int grade = LevelManager::getInstance()->getTikocardGrade(characterType);
    return grade >= 0 && grade < 4 ? row.gradeWeight[grade] : row.rewardOnlyWeight;
}

int gachaWeightSum(GachaOdds odds) {
    int sum = 0;
    for (int type = 0; type < kCharacterTypeCount; ++type) sum += gachaWeightOf(odds, type);
    return sum;
}

int gachaTypeForValue(GachaOdds odds, long r) {
    long total = 0;
    int last = 0;
    for (int type = 0; type < kCharacterTypeCount; ++type) {
        const int w = gachaWeightOf(odds, type);
        // Types with no positive weight are skipped, so the running total never falls. If the
        // first two weights are 50 and 30, r = 49 gives the first type and r = 50 the second.
        if (w <= 0) continue;
        total += w;
        last = type;
        if (r < total) return type;
    }
    // The positive weights outrun the sum the value is drawn from, so this is never
    // reached with r in range; a value beyond it lands on the last type.
    return last;
}

int gachaDrawByWeight(GachaOdds odds) { return gachaTypeForValue(odds, lrandBelow(gachaWeightSum(odds) + 1)); }

bool themeComplete(const std::array<int, kTikoSlotCount>& owned, int theme) {
    LevelManager* levels = LevelManager::getInstance();
    const int first = levels->getTikocardStartNumByLine(theme);
    const int count = levels->getTikocardCntByLine(theme);
    // A slot number outside the table makes the theme incomplete instead of reading past the
    // array.
    for (int slot = first; slot < first + count; ++slot)
        if (slot < 0 || slot >= kTikoSlotCount || owned[slot] <= 0) return false;
    return true;
}

GachaDraw drawCharacter(GachaOdds odds, int missCount, std::array<int, kTikoSlotCount>& owned,
                        const std::function<long(long n)>& valueBelow) {
    LevelManager* levels = LevelManager::getInstance();
    const int miss = missCount < 0 ? 0 : missCount;
    bool allOwned = true;
    for (int entry : owned) allOwned = allOwned && entry > 0;

    GachaDraw draw;
    // Under the standard odds, counters 0 to 4 draw by weight and 5 forces a new character. With a
    // full table there is nothing left to force, so the weights decide whatever the counter says.
    if (allOwned || miss < gachaOddsRow(odds).missLimit) {
        const long n = gachaWeightSum(odds) + 1;
        long r = valueBelow ? valueBelow(n) : lrandBelow(n);
        if (r < 0 || r >= n) r = 0;
        draw.drawnType = gachaTypeForValue(odds, r);
    } else {
        draw.byWeight = false;
        for (int slot = 0; slot < kTikoSlotCount; ++slot) {
            engine::log("==== i : %d,.. openFlag : %d", slot, owned[slot]);
            if (owned[slot] < 1) {
                draw.drawnType = levels->getTikocardTypeByLine(slot);
                break;
            }
        }
    }

    // This must run before the loop below marks the drawn slots, or a theme finished by this draw
    // would look finished already.
    for (int theme = 0; theme < kThemeCount; ++theme) draw.themeDoneBefore[theme] = themeComplete(owned, theme);
    for (int slot = 0; slot < kTikoSlotCount; ++slot) {
        if (levels->getTikocardTypeByLine(slot) != draw.drawnType) continue;
        if (owned[slot] <= 0) {
            draw.newSlots[slot] = true;
            draw.broughtNew = true;
        }
        owned[slot] = 1;
    }
    for (int theme = 0; theme < kThemeCount; ++theme) draw.themeDoneAfter[theme] = themeComplete(owned, theme);
    // A tampered counter at the top of the range stays there instead of wrapping.
    draw.missAfter = draw.broughtNew ? 0 : (miss < INT_MAX ? miss + 1 : miss);
    return draw;
}
