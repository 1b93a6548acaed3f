// Theme rewards: claiming a completed theme's dance card, pointing at a waiting
// reward, announcing the themes a draw completed.
#include <string>

#include "collection/SceneUpgrade.h"
#include "collection/UpgradeParts.h"
#include "data/LevelManager.h"
#include "data/ResourceMap.h"
#include "data/UserOptions.h"
#include "engine/LabelBMFont.h"
#include "engine/Log.h"
#include "engine/ScrollView.h"
#include "engine/Sprite.h"
#include "engine/UserDefault.h"
#include "engine/actions/Actions.h"
#include "ui/Numbered.h"
#include "ui/Placement.h"
#include "ui/TutorialReward.h"

using namespace engine;

namespace {
constexpr int kClaimZ = 112;
constexpr int kClaimTitleZ = 113;
// Below kClaimZ, so the light shines from behind the card although it is added later.
constexpr int kBackLightZ = 110;
constexpr float kRewardFadeSeconds = 0.4f;
constexpr float kHoldSeconds = 1.1f;
// Claiming this theme's card is the pleasing moment after which the menu may ask for a review.
constexpr int kReviewTheme = 17;
constexpr int kTutorialRewardTheme = 15;

// The message "<theme> theme collected.": the table's text with the theme's name in
// place of its "%s" (a language may leave the name out). The table's text is never
// used as a format.
std::string themeCollectedMessage(int theme) {
    ResourceMap* texts = ResourceMap::getInstance();
    std::string text = texts->getStr("eLocalizeMsgCollectAll");
    const size_t at = text.find("%s");
    // Replaces just the first "%s", two characters long. A text without it is returned as it
    // stands.
    if (at != std::string::npos) text.replace(at, 2, texts->getStr(numbered("eLocalizeTikoTheme%d", theme).c_str()));
    return text;
}
}  // namespace

// Gives the theme's dance card and shows it. The caller must have checked that the theme is
// complete and the card not yet owned, as ccTouchesEnded does.
void SceneUpgrade::claimThemeReward(int theme) {
    const int card = LevelManager::getInstance()->getTikocardRewardDanceCard(theme);
    showClaimedCard(card);
    UserOptions* options = UserOptions::getInstance();
    // Has to come before refreshScrollViewListBtn, which reads the ownership to leave out the
    // shadow and the button.
    options->setDanceCard(card, 1);
    // A failed save is only logged: the card stays set in the options and the rest of the claim
    // goes on.
    if (!options->saveData()) log("SceneUpgrade: dance card %d of theme %d not saved", card, theme);
    refreshScrollViewListBtn(theme);
    if (rowHint[theme]) rowHint[theme]->setVisible(false);
    if (theme == kReviewTheme) options->setPossitiveEnd(true);
    playUpgradeSound("sound/getDanceCard.mp3");
}

// Shows the card as four separate sprites and labels, each running its own copy of the same
// timeline and removing itself at the end. No member keeps them, so there is nothing to clean up
// afterwards.
void SceneUpgrade::showClaimedCard(int card) {
    ResourceMap* texts = ResourceMap::getInstance();
    const std::string family = texts->getPathInfoDanceType(card);
    const std::string tier = texts->getPathInfoDanceLv(1);
    Sprite* back = imageSprite(("SceneDanceCardDetail/LVBack/" + family + "_" + tier + ".png").c_str());
    Sprite* art = imageSprite(("SceneDanceCardDetail/CardImg/" + family + "/" + numbered("%d.png", card + 1)).c_str());
    Sprite* mark = imageSprite("SceneDanceCardDetail/LVMark/1.png");
    LabelBMFont* title = LabelBMFont::create(texts->getDancecardNameEn(card), texts->getPathInfoDanceFont(1),
                                             LabelBMFont::AUTOMATIC_WIDTH, TextHAlignment::CENTER);
    struct Piece {
        Node* node;
        float x, y;
        int z;
    };
    const Piece pieces[] = {{back, 360, 640, kClaimZ}, {art, 360, 637, kClaimZ}, {mark, 360, 448, kClaimZ},
                            {title, 360, 840, kClaimTitleZ}};
    for (const Piece& p : pieces) {
        p.node->setPosition(designPos(p.x, p.y));
        p.node->setOpacity(0);
        addChild(p.node, p.z);
        // Only the back piece carries the light's callbacks, so they run once. The others get a
        // delay of 0 in the same places, which keeps all four in step.
        const bool isBack = p.node == back;
        FiniteTimeAction* afterFadeIn = isBack ? static_cast<FiniteTimeAction*>(CallFunc::create([this] { callBackShowBackLight(); }))
                                               : DelayTime::create(0);
        FiniteTimeAction* afterHold = isBack ? static_cast<FiniteTimeAction*>(CallFunc::create([this] { callBackHideBackLight(); }))
                                             : DelayTime::create(0);
        // Fades in until 0.4 s, when the light appears, holds until 1.5 s, when the light goes,
        // and fades out until 1.9 s.
        p.node->runAction(Sequence::create(FadeIn::create(kRewardFadeSeconds), afterFadeIn, DelayTime::create(kHoldSeconds),
                                           afterHold, FadeOut::create(kRewardFadeSeconds), RemoveSelf::create()));
    }
}

void SceneUpgrade::callBackShowBackLight() {
    // A second claim can begin while the first is still on show. Its light replaces the old one,
    // which would otherwise lose its only pointer and stay.
    if (backLight) backLight->removeFromParentAndCleanup(true);
    backLight = placeSprite(this, imageSprite("ScenePoupDanceSkill/game_card_effect.png"), 360, 606, kBackLightZ);
}

void SceneUpgrade::callBackHideBackLight() {
    if (backLight) backLight->removeFromParentAndCleanup(true);
    backLight = nullptr;
}

// Looks for the first complete theme whose card is still unclaimed, scrolls to it and shows its
// hint. It stops there, so later waiting themes are not pointed at until a later call.
void SceneUpgrade::setCheckRewardDanceCard() {
    LevelManager* levels = LevelManager::getInstance();
    const UserOptions* options = UserOptions::getInstance();
    for (int theme = 0; theme < kThemeCount; ++theme) {
        if (!getTikoCardAllOpen(theme) || options->getDanceCard(levels->getTikocardRewardDanceCard(theme)) > 0) continue;
        setMoveToDanceCardRewardByLine(theme);
        if (rowHint[theme]) rowHint[theme]->setVisible(true);
        return;
    }
}

// Makes the list the saved and visible view if it wasn't, then jumps to the theme's row without
// animation.
void SceneUpgrade::setMoveToDanceCardRewardByLine(int theme) {
    UserDefault* defaults = UserDefault::getInstance();
    if (defaults->getIntegerForKey("listType", 1) != 1) {
        defaults->setIntegerForKey("listType", 1);
        flushDefaults("listType");
        refreshListType();
    }
    // Theme 0 gives the offset of the list's top, -(listHeight - kViewHeight). Each further theme
    // moves the content up by one row step, so theme 3 lies 3 * 210 = 630 further on.
    if (listView) listView->setContentOffset(Vec2(0, 210 * theme - (listHeight - kViewHeight)), false);
}

// Closes the result, then compares the themes' completeness before and after the draw. Each newly
// completed theme gets its reward button rebuilt, but only the first is announced, so there is a
// single message and a single place to scroll to.
void SceneUpgrade::callBackPopupResultGet(Ref*) {
    // A second press that arrives after the result has closed must not announce the theme again.
    if (!isResultShowing) return;
    closeResult();
    int first = -1;
    for (int theme = 0; theme < kThemeCount; ++theme) {
        if (themeDoneBefore[theme] || !themeDoneAfter[theme]) continue;
        refreshScrollViewListBtn(theme);
        if (first < 0) first = theme;
    }
    if (first >= 0) announceCompletedTheme(first);
}

void SceneUpgrade::announceCompletedTheme(int theme) {
    playUpgradeSound("sound/tikocard_reward.mp3");
    showPopupMsg(true, themeCollectedMessage(theme).c_str());
    setMoveToDanceCardRewardByLine(theme);
    const int card = LevelManager::getInstance()->getTikocardRewardDanceCard(theme);
    // The card may already be owned, and then there is no button for the hint to point at.
    if (UserOptions::getInstance()->getDanceCard(card) <= 0 && rowHint[theme]) rowHint[theme]->setVisible(true);
}

// Announces the tutorial's theme once each tutorial reward has a value above 0; the first one
// lacking ends the check. Nothing is recorded here, so every call made with all of them present
// plays the sound and shows the message again.
void SceneUpgrade::setCheckRewardTheme() {
    UserDefault* defaults = UserDefault::getInstance();
    for (const TutorialRewardRow& row : kTutorialRewards)
        if (defaults->getIntegerForKey(row.rewardKey, 0) <= 0) return;
    playUpgradeSound("sound/tikocard_reward.mp3");
    showPopupMsg(true, themeCollectedMessage(kTutorialRewardTheme).c_str());
}
