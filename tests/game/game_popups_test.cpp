// The game screen's pause popup, message popup and tutorials on a small screen of
// their own, run by the headless driver: where they stand, what they store, how
// they sit on the popup stack and take the back key.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/Screen.h"
#include "data/ResourceMap.h"
#include "engine/Director.h"
#include "game/GameMessagePopup.h"
#include "game/GameTutorial.h"
#include "game/PausePopup.h"
#include "services/AppManager.h"
#include "tests/ui/PopupTestScreen.h"

namespace {

// The three popups configured as the game screen configures them, with its flags.
class GamePopupsScreen : public Screen<GamePopupsScreen> {
public:
    bool init() override {
        if (!engine::Layer::init()) return false;
        // The callback runs for a back press that no popup took, so ownBackActions counts the
        // presses that reach the screen itself.
        popups.attach(this, [this] { ++ownBackActions; });
        // The pause popup reads and sets isLeaving through the two lambdas, and the message popup
        // gets the same pair, so once either starts to leave the other sees it. Nothing in this
        // screen sets the flag back to false.
        pause.init({this, &popups, &isResumeShow, [this] { return isLeaving; }, [this] { isLeaving = true; }});
        tutorial.init(this, &popups, &isTutorialShow);
        message.init({this, &popups, [this] { return isLeaving; }, [this] { isLeaving = true; }});
        scheduleUpdate();
        return true;
    }
    void update(float) override {
        // A frame whose back key was handled ends here, so it never counts as a frame of play.
        if (popups.runCheckBackKey()) return;
        // Stands in for the running game: the count moves only while the popup stack is empty,
        // which lets a test see whether an open popup holds play still.
        if (!popups.isAnyOpen()) ++playFrames;
    }

    PausePopup pause;
    GameTutorial tutorial;
    GameMessagePopup message;
    bool isResumeShow = false, isTutorialShow = false, isLeaving = false;
    int ownBackActions = 0, playFrames = 0;
};

class GamePopupsTest : public ScreenDriverTest<GamePopupsScreen> {};

TEST_F(GamePopupsTest, PauseButtonsStandOnTheMiddleBandOfATallDevice) {
    start(1080, 2400);  // 9:20
    screen->pause.show(true);
    ASSERT_TRUE(screen->isResumeShow);
    // Half the canvas width is measured from the canvas's left edge; taking off the left margin
    // gives the x to compare with designCentre.
    const float canvasMiddle = AppManager::getInstance()->canvasWidth / 2 - AppManager::getInstance()->marginLeft;
    const struct {
        const char* name;
        // The rows are evenly spaced, 137 apart: 777 - 640 and 640 - 503.
        float y;
    } buttons[] = {{"pause-play", 777}, {"pause-replay", 640}, {"pause-menu", 503}};
    for (const auto& b : buttons) {
        const engine::Node* node = screen->pause.namedNode(b.name);
        ASSERT_NE(node, nullptr) << b.name;
        EXPECT_NEAR(designCentre(node).y, b.y, 0.5f) << b.name;
        EXPECT_NEAR(designCentre(node).x, canvasMiddle, 0.5f) << b.name;
    }
    // Without a bottom margin the positions above would hold even if the popup ignored the bands,
    // so the test makes sure there is one.
    EXPECT_GT(AppManager::getInstance()->marginBottom, 0) << "a 9:20 device has bands above and below";
}

TEST_F(GamePopupsTest, PauseOpensOnceAndPlayOrTheBackKeyCloseIt) {
    start();
    screen->pause.show(true);
    screen->pause.show(true);  // a second press opens nothing twice
    EXPECT_EQ(screen->popupStack().openNames(), std::vector<std::string>{"pause"});
    // Read after the popup opened, so any frame of play in the next 30 steps shows as a
    // difference.
    const int frames = screen->playFrames;
    driver->step(30);
    EXPECT_EQ(screen->playFrames, frames) << "nothing runs under the pause";

    tapNode(screen->pause.namedNode("pause-play"));
    EXPECT_FALSE(screen->isResumeShow);
    EXPECT_FALSE(screen->popupStack().isAnyOpen());

    // Opened again after a close by button, this time to be closed by the key. The first press
    // goes to the popup; the second finds the stack empty and reaches the screen's own action,
    // taking the count from 0 to 1.
    screen->pause.show(true);
    backKey();
    EXPECT_FALSE(screen->isResumeShow);
    EXPECT_EQ(screen->ownBackActions, 0) << "the key closed the pause and did nothing else";
    backKey();
    EXPECT_EQ(screen->ownBackActions, 1);
}

TEST_F(GamePopupsTest, PauseReplayLeavesOnceEvenWhenPressedTwice) {
    start();
    screen->pause.show(true);
    const engine::Node* replay = screen->pause.namedNode("pause-replay");
    tapNode(replay);
    EXPECT_TRUE(screen->isLeaving);
    // The new scene may still be waiting as the next one or may already be fading in; either shows
    // that the replay began.
    EXPECT_TRUE(driver->isInTransition() || engine::Director::getInstance()->getNextScene());
    backKey();  // dropped during the fade
    EXPECT_EQ(screen->ownBackActions, 0);
}

TEST_F(GamePopupsTest, BoosterTutorialHasTwoPagesAndSkipOnTheFirstEndsIt) {
    start();
    ASSERT_TRUE(screen->tutorial.show(GameTutorial::ItemSelect));
    EXPECT_TRUE(screen->isTutorialShow);
    EXPECT_EQ(screen->tutorial.labelText("tutorial-text"),
              ResourceMap::getInstance()->getStr("eLocalizeTutorialItemSelect0"));
    EXPECT_FALSE(screen->tutorial.show(GameTutorial::GamePlay)) << "one tutorial at a time";
    tapNode(screen->tutorial.namedNode("tutorial-skip"));
    // -1 is stored when a tutorial ends, by skip or after its last page, and a later show of the
    // same tutorial then returns false.
    EXPECT_EQ(key("tutorialItemSelect"), -1);
    EXPECT_FALSE(screen->isTutorialShow);
    EXPECT_FALSE(screen->popupStack().isAnyOpen());
    EXPECT_FALSE(screen->tutorial.show(GameTutorial::ItemSelect)) << "page 1 never shows";
}

TEST_F(GamePopupsTest, NextAndTheBackKeyTurnThePagesThenEndTheTutorial) {
    start();
    ASSERT_TRUE(screen->tutorial.show(GameTutorial::ItemSelect));
    // Kept as a number, not as a node, so the comparison below doesn't depend on the first page's
    // box outliving the tap.
    const float box0 = screen->tutorial.namedNode("tutorial-box")->getContentSize().height;
    tapNode(screen->tutorial.namedNode("tutorial-next"));
    // Between pages the key holds the page reached, here 1; only the end of the tutorial turns it
    // into -1.
    EXPECT_EQ(key("tutorialItemSelect"), 1);
    ASSERT_TRUE(screen->isTutorialShow);
    EXPECT_EQ(screen->tutorial.labelText("tutorial-text"),
              ResourceMap::getInstance()->getStr("eLocalizeTutorialItemSelect1"));
    EXPECT_GT(screen->tutorial.namedNode("tutorial-box")->getContentSize().height, box0) << "page 1 has the taller box";
    EXPECT_NEAR(designCentre(screen->tutorial.namedNode("tutorial-box")).y, 232, 0.5f);
    // On the last page the back key does what next would: it ends the tutorial, and the screen's
    // own action stays at 0.
    backKey();
    EXPECT_EQ(key("tutorialItemSelect"), -1);
    EXPECT_FALSE(screen->isTutorialShow);
    EXPECT_EQ(screen->ownBackActions, 0);
}

TEST_F(GamePopupsTest, HowToPlayShowsFourIconsWithTheirLinesAndNoSkip) {
    start(1080, 2400, engine::DriverRenderer::Null, "ja");
    ASSERT_TRUE(screen->tutorial.show(GameTutorial::GamePlay));
    EXPECT_EQ(screen->tutorial.namedNode("tutorial-skip"), nullptr);
    const engine::Node* box = screen->tutorial.namedNode("tutorial-box");
    ASSERT_NE(box, nullptr);
    // Centre plus half the height is the top edge, so the check pins the top of the box whatever
    // its height.
    const float boxTop = designCentre(box).y + box->getContentSize().height / 2;
    EXPECT_NEAR(boxTop, 929, 0.5f);
    // Starts above every icon, so the first comparison passes and each later icon must stand
    // strictly below the one before.
    float lastY = 2000;
    for (int i = 1; i <= GameTutorial::kIcons; ++i) {
        const engine::Node* icon = screen->tutorial.namedNode("tutorial-icon-" + std::to_string(i));
        ASSERT_NE(icon, nullptr) << i;
        const engine::Vec2 at = designCentre(icon);
        // Centre less half the width is the left edge: the icons line up at 70 even if their
        // widths differ.
        EXPECT_NEAR(at.x - icon->getContentSize().width / 2, 70, 0.5f) << i;
        EXPECT_LT(at.y, lastY);
        lastY = at.y;
        EXPECT_EQ(screen->tutorial.labelText("tutorial-icon-text-" + std::to_string(i)),
                  ResourceMap::getInstance()->getStr(("eLocalizeTutorialIPlay" + std::to_string(i)).c_str()));
    }
    // 929 - 83 is 846, so the first icon's centre must lie at 796, within half a unit.
    EXPECT_NEAR(designCentre(screen->tutorial.namedNode("tutorial-icon-1")).y + 50, 929 - 83, 0.5f);
    // This tutorial has a single page: one tap on next takes the key straight to -1.
    tapNode(screen->tutorial.namedNode("tutorial-next"));
    EXPECT_EQ(key("tutorialGamePlay"), -1);
    EXPECT_FALSE(screen->isTutorialShow);
}

TEST_F(GamePopupsTest, MessageToTheCollectionLeavesOnOkOrTheBackKey) {
    for (bool byBackKey : {false, true}) {
        // Both ways of closing leave the screen, so each pass needs its own start.
        start();
        screen->message.show(true, "Winter theme collected.", true);
        // The refused call passes false as its last argument, yet closing still leaves the screen
        // below: neither the text nor the choice to leave is replaced.
        screen->message.show(true, "another", false);  // the first stays
        EXPECT_EQ(screen->message.labelText("message-text"), "Winter theme collected.");
        EXPECT_EQ(screen->popupStack().top(), "message");
        if (byBackKey)
            backKey();
        else
            tapNode(screen->message.namedNode("message-ok"));
        EXPECT_FALSE(screen->message.isShowing());
        EXPECT_FALSE(screen->popupStack().isAnyOpen());
        EXPECT_TRUE(screen->isLeaving) << (byBackKey ? "back key" : "OK");
    }
}

TEST_F(GamePopupsTest, PlainMessageClosesAndStays) {
    start();
    // With the third argument left out, closing the message doesn't set isLeaving.
    screen->message.show(true, "Hello");
    tapNode(screen->message.namedNode("message-ok"));
    EXPECT_FALSE(screen->message.isShowing());
    EXPECT_FALSE(screen->isLeaving);
}

}  // namespace
