#include <cstdio>
#include <string>

#include "services/AppManager.h"
#include "app/Screens.h"
#include "app/host/GameServiceIds.h"
#include "app/host/NativeUtils.h"
#include "services/BGMManager.h"
#include "data/MilestoneRewards.h"
#include "data/ResourceMap.h"
#include "data/UserOptions.h"
#include "engine/Layer.h"
#include "engine/Log.h"
#include "engine/UserDefault.h"
#include "game/GameLayer.h"
#include "game/PopupParts.h"

using namespace engine;

namespace {
constexpr int kRewardPopupZ = 500;

// The game service's combo achievements: the first not yet reported whose combo
// this game passed.
struct ComboAchievementRow {
    const char* key;
    int above;
};
constexpr ComboAchievementRow kComboAchievements[] = {
    {"achievementCombo100", 99},    {"achievementCombo300", 299},   {"achievementCombo500", 499},
    {"achievementCombo1000", 999},  {"achievementCombo3000", 2999}, {"achievementCombo5000", 4999},
};

std::string themeMessage(int theme) {
    ResourceMap* texts = ResourceMap::getInstance();
    const std::string themeKey = "eLocalizeTikoTheme" + std::to_string(theme);
    char text[512];
    std::snprintf(text, sizeof text, texts->getStr("eLocalizeMsgCollectAll"), texts->getStr(themeKey.c_str()));
    return text;
}
}  // namespace

void GameLayer::initPopupAchivement() {
    achievementLayer = nullptr;
    isAchievementChecked = false;
    isGoToCollection = false;
    milestonesGranted = 0;
}

// One achievement at most per game; one missed while signed out waits for a later game.
void GameLayer::setCheckAcheivement() {
    UserDefault* defaults = UserDefault::getInstance();
    for (int i = 0; i < static_cast<int>(sizeof kComboAchievements / sizeof kComboAchievements[0]); ++i) {
        const ComboAchievementRow& row = kComboAchievements[i];
        if (defaults->getIntegerForKey(row.key, 0) > 0 || bestComboCnt <= row.above) continue;
        if (!NativeUtils::isSignedIn()) {
            log("GameLayer: not signed in; %s waits for a later game", row.key);
            return;
        }
        NativeUtils::unlockAchievement(GameServiceIds::comboAchievements[i]);
        defaults->setIntegerForKey(row.key, 1);
        if (!defaults->flush()) log("GameLayer: %s not flushed", row.key);
        return;
    }
}

// The combo record, once per result, after its count: the coins are paid, the
// record posted, and the banner slides in while the result counts the coins on.
void GameLayer::showPopupAchivement(bool show) {
    if (!show) {
        removeNode(achievementLayer);
        return;
    }
    if (isAchievementChecked) return;
    isAchievementChecked = true;
    const int record = comboRecordReward(bestComboCnt);
    if (record <= 0) return;
    payComboRecord(record);
    if (NativeUtils::isSignedIn())
        NativeUtils::submitScore(GameServiceIds::comboBoard, bestComboCnt);
    else
        log("GameLayer: not signed in; the combo record %d is kept on this device only", record);

    achievementLayer = Layer::create();
    comboBanner.build(achievementLayer, record);
    comboBanner.slideIn();
    result.setAchieveCoins(record);
    addChild(achievementLayer, ComboRecordBanner::kZ);
}

bool GameLayer::isMilestoneWaiting() const {
    const UserOptions* options = UserOptions::getInstance();
    const MilestoneStats stats{bestComboCnt, score, options->getPlayCnt(), options->getFeverCnt()};
    return nextMilestone(stats, milestonesGranted) >= 0;
}

// The result's menu button: one milestone character per press, none outside the
// result (the back key in play leaves through the same button).
bool GameLayer::setCheckTutorialReward() {
    if (!isResultShow) return false;
    UserOptions* options = UserOptions::getInstance();
    const MilestoneStats stats{bestComboCnt, score, options->getPlayCnt(), options->getFeverCnt()};
    const int row = nextMilestone(stats, milestonesGranted);
    if (row < 0) return false;
    milestonesGranted |= 1u << row;
    grantMilestone(row);
    Node* popup = createRewardPopup();
    if (!popup) {
        log("GameLayer: slot %d granted, but no reward popup to show it", kMilestones[row].slot);
        return false;
    }
    AppManager* m = AppManager::getInstance();
    popup->setPosition(m->marginLeft, m->marginBottom);
    addChild(popup, kRewardPopupZ);
    return true;
}

// After a reward popup closed over the result: a theme whose four milestone
// characters are now all in has its message, which leads to the collection.
void GameLayer::setCheckGetAllMsg() {
    const CollectedTheme theme = collectedMilestoneTheme();
    if (theme.theme < 0) return;
    isGoToCollection = true;
    const std::string text = themeMessage(theme.theme);
    markThemeMessage(theme);
    BGMManager::getInstance()->playEffect("sound/tikocard_reward.mp3");
    showPopupMsg(true, text.c_str());
}
