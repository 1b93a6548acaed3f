// The ranking popup and the review prompt of the main menu.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/host/StorePage.h"
#include "data/ResourceMap.h"
#include "engine/Director.h"
#include "engine/LabelTTF.h"
#include "engine/Layer.h"
#include "tests/e2e/MenuSession.h"

using namespace engine;

class MenuRankReviewTest : public MenuTest {};

TEST_F(MenuRankReviewTest, TheRankingPopupLaysItsBoardCaptionsAndButtonsOut) {
    for (float height : {1920.0f, 2400.0f}) {
        SceneMenu* m = launchPastTutorial({}, 1080, height);
        ASSERT_NE(m, nullptr);
        press(SceneMenu::kRanking);
        driver().step(15);
        ASSERT_TRUE(m->isRankShowing);
        const float middle = AppManager::getInstance()->canvasWidth * 0.5f;
        EXPECT_EQ(m->rankShade->getLocalZOrder(), 120);
        EXPECT_EQ(m->rankLayer->getLocalZOrder(), 200);
        EXPECT_EQ(m->rankBoard->getPosition(), designPos(360, 640));
        const Rect board = m->rankBoard->getBoundingBox();
        EXPECT_FLOAT_EQ(m->rankCaptionLeft->getPositionX(), middle - 90);
        EXPECT_FLOAT_EQ(m->rankCaptionRight->getPositionX(), middle + 90);
        EXPECT_FLOAT_EQ(m->rankCaptionLeft->getBoundingBox().getMinY(), board.getMinY() + 30);
        EXPECT_FLOAT_EQ(m->rankCaptionRight->getPositionY(), m->rankCaptionLeft->getPositionY());
        EXPECT_TRUE(shows(m->rankCaptionLeft, "SceneMenu/Rank/ranking_text_ranking_en.png"));
        const Rect leaderboard = itemOf(m->leaderboardButton)->getBoundingBox();
        EXPECT_FLOAT_EQ(m->leaderboardButton->getPositionX(), middle - 90);
        EXPECT_FLOAT_EQ(m->leaderboardButton->getPositionY() + leaderboard.getMaxY(), board.getMaxY() - 51);
        EXPECT_EQ(m->achievementButton->getPosition(), Vec2(middle + 90, m->leaderboardButton->getPositionY()));
        EXPECT_EQ(m->rankCloseButton->getPosition(), Vec2(middle + 202, m->rankBoard->getPositionY() + 126));
        for (Menu* button : {m->leaderboardButton, m->achievementButton, m->rankCloseButton})
            EXPECT_EQ(button->getLocalZOrder(), 125);
        EXPECT_FLOAT_EQ(m->rankLayer->getScale(), 1.0f);
    }
}

TEST_F(MenuRankReviewTest, InJapaneseTheRankingShowsTheEnglishCaptionsAndInKoreanItsOwn) {
    for (auto [lan, suffix] : {std::pair<int, const char*>{ResourceMap::kJapanese, "en"}, {ResourceMap::kKorean, "ko"}}) {
        SceneMenu* m = launchPastTutorial([lan = lan] { setKey("lan", lan); });
        ASSERT_NE(m, nullptr);
        press(SceneMenu::kRanking);
        EXPECT_TRUE(shows(m->rankCaptionLeft, std::string("SceneMenu/Rank/ranking_text_ranking_") + suffix + ".png"));
        EXPECT_TRUE(shows(m->rankCaptionRight, std::string("SceneMenu/Rank/ranking_text_achievement_") + suffix + ".png"));
    }
}

// Each ranking button closes the popup; only a signed-in player reaches the host's screens.
TEST_F(MenuRankReviewTest, RankingButtonsHandOverToTheGameServiceOnlyWhenSignedIn) {
    struct Case {
        bool signedIn;
        bool leaderboards;  // which button
        std::vector<std::string> calls;
    };
    const Case cases[] = {
        {false, true, {"isSignedIn"}},
        {false, false, {"isSignedIn"}},
        {true, true, {"isSignedIn", "showLeaderboards"}},
        {true, false, {"isSignedIn", "showAchievements"}},
    };
    SceneMenu* m = launchPastTutorial();
    ASSERT_NE(m, nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.signedIn ? "signed in, " : "signed out, ") + (c.leaderboards ? "leaderboards" : "achievements"));
        host.setSignedIn(c.signedIn);
        host.clear();
        press(SceneMenu::kRanking);
        ASSERT_TRUE(m->isRankShowing);
        const int clicksBefore = clicks();
        press(c.leaderboards ? m->leaderboardButton : m->achievementButton);
        EXPECT_FALSE(m->isRankShowing);
        EXPECT_EQ(m->rankLayer, nullptr);
        EXPECT_EQ(host.calls(), c.calls);
        EXPECT_EQ(clicks(), clicksBefore + 1);
    }
    host.clear();
    press(SceneMenu::kRanking);
    press(m->rankCloseButton);
    EXPECT_FALSE(m->isRankShowing);
    EXPECT_TRUE(host.calls().empty());
}

TEST_F(MenuRankReviewTest, AfterAPositiveMomentTheReviewPromptShowsOnceEverWhateverTheAnswer) {
    SceneMenu* m = launchPastTutorial();
    ASSERT_NE(m, nullptr);
    EXPECT_FALSE(m->isYesNoShowing);  // no positive moment yet

    UserOptions::getInstance()->setPossitiveEnd(true);
    m = reenterMenu();
    ASSERT_TRUE(m->isYesNoShowing);
    EXPECT_EQ(key("review"), 1);
    EXPECT_EQ(m->yesNoLabel->getString(), ResourceMap::getInstance()->getStr("eLocalizeMsgReview"));
    EXPECT_EQ(m->yesNoLabel->getPosition(), m->yesNoBox->getPosition() + Vec2(0, 20));
    EXPECT_EQ(m->yesNoLabel->getFontSize(), 27);
    EXPECT_EQ(m->yesNoLabel->getDimensions(), Size(400, 260));
    press(m->noButton);
    EXPECT_FALSE(m->isYesNoShowing);
    EXPECT_EQ(host.count("openUrl"), 0);

    m = reenterMenu();
    EXPECT_FALSE(m->isYesNoShowing);
}

TEST_F(MenuRankReviewTest, ReviewOkOpensTheStorePageThroughTheHost) {
    SceneMenu* m = launchPastTutorial();
    ASSERT_NE(m, nullptr);
    UserOptions::getInstance()->setPossitiveEnd(true);
    m = reenterMenu();
    ASSERT_TRUE(m->isYesNoShowing);
    host.clear();  // the loading screen's advert
    press(m->yesButton);
    EXPECT_FALSE(m->isYesNoShowing);
    EXPECT_EQ(host.calls(), std::vector<std::string>{std::string("openUrl ") + storePageAddress()});
    EXPECT_EQ(std::string(storePageAddress()).rfind("https://", 0), 0u);
    EXPECT_FALSE(Director::getInstance()->isEnded());
    EXPECT_EQ(menu(), m);
}

TEST_F(MenuRankReviewTest, TheBackKeyClosesTheReviewPromptWithoutAskingToExit) {
    SceneMenu* m = launchPastTutorial();
    ASSERT_NE(m, nullptr);
    UserOptions::getInstance()->setPossitiveEnd(true);
    m = reenterMenu();
    ASSERT_TRUE(m->isYesNoShowing);
    backKey();
    EXPECT_FALSE(m->isYesNoShowing);
    EXPECT_EQ(key("review"), 1);
    EXPECT_EQ(host.count("openUrl") + host.count("exitapp"), 0);
}

// The tutorial counts as a popup: the prompt waits for a later visit.
TEST_F(MenuRankReviewTest, TheReviewPromptWaitsWhileTheMenuTutorialShows) {
    SceneMenu* m = launch();
    ASSERT_NE(m, nullptr);
    UserOptions::getInstance()->setPossitiveEnd(true);
    m = reenterMenu();
    EXPECT_TRUE(m->popupTutorial.isShowing());
    EXPECT_FALSE(m->isYesNoShowing);
    EXPECT_EQ(key("review"), 0);
    press(m->popupTutorial.getSkipMenu());
    m = reenterMenu();
    EXPECT_TRUE(m->isYesNoShowing);
}

TEST_F(MenuRankReviewTest, TheReviewTextSizeFollowsTheLanguage) {
    struct Case {
        int lan;
        float size;
    };
    for (Case c : {Case{ResourceMap::kFrench, 28}, Case{ResourceMap::kEnglish, 27}, Case{ResourceMap::kSpanish, 27},
                   Case{ResourceMap::kVietnamese, 25}, Case{ResourceMap::kKorean, 30}, Case{ResourceMap::kThai, 30}}) {
        SceneMenu* m = launchPastTutorial([c] { setKey("lan", c.lan); });
        ASSERT_NE(m, nullptr);
        m->showPopupReviewYn(true);
        EXPECT_EQ(m->yesNoLabel->getFontSize(), c.size) << c.lan;
        // One popup for both texts: a second show keeps the first.
        m->showPopup(true);
        EXPECT_EQ(m->yesNoLabel->getString(), ResourceMap::getInstance()->getStr("eLocalizeMsgReview"));
    }
}
