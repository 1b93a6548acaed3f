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

// Adds nothing to MenuTest. It gives these tests a suite name of their own while they share its
// launch, press and lookup helpers.
class MenuRankReviewTest : public MenuTest {};

TEST_F(MenuRankReviewTest, TheRankingPopupLaysItsBoardCaptionsAndButtonsOut) {
    // The same width at two heights, so positions tied to the board are checked both with and
    // without the extra height.
    for (float height : {1920.0f, 2400.0f}) {
        ScreenFace* m = launchPastTutorial({}, 1080, height);
        ASSERT_NE(m, nullptr);
        press("ranking");
        // The popup is measured only after these steps, when its layer must have reached full
        // scale, as the last check of the loop confirms.
        driver().step(15);
        ASSERT_TRUE(isOpen("ranking"));
        const float middle = AppManager::getInstance()->canvasWidth * 0.5f;
        EXPECT_EQ(node("ranking-shade")->getLocalZOrder(), 120);
        EXPECT_EQ(node("ranking-layer")->getLocalZOrder(), 200);
        const Node* boardNode = node("ranking-board");
        const Node* left = node("ranking-caption-left");
        const Node* right = node("ranking-caption-right");
        EXPECT_EQ(boardNode->getPosition(), designPos(360, 640));
        const Rect board = boardNode->getBoundingBox();
        // The captions stand 90 to either side of the canvas middle, and their lower edge is 30
        // above the board's.
        EXPECT_FLOAT_EQ(left->getPositionX(), middle - 90);
        EXPECT_FLOAT_EQ(right->getPositionX(), middle + 90);
        EXPECT_FLOAT_EQ(left->getBoundingBox().getMinY(), board.getMinY() + 30);
        EXPECT_FLOAT_EQ(right->getPositionY(), left->getPositionY());
        EXPECT_TRUE(shows(left, "SceneMenu/Rank/ranking_text_ranking_en.png"));
        const Menu* leaderboardButton = button("ranking-leaderboard");
        const Rect leaderboard = node("ranking-leaderboard")->getBoundingBox();
        EXPECT_FLOAT_EQ(leaderboardButton->getPositionX(), middle - 90);
        // The item's box is relative to its menu, so the menu's own height is added before
        // comparing with the board. A menu at 700 whose item reaches 40 has its top at 740, which
        // must be 51 below the board's top.
        EXPECT_FLOAT_EQ(leaderboardButton->getPositionY() + leaderboard.getMaxY(), board.getMaxY() - 51);
        EXPECT_EQ(button("ranking-achievements")->getPosition(), Vec2(middle + 90, leaderboardButton->getPositionY()));
        EXPECT_EQ(button("ranking-close")->getPosition(), Vec2(middle + 202, boardNode->getPositionY() + 126));
        for (const char* name : {"ranking-leaderboard", "ranking-achievements", "ranking-close"})
            EXPECT_EQ(button(name)->getLocalZOrder(), 125) << name;
        EXPECT_FLOAT_EQ(node("ranking-layer")->getScale(), 1.0f);
    }
}

TEST_F(MenuRankReviewTest, InJapaneseTheRankingShowsTheEnglishCaptionsAndInKoreanItsOwn) {
    // Only the first element spells out its type. The list takes its type from it, and the second
    // can then be plain braces.
    for (auto [lan, suffix] : {std::pair<int, const char*>{ResourceMap::kJapanese, "en"}, {ResourceMap::kKorean, "ko"}}) {
        // The copy into a new lan is needed because C++17 lambdas cannot capture a structured
        // binding by name.
        ScreenFace* m = launchPastTutorial([lan = lan] { setKey("lan", lan); });
        ASSERT_NE(m, nullptr);
        press("ranking");
        EXPECT_TRUE(shows(node("ranking-caption-left"), std::string("SceneMenu/Rank/ranking_text_ranking_") + suffix + ".png"));
        EXPECT_TRUE(shows(node("ranking-caption-right"), std::string("SceneMenu/Rank/ranking_text_achievement_") + suffix + ".png"));
    }
}

// Each ranking button closes the popup; only a signed-in player reaches the host's screens.
TEST_F(MenuRankReviewTest, RankingButtonsHandOverToTheGameServiceOnlyWhenSignedIn) {
    struct Case {
        bool signedIn;
        bool leaderboards;  // which button
        // The complete list of host calls in order, so an extra call fails the case as much as a
        // missing one.
        std::vector<std::string> calls;
    };
    // A signed-out player causes only the question whether he is signed in; a signed-in one causes
    // that question and then the one screen that belongs to the button.
    const Case cases[] = {
        {false, true, {"isSignedIn"}},
        {false, false, {"isSignedIn"}},
        {true, true, {"isSignedIn", "showLeaderboards"}},
        {true, false, {"isSignedIn", "showAchievements"}},
    };
    ScreenFace* m = launchPastTutorial();
    ASSERT_NE(m, nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.signedIn ? "signed in, " : "signed out, ") + (c.leaderboards ? "leaderboards" : "achievements"));
        host.setSignedIn(c.signedIn);
        // Cleared after the sign-in state is set and before the popup opens, so the list holds
        // only what this round causes.
        host.clear();
        press("ranking");
        ASSERT_TRUE(isOpen("ranking"));
        // Counted once the popup is open, so the one click expected later is the ranking button's
        // and not the menu's.
        const int clicksBefore = clicks();
        press(c.leaderboards ? "ranking-leaderboard" : "ranking-achievements");
        EXPECT_FALSE(isOpen("ranking"));
        EXPECT_EQ(node("ranking-layer"), nullptr);
        EXPECT_EQ(host.calls(), c.calls);
        EXPECT_EQ(clicks(), clicksBefore + 1);
    }
    // Closing must not even ask whether the player is signed in, hence the empty list.
    host.clear();
    press("ranking");
    press("ranking-close");
    EXPECT_FALSE(isOpen("ranking"));
    EXPECT_TRUE(host.calls().empty());
}

TEST_F(MenuRankReviewTest, AfterAPositiveMomentTheReviewPromptShowsOnceEverWhateverTheAnswer) {
    ScreenFace* m = launchPastTutorial();
    ASSERT_NE(m, nullptr);
    EXPECT_FALSE(yesNoShowing());  // no positive moment yet

    UserOptions::getInstance()->setPossitiveEnd(true);
    // The menu must be entered again after the flag is set, as this is when the prompt appears.
    m = reenterMenu();
    ASSERT_TRUE(isOpen("review"));
    // Already stored while the prompt is open and unanswered, so leaving without an answer uses it
    // up too.
    EXPECT_EQ(key("review"), 1);
    const LabelTTF* text = nodeAs<LabelTTF>("yes-no-text");
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(label("yes-no-text"), ResourceMap::getInstance()->getStr("eLocalizeMsgReview"));
    // Raised by 20 from the box's position, unlike the exit question, whose text sits exactly on
    // it. The two share the box and the node names.
    EXPECT_EQ(text->getPosition(), node("yes-no-box")->getPosition() + Vec2(0, 20));
    EXPECT_EQ(text->getFontSize(), 27);
    EXPECT_EQ(text->getDimensions(), Size(400, 260));
    press("no");
    EXPECT_FALSE(yesNoShowing());
    EXPECT_EQ(host.count("openUrl"), 0);

    // The second visit shows that "no" was enough to end the matter: the prompt does not return.
    m = reenterMenu();
    EXPECT_FALSE(yesNoShowing());
}

TEST_F(MenuRankReviewTest, ReviewOkOpensTheStorePageThroughTheHost) {
    ScreenFace* m = launchPastTutorial();
    ASSERT_NE(m, nullptr);
    UserOptions::getInstance()->setPossitiveEnd(true);
    m = reenterMenu();
    ASSERT_TRUE(isOpen("review"));
    host.clear();  // the loading screen's advert
    press("yes");
    EXPECT_FALSE(yesNoShowing());
    EXPECT_EQ(host.calls(), std::vector<std::string>{std::string("openUrl ") + storePageAddress()});
    // Searching backwards from position 0 can only match at the start, so this tests the prefix.
    EXPECT_EQ(std::string(storePageAddress()).rfind("https://", 0), 0u);
    // The same "yes" button quits the game in the exit question. Here it must leave the director
    // running and the menu in place.
    EXPECT_FALSE(Director::getInstance()->isEnded());
    EXPECT_EQ(menu(), m);
}

TEST_F(MenuRankReviewTest, TheBackKeyClosesTheReviewPromptWithoutAskingToExit) {
    ScreenFace* m = launchPastTutorial();
    ASSERT_NE(m, nullptr);
    UserOptions::getInstance()->setPossitiveEnd(true);
    m = reenterMenu();
    ASSERT_TRUE(isOpen("review"));
    backKey();
    EXPECT_FALSE(yesNoShowing());
    EXPECT_TRUE(m->openPopups().empty());
    // Closing by key counts as having seen the prompt, just like an answer.
    EXPECT_EQ(key("review"), 1);
    // Counts cannot be negative, so a sum of 0 means that neither call was made.
    EXPECT_EQ(host.count("openUrl") + host.count("exitapp"), 0);
}

// The tutorial counts as a popup: the prompt waits for a later visit.
TEST_F(MenuRankReviewTest, TheReviewPromptWaitsWhileTheMenuTutorialShows) {
    // Uses launch and not launchPastTutorial, because the tutorial has to be open when the menu is
    // entered again.
    ScreenFace* m = launch();
    ASSERT_NE(m, nullptr);
    UserOptions::getInstance()->setPossitiveEnd(true);
    m = reenterMenu();
    EXPECT_TRUE(isOpen("tutorial"));
    EXPECT_FALSE(yesNoShowing());
    // Still 0: a visit on which the tutorial held the prompt back does not use it up, so it can
    // appear after the skip.
    EXPECT_EQ(key("review"), 0);
    press("tutorial-skip");
    m = reenterMenu();
    EXPECT_TRUE(isOpen("review"));
}

TEST_F(MenuRankReviewTest, TheReviewTextSizeFollowsTheLanguage) {
    struct Case {
        int lan;
        float size;
    };
    // French, Vietnamese, Korean and Thai differ from the 27 used for English and Spanish. Each
    // case launches anew with its language stored.
    for (Case c : {Case{ResourceMap::kFrench, 28}, Case{ResourceMap::kEnglish, 27}, Case{ResourceMap::kSpanish, 27},
                   Case{ResourceMap::kVietnamese, 25}, Case{ResourceMap::kKorean, 30}, Case{ResourceMap::kThai, 30}}) {
        ScreenFace* m = launchPastTutorial([c] { setKey("lan", c.lan); });
        ASSERT_NE(m, nullptr);
        // The menu's own calls stage both texts on one popup, which no press does.
        menuLayer()->showPopupReviewYn(true);
        ASSERT_TRUE(isOpen("review"));
        EXPECT_EQ(nodeAs<LabelTTF>("yes-no-text")->getFontSize(), c.size) << c.lan;
        // One popup for both texts: a second show keeps the first.
        menuLayer()->showPopup(true);
        // The exit question was asked for second and changed nothing: the list still has the one
        // review entry, and the text is still the review's.
        EXPECT_EQ(m->openPopups(), std::vector<std::string>{"review"});
        EXPECT_EQ(label("yes-no-text"), ResourceMap::getInstance()->getStr("eLocalizeMsgReview"));
    }
}
