/*
 * Shows the ranking popup, a board with one button for the leaderboards and one for the
 * achievements, and passes a choice on to the host through NativeUtils. The shade is a child of
 * the scene, while the board, captions and buttons share one layer, so closing removes just those
 * two nodes and then clears the pointers into them. A non-null rankShade means the popup is built,
 * and a second request to open it returns at once. The layout is worked out from the board's
 * rectangle and the pictures' own heights, so the board has to be placed first.
 */
#include "app/host/NativeUtils.h"
#include "data/ResourceMap.h"
#include "data/UserOptions.h"
#include "engine/Layer.h"
#include "engine/Menu.h"
#include "engine/Sprite.h"
#include "menu/SceneMenu.h"
#include "services/AppManager.h"
#include "ui/ClickSound.h"
#include "ui/ImageButton.h"
#include "ui/PopupShade.h"

using namespace engine;

namespace {
constexpr const char* kRankingPopup = "ranking";
constexpr int kRankShadeZ = 120;
constexpr int kRankLayerZ = 200;
constexpr int kBoardZ = 120;
constexpr int kRankFrontZ = 125;
// The two game-service buttons and their captions stand this far either side of the middle.
constexpr float kColumn = 90;

// Only Korean has captions of its own.
const char* captionPicture(bool ranking) {
    const bool korean = ResourceMap::getInstance()->getNowLan() == ResourceMap::kKorean;
    if (ranking) return korean ? "SceneMenu/Rank/ranking_text_ranking_ko.png" : "SceneMenu/Rank/ranking_text_ranking_en.png";
    return korean ? "SceneMenu/Rank/ranking_text_achievement_ko.png" : "SceneMenu/Rank/ranking_text_achievement_en.png";
}
}  // namespace

void SceneMenu::initPopupRank() {
    isRankShowing = false;
    rankShade = nullptr;
    rankLayer = nullptr;
    rankBoard = rankCaptionLeft = rankCaptionRight = nullptr;
    leaderboardButton = achievementButton = rankCloseButton = nullptr;
}

void SceneMenu::showPopupRank(bool show) {
    if (!show) {
        popups.pop(kRankingPopup);
        if (rankShade) rankShade->removeFromParentAndCleanup(true);
        if (rankLayer) rankLayer->removeFromParentAndCleanup(true);
        initPopupRank();
        return;
    }
    if (rankShade) return;
    const float middle = AppManager::getInstance()->canvasWidth * 0.5f;
    rankShade = createPopupShade();
    addChild(rankShade, kRankShadeZ);
    rankLayer = Layer::create();
    rankBoard = placeSprite(rankLayer, imageSprite("SceneMenu/Rank/ranking_board.png"), 360, 640, kBoardZ);
    // Measured in the layer's own coordinates, which the captions and buttons below are placed in
    // as well.
    const Rect board = rankBoard->getBoundingBox();

    rankCaptionLeft = imageSprite(captionPicture(true));
    // The caption's lower edge stands 30 above the board's: with the board's bottom at 300 and a
    // caption 40 high, the centre is at 350. The right caption reuses this y, so both share a
    // centre line even if their heights differ.
    const float captionY = board.getMinY() + 30 + rankCaptionLeft->getContentSize().height / 2;
    rankCaptionLeft->setPosition(middle - kColumn, captionY);
    rankLayer->addChild(rankCaptionLeft, kRankFrontZ);
    rankCaptionRight = imageSprite(captionPicture(false));
    rankCaptionRight->setPosition(middle + kColumn, captionY);
    rankLayer->addChild(rankCaptionRight, kRankFrontZ);

    leaderboardButton = addImageButton(rankLayer, "SceneMenu/Rank/ranking_btn_1.png", "SceneMenu/Rank/ranking_btn_1_on.png",
                                      Vec2(middle - kColumn, 0), kRankFrontZ,
                                      [this](Ref* sender) { callBackMenuPopupRank1(sender); });
    // The height is known only once the button exists, so it is added at y 0 and moved afterwards.
    // It is read from the menu's first child, the item that carries the picture, not from the menu
    // itself.
    const float buttonHeight = leaderboardButton->getChildren().front()->getContentSize().height;
    leaderboardButton->setPositionY(board.getMaxY() - 51 - buttonHeight / 2);
    // Takes its y from the leaderboard button, so it has to be created after that one has been
    // moved to its final place.
    achievementButton = addImageButton(rankLayer, "SceneMenu/Rank/ranking_btn_2.png", "SceneMenu/Rank/ranking_btn_2_on.png",
                                      Vec2(middle + kColumn, leaderboardButton->getPositionY()), kRankFrontZ,
                                      [this](Ref* sender) { callBackMenuPopupRank2(sender); });
    rankCloseButton = addImageButton(rankLayer, "SceneMenu/Rank/setting_btn_cancle.png",
                                    "SceneMenu/Rank/setting_btn_cancle_on.png",
                                    Vec2(middle + 202, rankBoard->getPositionY() + 126), kRankFrontZ,
                                    [this](Ref* sender) { callBackMenuPopupRankClose(sender); });

    addChild(rankLayer, kRankLayerZ);
    openPopup(kRankingPopup, &SceneMenu::showPopupRank, &isRankShowing, rankLayer, kBoardZ);
    UserOptions::getInstance()->setActionPopup(rankShade, rankLayer);
}

void SceneMenu::callBackMenuRanking(Ref*) {
    showPopupRank(true);
    playClickSound();
}

// Signed out, the popup just closes: the game never asks the host to sign in.
void SceneMenu::callBackMenuPopupRank1(Ref*) {
    playClickSound();
    // The popup is taken down before the host is asked, so it is gone from the menu whether or not
    // a host screen follows.
    showPopupRank(false);
    if (NativeUtils::isSignedIn()) NativeUtils::showLeaderboards();
}

void SceneMenu::callBackMenuPopupRank2(Ref*) {
    playClickSound();
    showPopupRank(false);
    if (NativeUtils::isSignedIn()) NativeUtils::showAchievements();
}

void SceneMenu::callBackMenuPopupRankClose(Ref*) {
    playClickSound();
    showPopupRank(false);
}
