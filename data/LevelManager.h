#pragma once

// Stateless balance tables: prices, chances, rewards, item strengths, the
// numbering of the character collection and the per-level pacing values.
// Nothing here touches the engine except the log.
class LevelManager {
public:
    static LevelManager* getInstance();

    // Dance cards: tier (0..3) of the card's current level and its bonus coins.
    int getCardLvType(int danceCardId);
    double getCardLvGetBonusCoinRate(int danceCardId);
    double getCardUpgradePrice(int cardLevel);
    double getCardUpgradeRate(int cardLevel);

    // Character collection: the argument of getTikocardTypeByLine is a slot.
    int getTikocardTypeByLine(int slot);
    int getTikocardCntByLine(int theme);
    int getTikocardStartNumByLine(int theme);
    int getTikocardGrade(int characterType);
    int getTikocardRewardDanceCard(int theme);

    // Booster items.
    float getItemEffectTime(int itemId);
    int getItemFreeGetRate(int itemLevel);

    // Pace of a game by its level.
    int getLevelTouchNext(int level);
    float getLevelReduceTimeRate(int level);
    float getLevelMissReduceTime(int level);
    float getLevelDanceInputTime(int level);
    float getLevelDanceCardShowRate(int level);

private:
    LevelManager() = default;
};
