// The main menu: stage, mascot, coin bar, buttons, back key and tutorial.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "data/ResourceMap.h"
#include "data/SpriteManager.h"
#include "engine/Director.h"
#include "engine/LabelBMFont.h"
#include "engine/LabelTTF.h"
#include "engine/Layer.h"
#include "ui/RewardPopupMark.h"
#include "tests/e2e/MenuSession.h"

using namespace engine;

namespace {

struct Device {
    float width, height;
};
const Device kDevices[] = {{1080, 1920}, {1536, 2048}, {1080, 2400}};

// The seven stage nodes that loop while effects are on.
std::vector<Sprite*> animatedStage(const SceneMenu* m) {
    return {m->menuBack, m->stageLights, m->coinEffect, m->backEffect1, m->backEffect2, m->backEffect3, m->sideLights};
}

int runningStageActions(const SceneMenu* m) {
    int n = 0;
    for (Sprite* node : animatedStage(m)) n += node->getNumberOfRunningActions();
    return n;
}

// The mascot frames shown over a stretch of frames.
int visibleMotionFrames(const SceneMenu* m) {
    int n = 0;
    for (int i = 0; i < m->motionCount; ++i) n += m->motionSprites[i]->isVisible() ? 1 : 0;
    return n;
}

Node* rewardPopupOver(const SceneMenu* m) {
    for (Node* child : m->getChildren())
        if (child->getName() == kRewardPopupName) return child;
    return nullptr;
}

}  // namespace

TEST_F(MenuTest, StageButtonsAndMascotSitWhereTheDesignPutsThemOnEveryDevice) {
    struct ButtonAt {
        SceneMenu::MenuButton button;
        float x, y;
    };
    const ButtonAt buttons[] = {{SceneMenu::kStart, 360, 304},   {SceneMenu::kCharacterBook, 199, 174},
                                {SceneMenu::kDanceCard, 307, 174}, {SceneMenu::kRanking, 523, 174},
                                {SceneMenu::kSetting, 659, 1117}};
    for (Device d : kDevices) {
        SCOPED_TRACE(std::to_string(int(d.width)) + "x" + std::to_string(int(d.height)));
        SceneMenu* m = launchPastTutorial({}, d.width, d.height);
        ASSERT_NE(m, nullptr);
        const Vec2 margin = designPos(0, 0);
        for (const ButtonAt& b : buttons) {
            EXPECT_EQ(m->menus[b.button]->getPosition(), Vec2(b.x, b.y) + margin) << b.button;
            EXPECT_EQ(m->menus[b.button]->getLocalZOrder(), kHudZ);
        }
        EXPECT_EQ(m->menuBack->getPosition(), Vec2(360, 590) + margin);
        EXPECT_FLOAT_EQ(m->stageLights->getBoundingBox().getMinY(), margin.y);
        EXPECT_FLOAT_EQ(m->backEffect1->getBoundingBox().getMaxY(), 1280 - 100 + margin.y);
        EXPECT_FLOAT_EQ(m->sideLights->getBoundingBox().getMaxY(), 1280 - 232 + margin.y);
        EXPECT_EQ(m->coinIcon->getPosition(), Vec2(66, 1116) + margin);
        EXPECT_EQ(m->coinEffect->getPosition(), m->coinIcon->getPosition());

        ASSERT_EQ(m->motionCount, SpriteManager::getInstance()->getMenuMotionCnt());
        ASSERT_GT(m->motionCount, 1);
        EXPECT_EQ(m->motionSprites[0]->getPosition(), Vec2(360, 689) + margin);
        EXPECT_EQ(visibleMotionFrames(m), 1);
        EXPECT_FALSE(m->getIsPopupShowing());
        session->expectNoMissingAssets();
    }
}

TEST_F(MenuTest, TheMascotDancesThroughItsFramesOnTheirOwnTimesAndWraps) {
    SceneMenu* m = launchPastTutorial();
    ASSERT_NE(m, nullptr);
    float total = 0;
    for (int i = 0; i < m->motionCount; ++i) total += m->motionTimes[i];
    std::vector<int> seen(m->motionCount, 0);
    int wraps = 0, last = m->motionFrame;
    for (int frame = 0; frame < int(total * 60 * 2.5f); ++frame) {
        driver().step(1);
        EXPECT_EQ(visibleMotionFrames(m), 1);
        ASSERT_TRUE(m->motionSprites[m->motionFrame]->isVisible());
        ++seen[m->motionFrame];
        if (m->motionFrame < last) ++wraps;
        last = m->motionFrame;
    }
    for (int i = 0; i < m->motionCount; ++i) EXPECT_GT(seen[i], 0) << "frame " << i;
    EXPECT_GE(wraps, 2);
}

TEST_F(MenuTest, ReducedEffectsKeepTheStageStillAcrossLeavingAndComingBackWhileTheMascotDances) {
    SceneMenu* m = launchPastTutorial([] { setKey("mode", 1); });
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(runningStageActions(m), 0);
    const int before = m->motionFrame;
    driver().stepSeconds(0.5f);
    EXPECT_NE(m->motionFrame, before);

    GameLayer* game = session->startGame();
    ASSERT_NE(game, nullptr);
    m = reenterMenu();
    ASSERT_NE(m, nullptr);
    driver().stepSeconds(1.0f);
    EXPECT_EQ(runningStageActions(m), 0);
    EXPECT_EQ(visibleMotionFrames(m), 1);

    press(SceneMenu::kSetting);
    ASSERT_TRUE(m->isSetupShowing);
    EXPECT_TRUE(m->modeCheck->isVisible());
}

TEST_F(MenuTest, WithEffectsOnAllSevenStageNodesLoop) {
    SceneMenu* m = launchPastTutorial();
    ASSERT_NE(m, nullptr);
    for (Sprite* node : animatedStage(m)) EXPECT_EQ(node->getNumberOfRunningActions(), 1);
    EXPECT_EQ(m->menuBack2->getNumberOfRunningActions(), 0);
}

// Coins as the label reads them; the bar's body starts at the icon and its end follows it.
TEST_F(MenuTest, TheCoinBarGrowsWithTheDigitsAndStaysClearOfTheSettingsButton) {
    struct Case {
        double coins;
        const char* shown;
    };
    const Case cases[] = {{0, "0"}, {999, "999"}, {1234567, "1,234,567"}, {1e15, "1,000,000,000,000,000"}};
    SceneMenu* m = launchPastTutorial();
    ASSERT_NE(m, nullptr);
    float previousWidth = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shown);
        UserOptions::getInstance()->setCoin(c.coins);
        m = reenterMenu();
        ASSERT_NE(m, nullptr);
        EXPECT_EQ(m->coinLabel->getString(), c.shown);
        const float w = m->coinLabel->getContentSize().width;
        const Vec2 icon = m->coinIcon->getPosition();
        EXPECT_GT(w, previousWidth);
        previousWidth = w;
        EXPECT_FLOAT_EQ(m->coinBarMiddle->getScaleX(), w + 54);
        EXPECT_FLOAT_EQ(m->coinBarMiddle->getBoundingBox().getMinX(), icon.x);
        EXPECT_NEAR(m->coinBarEnd->getBoundingBox().getMinX(), m->coinBarMiddle->getBoundingBox().getMaxX(), 0.01f);
        EXPECT_FLOAT_EQ(m->coinBarEnd->getPositionX(), m->coinBarMiddle->getBoundingBox().getMaxX() + 19);
        EXPECT_EQ(m->coinLabel->getPosition(), Vec2(icon.x + 54 + w / 2, icon.y));
        EXPECT_TRUE(m->coinBarEnd->isFlipX());
        // The largest balance the save keeps still leaves the settings button free.
        EXPECT_LT(m->coinBarEnd->getBoundingBox().getMaxX(), m->menus[SceneMenu::kSetting]->getChildren().front()->convertToWorldSpace(Vec2()).x);
    }
}

// Every content button of the menu, pressed under each popup: nothing happens.
TEST_F(MenuTest, EveryMenuButtonIsDeadUnderEveryPopup) {
    struct Popup {
        const char* name;
        std::function<void(MenuTest&)> open;
    };
    const std::vector<Popup> popups = {
        {"tutorial", [](MenuTest& t) { setKey("tutorialMenu", 0); t.menu()->showPopupTutorial(true); }},
        {"settings", [](MenuTest& t) { t.press(SceneMenu::kSetting); }},
        {"languages", [](MenuTest& t) { t.press(SceneMenu::kSetting); t.press(t.menu()->languageButton); }},
        {"ranking", [](MenuTest& t) { t.press(SceneMenu::kRanking); }},
        {"exit", [](MenuTest& t) { t.backKey(); }},
        {"review", [](MenuTest& t) { t.menu()->showPopupReviewYn(true); }},
    };
    for (const Popup& popup : popups) {
        SCOPED_TRACE(popup.name);
        SceneMenu* m = launchPastTutorial();
        ASSERT_NE(m, nullptr);
        popup.open(*this);
        driver().step(20);
        ASSERT_TRUE(m->getIsPopupShowing());
        const bool flags[] = {m->popupTutorial.isShowing(), m->isSetupShowing, m->isLanShowing, m->isRankShowing,
                              m->isYesNoShowing};
        const int clicksBefore = clicks();
        driver().clearLog();
        for (SceneMenu::MenuButton button :
             {SceneMenu::kStart, SceneMenu::kCharacterBook, SceneMenu::kDanceCard, SceneMenu::kRanking, SceneMenu::kSetting}) {
            driver().tap(centreOf(itemOf(m->menus[button])));
            driver().step(2);
        }
        EXPECT_FALSE(driver().isInTransition());
        EXPECT_EQ(menu(), m);
        EXPECT_FALSE(m->isLeaving);
        EXPECT_EQ(clicks(), clicksBefore);
        EXPECT_FALSE(driver().logContains("not built yet"));
        const bool after[] = {m->popupTutorial.isShowing(), m->isSetupShowing, m->isLanShowing, m->isRankShowing,
                              m->isYesNoShowing};
        for (int i = 0; i < 5; ++i) EXPECT_EQ(after[i], flags[i]) << i;
    }
}

// The two book buttons open their screens (tests/e2e/upgrade_e2e_test.cpp and the card book's tests).
TEST_F(MenuTest, StartOpensTheGameOnceThroughItsFade) {
    SceneMenu* m = launchPastTutorial();
    ASSERT_NE(m, nullptr);
    driver().step(40);
    EXPECT_EQ(menu(), m);

    UserOptions::getInstance()->setPause(true);
    press(SceneMenu::kStart);
    EXPECT_FALSE(UserOptions::getInstance()->getPause());
    press(m->menus[SceneMenu::kStart]);  // a second press during the fade changes nothing
    EXPECT_TRUE(driver().stepUntil([&] { return driver().runningLayer<GameLayer>() && !driver().isInTransition(); }, 60));
    EXPECT_EQ(clicks(), 1);
}

// Was: the key pressed while the menu faded out to the game opened the exit
// question on the menu that was leaving. A key during a fade belongs to nobody.
TEST_F(MenuTest, ABackKeyDuringTheStartFadeIsDropped) {
    SceneMenu* m = launchPastTutorial();
    ASSERT_NE(m, nullptr);
    press(SceneMenu::kStart);
    ASSERT_TRUE(driver().isInTransition());
    driver().step(5);
    backKey();
    ASSERT_TRUE(driver().isInTransition());
    EXPECT_FALSE(m->isYesNoShowing);
    EXPECT_FALSE(m->getIsPopupShowing());
    EXPECT_FALSE(UserOptions::getInstance()->getShowExit());
    ASSERT_TRUE(driver().stepUntil([&] { return driver().runningLayer<GameLayer>() && !driver().isInTransition(); }, 60));
    driver().step(2);
    GameLayer* game = driver().runningLayer<GameLayer>();
    ASSERT_NE(game, nullptr);
    EXPECT_TRUE(game->isItemSelectShow);
    EXPECT_EQ(host.count("exitapp"), 0);
}

TEST_F(MenuTest, BackKeyAsksToExitClosesTheQuestionOnTheNextPressAndOkQuitsThroughTheHost) {
    SceneMenu* m = launchPastTutorial();
    ASSERT_NE(m, nullptr);
    const int children = m->getChildrenCount();
    backKey();
    ASSERT_TRUE(m->isYesNoShowing);
    EXPECT_EQ(m->yesNoLabel->getString(), ResourceMap::getInstance()->getStr("eLocalizeMsgExitMsg"));
    EXPECT_EQ(m->yesNoLabel->getFontSize(), 30);
    EXPECT_EQ(m->yesNoLabel->getPosition(), m->yesNoBox->getPosition());
    EXPECT_EQ(m->yesNoBox->getPosition(), designPos(360, 632));
    EXPECT_EQ(m->yesButton->getPosition(), Vec2(AppManager::getInstance()->canvasWidth * 0.5f + 92, m->yesNoBox->getPositionY() - 132));
    EXPECT_EQ(m->noButton->getPosition(), Vec2(AppManager::getInstance()->canvasWidth * 0.5f - 92, m->yesNoBox->getPositionY() - 132));
    EXPECT_FALSE(UserOptions::getInstance()->getShowExit());

    backKey();
    EXPECT_FALSE(m->isYesNoShowing);
    EXPECT_EQ(m->getChildrenCount(), children);
    EXPECT_EQ(host.count("exitapp"), 0);

    backKey();
    ASSERT_TRUE(m->isYesNoShowing);
    press(m->noButton);
    EXPECT_FALSE(m->isYesNoShowing);
    backKey();
    press(m->yesButton);
    EXPECT_EQ(host.count("exitapp"), 1);
    EXPECT_TRUE(Director::getInstance()->isEnded());
}

// With several things open at once the back key takes them in the menu's order.
TEST_F(MenuTest, BackKeyClosesTheTopmostPopupInTheMenusOrder) {
    SceneMenu* m = launchPastTutorial();
    ASSERT_NE(m, nullptr);
    press(SceneMenu::kSetting);
    backKey();
    EXPECT_FALSE(m->isSetupShowing);
    EXPECT_FALSE(m->isYesNoShowing);

    press(SceneMenu::kSetting);
    press(m->languageButton);
    ASSERT_TRUE(m->isLanShowing);
    backKey();
    EXPECT_FALSE(m->isLanShowing);
    EXPECT_FALSE(m->isSetupShowing);  // the settings do not come back

    press(SceneMenu::kRanking);
    backKey();
    EXPECT_FALSE(m->isRankShowing);
    EXPECT_FALSE(m->isYesNoShowing);

    // The tutorial takes the key as its Next button; a yes/no popup over it goes first.
    setKey("tutorialMenu", 0);
    m->showPopupTutorial(true);
    m->showPopupReviewYn(true);
    backKey();
    EXPECT_FALSE(m->isYesNoShowing);
    EXPECT_TRUE(m->popupTutorial.isShowing());
    backKey();
    EXPECT_EQ(key("tutorialMenu"), 1);
    EXPECT_TRUE(m->popupTutorial.isShowing());
}

TEST_F(MenuTest, FirstLaunchTutorialLiftsEachButtonItTalksAboutThenGrantsItsCharacterOnce) {
    SceneMenu* m = launch();
    ASSERT_NE(m, nullptr);
    ASSERT_TRUE(m->popupTutorial.isShowing());
    EXPECT_EQ(m->popupTutorial.getLayer()->getLocalZOrder(), 500);
    struct Page {
        int step;
        int liftedButton;  // -1: none
        const char* box;
    };
    const Page pages[] = {{0, -1, "SceneTutorial/tutorial_box_3line.png"},
                          {1, -1, "SceneTutorial/tutorial_box_3line.png"},
                          {2, SceneMenu::kStart, "SceneTutorial/tutorial_box_3line.png"},
                          {3, SceneMenu::kCharacterBook, "SceneTutorial/tutorial_box_3line.png"},
                          {4, SceneMenu::kDanceCard, "SceneTutorial/tutorial_box_4line.png"},
                          {6, SceneMenu::kRanking, "SceneTutorial/tutorial_box_2line.png"}};
    for (const Page& page : pages) {
        SCOPED_TRACE(page.step);
        ASSERT_TRUE(m->popupTutorial.isShowing());
        EXPECT_EQ(key("tutorialMenu"), page.step);
        EXPECT_EQ(m->popupTutorial.getLabel()->getString(),
                  ResourceMap::getInstance()->getStr(("eLocalizeTutorialMenu" + std::to_string(page.step)).c_str()));
        EXPECT_TRUE(shows(m->popupTutorial.getBox(), page.box));
        for (int b = 0; b < SceneMenu::kMenuButtonCount; ++b)
            EXPECT_EQ(m->menus[b]->getLocalZOrder(), b == page.liftedButton ? 501 : kHudZ) << "button " << b;
        press(m->popupTutorial.getNextMenu());
    }
    EXPECT_FALSE(m->popupTutorial.isShowing());
    EXPECT_EQ(key("tutorialMenu"), -1);
    for (Menu* button : m->menus) EXPECT_EQ(button->getLocalZOrder(), kHudZ);
    Node* reward = rewardPopupOver(m);
    ASSERT_NE(reward, nullptr);
    EXPECT_EQ(reward->getLocalZOrder(), 120);
    EXPECT_EQ(reward->getPosition(), designPos(0, 0));
    EXPECT_EQ(key("tutorialReward0"), 1);
    EXPECT_EQ(UserOptions::getInstance()->getTikoCard(60), 1);
    EXPECT_EQ(UserOptions::getInstance()->getRewardIndex(), 60);
    EXPECT_EQ(std::string(UserOptions::getInstance()->getRewardName()),
              std::string(ResourceMap::getInstance()->getStr("eLocalizeMsgTutorial")) + "(1/4)");

    // The reward takes the back key itself; the menu asks nothing.
    backKey();
    EXPECT_EQ(rewardPopupOver(m), nullptr);
    EXPECT_FALSE(m->isYesNoShowing);

    // The game-information reset replays the tutorials, but its character came once.
    press(SceneMenu::kSetting);
    press(m->gameInfoButton);
    EXPECT_FALSE(m->isSetupShowing);
    ASSERT_TRUE(m->popupTutorial.isShowing());
    for (const char* k : {"tutorialItemSelect", "tutorialGamePlay", "tutorialDanceCardInput", "tutorialMenu",
                          "tutorialDanceList", "tutorialUpgrade", "tutorialUpgradeGetCard"})
        EXPECT_EQ(key(k, -7), 0) << k;
    for (int i = 0; i < 6; ++i) press(m->popupTutorial.getNextMenu());
    EXPECT_FALSE(m->popupTutorial.isShowing());
    EXPECT_EQ(rewardPopupOver(m), nullptr);
}

TEST_F(MenuTest, SkippingTheTutorialGrantsNothingAndItNeverShowsAgain) {
    SceneMenu* m = launch();
    ASSERT_NE(m, nullptr);
    press(m->popupTutorial.getNextMenu());
    press(m->popupTutorial.getNextMenu());
    ASSERT_EQ(m->menus[SceneMenu::kStart]->getLocalZOrder(), 501);
    press(m->popupTutorial.getSkipMenu());
    EXPECT_FALSE(m->popupTutorial.isShowing());
    EXPECT_EQ(key("tutorialMenu"), -1);
    EXPECT_EQ(key("tutorialReward0"), 0);
    EXPECT_EQ(rewardPopupOver(m), nullptr);
    EXPECT_EQ(m->menus[SceneMenu::kStart]->getLocalZOrder(), kHudZ);
    m = reenterMenu();
    EXPECT_FALSE(m->popupTutorial.isShowing());
}

// A stored step that is no page (tampered, or from another version) opens the page at or after it.
TEST_F(MenuTest, AStoredStepThatIsNoPageOpensTheNextPageAndPastTheLastTheLastOne) {
    struct Case {
        int stored, shown;
    };
    for (Case c : {Case{5, 6}, Case{7, 6}, Case{1000, 6}}) {
        SCOPED_TRACE(c.stored);
        SceneMenu* m = launch([c] { setKey("tutorialMenu", c.stored); });
        ASSERT_NE(m, nullptr);
        ASSERT_TRUE(m->popupTutorial.isShowing());
        EXPECT_EQ(key("tutorialMenu"), c.shown);
        EXPECT_EQ(m->popupTutorial.getLabel()->getString(), ResourceMap::getInstance()->getStr("eLocalizeTutorialMenu6"));
        EXPECT_FALSE(driver().logContains("no text for"));
        press(m->popupTutorial.getNextMenu());
        EXPECT_EQ(key("tutorialMenu"), -1);
        EXPECT_NE(rewardPopupOver(m), nullptr);
    }
    SceneMenu* m = launch([] { setKey("tutorialMenu", -5); });
    EXPECT_FALSE(m->popupTutorial.isShowing());
}

TEST_F(MenuTest, VietnameseTakesTheLongerTutorialBoxes) {
    SceneMenu* m = launch([] { setKey("lan", ResourceMap::kVietnamese); });
    ASSERT_NE(m, nullptr);
    ResourceMap::getInstance()->loadData();
    const std::pair<int, const char*> pages[] = {{0, "3line"}, {1, "4line"}, {2, "3line"},
                                                 {3, "4line"}, {4, "3line"}, {6, "4line"}};
    for (auto [step, box] : pages) {
        setKey("tutorialMenu", step);
        m->showPopupTutorial(false);
        m->showPopupTutorial(true);
        EXPECT_TRUE(shows(m->popupTutorial.getBox(), std::string("SceneTutorial/tutorial_box_") + box + ".png")) << step;
    }
}
