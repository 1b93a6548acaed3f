#include <cstdio>
#include <string>
#include <vector>

#include "app/ScreenLayout.h"
#include "data/UserOptions.h"
#include "engine/LabelBMFont.h"
#include "engine/LabelTTF.h"
#include "engine/Log.h"
#include "engine/Sprite.h"
#include "engine/actions/Actions.h"
#include "game/GameLayer.h"
#include "game/ResultSteps.h"
#include "services/BGMManager.h"
#include "ui/FrameLoop.h"

using namespace engine;

namespace {
constexpr float kCountStepSeconds = 0.03f;
constexpr int kCoinEffectZ = 200;
constexpr float kCardY = 392;
constexpr float kCoinX[kLevelTiers] = {153, 285, 414, 568};

// Stages of the count-up: fevers of each tier, then its bonus percent, then its
// coins; then the achievement coins.
constexpr int kFeverStage = 0;
constexpr int kPercentStage = 4;
constexpr int kCoinStage = 8;
constexpr int kAchieveStage = 12;

struct CardEffect {
    const char* folder;
    int first;
};
// Each tier's card flash, frames first..8.
constexpr CardEffect kCardEffects[kLevelTiers] = {
    {"ScenePopupResult/cardEffect_silver/", 0},
    {"ScenePopupResult/cardEffect_green/", 1},
    {"ScenePopupResult/cardEffect_orange/", 1},
    {"ScenePopupResult/cardEffect_gold/", 0},
};

void showCoins(GameLayer& game) {
    if (game.resultNodes.coinLabel) game.resultNodes.coinLabel->setString(withCommas(game.shownCoins));
}

// Stage t: one more fever of tier t on its count; when all are shown the card flashes.
void countFevers(GameLayer& game, int tier) {
    if (game.feverCntByTier[tier] == 0) {
        if (tier == kLevelTiers - 1) {
            game.countStage = kAchieveStage;
            handOverToAchievements(game);
        } else {
            game.countStage = kFeverStage + tier + 1;
        }
        return;
    }
    game.shownFeverCnt[tier] += 1;
    game.refreshPopupResultCardCnt(tier);
    if (game.shownFeverCnt[tier] < game.feverCntByTier[tier]) return;
    game.countStage = kPercentStage + tier;
    // Set first: the effect's end clears it, and counting waits until then.
    game.isCardEffectRun = true;
    game.addEffectResultCardEffect(tier);
}

// Stage 4 + t: the tier's bonus percent climbs to its total.
void countPercent(GameLayer& game, int tier) {
    game.shownBonusRate[tier] += resultPercentStep(game.shownBonusRate[tier], game.bonusRateByTier[tier]);
    game.refreshPopupResultCardPercent(tier);
    if (game.shownBonusRate[tier] < game.bonusRateByTier[tier]) return;
    game.countStage = kCoinStage + tier;
    game.addEffectResultGetCoin(tier);
}

// Stage 8 + t: the tier's coins join the coin label; then the next tier.
void countTierCoins(GameLayer& game, int tier) {
    BGMManager::getInstance()->playEffect("sound/result_coin_effect.mp3");
    const double step = resultCountStep(game.tierCoins[tier] - game.shownTierCoins[tier]);
    game.shownTierCoins[tier] += step;
    game.shownCoins += step;
    showCoins(game);
    if (game.shownTierCoins[tier] < game.tierCoins[tier]) return;
    if (tier == kLevelTiers - 1) {
        game.countStage = kAchieveStage;
        handOverToAchievements(game);
    } else {
        game.countStage = kFeverStage + tier + 1;
    }
}

// Stage 12: the combo record's coins, once it has named them.
void countAchieveCoins(GameLayer& game) {
    if (game.achieveCoins > 0 && game.achieveCoins > game.shownAchieveCoins) {
        const double step = resultCountStep(game.achieveCoins - game.shownAchieveCoins);
        game.shownCoins += step;
        game.shownAchieveCoins += step;
        showCoins(game);
    }
    game.countTick = 0;
}
}  // namespace

std::string withCommas(double value) {
    char text[256];
    UserOptions::addComma(value, text, 0);
    return text;
}

void handOverToAchievements(GameLayer& game) {
    log("GameLayer: the result is counted; the combo record and milestones follow");
    game.showPopupAchivement(true);
}

void GameLayer::runCheckPopupResultBackEffect(float dt) {
    if (score == 0 || isCardEffectRun) return;
    if (countDelay > 0) {
        countDelay -= dt;
        return;
    }
    // Past the first wait the tick is kept, so one step runs every frame until the
    // achievement coins, which reset it after each step.
    countTick += dt;
    if (countTick <= kCountStepSeconds) return;
    if (countStage < kPercentStage)
        countFevers(*this, countStage - kFeverStage);
    else if (countStage < kCoinStage)
        countPercent(*this, countStage - kPercentStage);
    else if (countStage < kAchieveStage)
        countTierCoins(*this, countStage - kCoinStage);
    else
        countAchieveCoins(*this);
}

void GameLayer::refreshPopupResultCardCnt(int tier) {
    char text[32];
    std::snprintf(text, sizeof text, "x %d", shownFeverCnt[tier]);
    if (LabelTTF* label = resultNodes.countLabels[tier]) label->setString(text);
}

void GameLayer::refreshPopupResultCardPercent(int tier) {
    char text[32];
    std::snprintf(text, sizeof text, "+%d%%", shownBonusRate[tier]);
    if (LabelBMFont* label = resultNodes.percentLabels[tier]) label->setString(text);
}

void GameLayer::addEffectResultCardEffect(int tier) {
    const CardEffect& effect = kCardEffects[tier];
    std::vector<std::string> frames;
    for (int i = effect.first; i <= 8; ++i) frames.push_back(effect.folder + std::to_string(i) + ".png");
    Sprite* card = resultNodes.cards[tier];
    if (!card) {
        callBackPopupResultCardEffectEnd(nullptr);
        return;
    }
    card->runAction(Sequence::create(imagesOnce(frames, 0.13f),
                                     CallFunc::create([this] { callBackPopupResultCardEffectEnd(nullptr); })));
    BGMManager::getInstance()->playEffect("sound/Result_Card.mp3");
}

void GameLayer::callBackPopupResultCardEffectEnd(Ref*) { isCardEffectRun = false; }

void GameLayer::addEffectResultGetCoin(int tier) {
    std::vector<std::string> frames;
    for (int i = 1; i <= 4; ++i)
        frames.push_back("ScenePopupResult/getCoin/score_effect_coin" + std::to_string(tier + 1) + "-" +
                         std::to_string(i) + ".png");
    Sprite* coin = placeSprite(this, imageSprite(frames.front().c_str()), kCoinX[tier], kCardY + 50, kCoinEffectZ);
    coin->runAction(Sequence::create(imagesOnce(frames, 0.12f), RemoveSelf::create()));
}
