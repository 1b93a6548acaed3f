// The main menu: stage, mascot, coin bar, buttons, back key and tutorial.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "data/ResourceMap.h"
#include "data/SpriteManager.h"
#include "engine/Director.h"
#include "engine/LabelBMFont.h"
#include "engine/LabelTTF.h"
#include "engine/Layer.h"
#include "tests/e2e/DriverChecks.h"
#include "tests/e2e/MenuSession.h"

using namespace engine;

namespace {

// A screen size handed to launchPastTutorial, so one test can run the same design on differently
// shaped screens.
struct Device {
    float width, height;
};
// Three shapes on purpose: 9:16, the wider 3:4 and the taller 9:20. A layout that ignores the
// margin on one axis may still pass on one of them, so keep a wider and a taller entry if the list
// changes.
const Device kDevices[] = {{1080, 1920}, {1536, 2048}, {1080, 2400}};

// The menu's five buttons in their order: start, character book, dance card, ranking, settings.
const char* const kButtons[] = {"start", "character-book", "dance-card", "ranking", "settings"};

// The seven stage nodes that loop while effects are on.
int runningStageActions(const ScreenFace* m) {
    // The result is a sum over all the names, so 0 means the whole stage is still. Each name in
    // kAnimatedStage must exist on the face, because the lookup is dereferenced without a null
    // check.
    int n = 0;
    for (const char* name : kAnimatedStage) n += m->namedNode(name)->getNumberOfRunningActions();
    return n;
}

// The mascot's frames, as the face names them.
int mascotFrames(const ScreenFace* m) {
    // The count stops at the first missing number, so frames must be named without gaps from
    // mascot-0. With mascot-0, mascot-1 and mascot-3 it would return 2.
    int n = 0;
    while (m->namedNode("mascot-" + std::to_string(n))) ++n;
    return n;
}
int visibleMotionFrames(const ScreenFace* m) {
    // Counts visible frames instead of stopping at the first, so that two frames drawn over each
    // other show up as 2 and none as 0.
    int n = 0;
    for (int i = 0; i < mascotFrames(m); ++i) n += m->namedNode("mascot-" + std::to_string(i))->isVisible() ? 1 : 0;
    return n;
}
// The frame on show, or -1.
int shownMascotFrame(const ScreenFace* m) {
    // The name "mascot" also leads to one of the numbered frames, so the search compares node
    // pointers. The answer is the index whose node is that same object, and -1 when it is none of
    // them.
    for (int i = 0; i < mascotFrames(m); ++i)
        if (m->namedNode("mascot-" + std::to_string(i)) == m->namedNode("mascot")) return i;
    return -1;
}

}  // namespace

// Launches the menu afresh for each device and compares positions with the design's numbers moved
// by that device's margin.
TEST_F(MenuTest, StageButtonsAndMascotSitWhereTheDesignPutsThemOnEveryDevice) {
    struct ButtonAt {
        const char* button;
        float x, y;
    };
    // Positions in design coordinates, before the margin is added. A button that moves in the
    // design needs its new numbers here.
    const ButtonAt buttons[] = {{"start", 360, 304},   {"character-book", 199, 174}, {"dance-card", 307, 174},
                                {"ranking", 523, 174}, {"settings", 659, 1117}};
    for (Device d : kDevices) {
        SCOPED_TRACE(std::to_string(int(d.width)) + "x" + std::to_string(int(d.height)));
        ScreenFace* m = launchPastTutorial({}, d.width, d.height);
        ASSERT_NE(m, nullptr);
        // Where the design's origin falls on this canvas. Adding it to a design position lets one
        // set of numbers serve all three devices.
        const Vec2 margin = designPos(0, 0);
        for (const ButtonAt& b : buttons) {
            ASSERT_NE(button(b.button), nullptr) << b.button;
            EXPECT_EQ(button(b.button)->getPosition(), Vec2(b.x, b.y) + margin) << b.button;
            EXPECT_EQ(button(b.button)->getLocalZOrder(), kHudZ);
        }
        EXPECT_EQ(node("stage-back")->getPosition(), Vec2(360, 590) + margin);
        // The lights rest on the bottom edge of the design area, while the next two nodes hang
        // from its top, 1280 units up: their upper edges are at 1180 and 1048 above the margin.
        EXPECT_FLOAT_EQ(node("stage-lights")->getBoundingBox().getMinY(), margin.y);
        EXPECT_FLOAT_EQ(node("back-effect-1")->getBoundingBox().getMaxY(), 1280 - 100 + margin.y);
        EXPECT_FLOAT_EQ(node("side-lights")->getBoundingBox().getMaxY(), 1280 - 232 + margin.y);
        EXPECT_EQ(node("coin-icon")->getPosition(), Vec2(66, 1116) + margin);
        EXPECT_EQ(node("coin-sparkle")->getPosition(), node("coin-icon")->getPosition());

        // The face must have one node for each frame in the sprite data. More than one is required
        // too, or the tests that watch the dance would have no change to see.
        ASSERT_EQ(mascotFrames(m), SpriteManager::getInstance()->getMenuMotionCnt());
        ASSERT_GT(mascotFrames(m), 1);
        EXPECT_EQ(node("mascot-0")->getPosition(), Vec2(360, 689) + margin);
        // Both names must give the same node, which means that the dance starts on its first
        // frame.
        EXPECT_EQ(node("mascot"), node("mascot-0"));
        EXPECT_EQ(visibleMotionFrames(m), 1);
        EXPECT_FALSE(anyPopupOpen());
        session->expectNoMissingAssets();
    }
}

// Each frame stays its own time of the mascot's data, one frame at a time.
TEST_F(MenuTest, TheMascotDancesThroughItsFramesOnTheirOwnTimesAndWraps) {
    ScreenFace* m = launchPastTutorial();
    ASSERT_NE(m, nullptr);
    const int count = mascotFrames(m);
    float total = 0;
    // The sum of the frames' times is the length of one full dance in seconds, and it sets how
    // long the loop below runs.
    for (int i = 0; i < count; ++i) total += SpriteManager::getInstance()->getMenuTimeMotion(i);
    std::vector<int> seen(count, 0);
    int wraps = 0, last = shownMascotFrame(m);
    // Two and a half dances at 60 steps a second. A dance of 2 seconds would give 300 steps,
    // enough for the two wraps asked for at the end.
    for (int frame = 0; frame < int(total * 60 * 2.5f); ++frame) {
        driver().step(1);
        EXPECT_EQ(visibleMotionFrames(m), 1);
        // Read once per step and asserted before use, because -1 would index outside the vector of
        // counts.
        const int shown = shownMascotFrame(m);
        ASSERT_GE(shown, 0);
        ASSERT_TRUE(node("mascot")->isVisible());
        ++seen[shown];
        // The index falls only when the dance starts again. With four frames, 0 1 2 3 0 counts one
        // wrap, at the step from 3 to 0.
        if (shown < last) ++wraps;
        last = shown;
    }
    // Two and a half dances show a frame at most three times, so the upper limit is three stays,
    // each with one step of slack. A frame of 0.1 seconds may be seen (6 + 1) * 3 = 21 times. The
    // lower limit catches a frame that is skipped.
    for (int i = 0; i < count; ++i) {
        EXPECT_GT(seen[i], 0) << "frame " << i;
        // a frame stays up to its time and one frame more, never past it
        EXPECT_LE(seen[i], int(std::ceil((SpriteManager::getInstance()->getMenuTimeMotion(i) * 60 + 1) * 3))) << "frame " << i;
    }
    EXPECT_GE(wraps, 2);
}

// Stored mode 1 stops the stage loops only. The test checks this on the first menu and again after
// a game, since coming back must not start the loops.
TEST_F(MenuTest, ReducedEffectsKeepTheStageStillAcrossLeavingAndComingBackWhileTheMascotDances) {
    ScreenFace* m = launchPastTutorial([] { setKey("mode", 1); });
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(runningStageActions(m), 0);
    // Remembered so that the mascot can be shown to have moved on half a second later. That
    // depends on the frame times in the data: a dance that is on the same frame again after
    // exactly that time would fail here.
    const int before = shownMascotFrame(m);
    driver().stepSeconds(0.5f);
    EXPECT_NE(shownMascotFrame(m), before);

    GameLayer* game = session->startGame();
    ASSERT_NE(game, nullptr);
    // The checks that follow must use the menu that reenterMenu returns, not the pointer taken
    // before the game started.
    m = reenterMenu();
    ASSERT_NE(m, nullptr);
    driver().stepSeconds(1.0f);
    EXPECT_EQ(runningStageActions(m), 0);
    EXPECT_EQ(visibleMotionFrames(m), 1);

    // The settings popup must agree with the stored mode: its check mark is visible while mode is
    // 1.
    press("settings");
    ASSERT_TRUE(isOpen("settings"));
    EXPECT_TRUE(node("settings-mode-check")->isVisible());
}

// Expects exactly one action on each node, since a loop started twice would leave two. The second
// stage back is not among the animated nodes and must have none.
TEST_F(MenuTest, WithEffectsOnAllSevenStageNodesLoop) {
    ScreenFace* m = launchPastTutorial();
    ASSERT_NE(m, nullptr);
    for (const char* name : kAnimatedStage) EXPECT_EQ(node(name)->getNumberOfRunningActions(), 1) << name;
    EXPECT_EQ(node("stage-back-2")->getNumberOfRunningActions(), 0);
}

// Coins as the label reads them; the bar's body starts at the icon and its end follows it.
TEST_F(MenuTest, TheCoinBarGrowsWithTheDigitsAndStaysClearOfTheSettingsButton) {
    struct Case {
        double coins;
        const char* shown;
    };
    // Ordered by growing label width, which the loop relies on. The last value is exact in a
    // double and gives sixteen digits with five commas, the widest text tried here.
    const Case cases[] = {{0, "0"}, {999, "999"}, {1234567, "1,234,567"}, {1e15, "1,000,000,000,000,000"}};
    ScreenFace* m = launchPastTutorial();
    ASSERT_NE(m, nullptr);
    // Starts at 0, so even the label "0" must have some width to pass the first comparison.
    float previousWidth = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shown);
        UserOptions::getInstance()->setCoin(c.coins);
        // The balance is set before the menu is entered again, and the nodes are looked up
        // afterwards, so the bar is measured as it is laid out for the new number.
        m = reenterMenu();
        ASSERT_NE(m, nullptr);
        EXPECT_EQ(label("coins"), c.shown);
        const Node* coins = node("coins");
        const Node* middle = node("coin-bar");
        const Sprite* end = nodeAs<Sprite>("coin-bar-end");
        ASSERT_TRUE(coins && middle && end);
        const float w = coins->getContentSize().width;
        const Vec2 icon = node("coin-icon")->getPosition();
        EXPECT_GT(w, previousWidth);
        previousWidth = w;
        // The scale stands for the length of the bar's body: 54 for the gap after the icon plus
        // the label's width. A label 100 wide gives a scale of 154 and is placed at icon.x + 54 +
        // 50 = icon.x + 104.
        EXPECT_FLOAT_EQ(middle->getScaleX(), w + 54);
        EXPECT_FLOAT_EQ(middle->getBoundingBox().getMinX(), icon.x);
        // The end piece must touch the body without a gap or overlap. The small tolerance allows
        // for float rounding, as the two edges are worked out from different nodes.
        EXPECT_NEAR(end->getBoundingBox().getMinX(), middle->getBoundingBox().getMaxX(), 0.01f);
        EXPECT_FLOAT_EQ(end->getPositionX(), middle->getBoundingBox().getMaxX() + 19);
        EXPECT_EQ(coins->getPosition(), Vec2(icon.x + 54 + w / 2, icon.y));
        EXPECT_TRUE(end->isFlipX());
        // The largest balance the save keeps still leaves the settings button free.
        EXPECT_LT(end->getBoundingBox().getMaxX(), node("settings")->convertToWorldSpace(Vec2()).x);
    }
}

// Every content button of the menu, pressed under each popup: nothing happens.
TEST_F(MenuTest, EveryMenuButtonIsDeadUnderEveryPopup) {
    // One popup to cover the menu with: its name in openPopups, the presses or calls that open it,
    // and the menu flag that must be true while it shows.
    struct Popup {
        const char* name;
        std::function<void(MenuTest&)> open;
        // The menu's documented flag for it, which the stack keeps.
        bool SceneMenu::*flag;
    };
    // The tutorial is reached through the settings' game information button, because
    // launchPastTutorial starts with it closed. It has no flag in this table, so its null entry
    // sends the check to popupTutorial instead.
    const std::vector<Popup> popups = {
        {"tutorial", [](MenuTest& t) { t.press("settings"); t.press("settings-game-info"); }, nullptr},
        {"settings", [](MenuTest& t) { t.press("settings"); }, &SceneMenu::isSetupShowing},
        {"languages", [](MenuTest& t) { t.press("settings"); t.press("settings-language"); }, &SceneMenu::isLanShowing},
        {"ranking", [](MenuTest& t) { t.press("ranking"); }, &SceneMenu::isRankShowing},
        {"exit", [](MenuTest& t) { t.backKey(); }, &SceneMenu::isYesNoShowing},
        {"review", [](MenuTest& t) { UserOptions::getInstance()->setPossitiveEnd(true); t.reenterMenu(); },
         &SceneMenu::isYesNoShowing},
    };
    for (const Popup& popup : popups) {
        SCOPED_TRACE(popup.name);
        // Every popup gets its own launch, so nothing left by the previous one, such as an exit
        // question, can affect the next.
        launchPastTutorial();
        popup.open(*this);
        driver().step(20);
        ScreenFace* m = menu();
        ASSERT_NE(m, nullptr);
        // Exactly one entry is expected. For the tutorial and the languages this also proves that
        // the settings popup closed when its button opened them.
        ASSERT_EQ(m->openPopups(), std::vector<std::string>{popup.name});
        if (popup.flag) EXPECT_TRUE(menuLayer()->*popup.flag);
        else EXPECT_TRUE(menuLayer()->popupTutorial.isShowing());
        // Taken after the popup is open, because the presses that opened it may have counted as
        // clicks themselves.
        const int clicksBefore = clicks();
        driver().clearLog();
        for (const char* name : kButtons) {
            // Taps the place on the screen where the button is, as a finger would, so the popup
            // above has its chance to take the touch. Neither it nor the menu may react: the popup
            // stays and no click is counted.
            driver().tap(centreOf(node(name)));
            driver().step(2);
        }
        EXPECT_FALSE(driver().isInTransition());
        EXPECT_EQ(menu(), m);
        EXPECT_FALSE(m->isLeavingScreen());
        EXPECT_EQ(clicks(), clicksBefore);
        EXPECT_FALSE(driver().logContains("not built yet"));
        EXPECT_EQ(m->openPopups(), std::vector<std::string>{popup.name});
    }
}

// The two book buttons open their screens (tests/e2e/upgrade_e2e_test.cpp and the card book's tests).
TEST_F(MenuTest, StartOpensTheGameOnceThroughItsFade) {
    ScreenFace* m = launchPastTutorial();
    ASSERT_NE(m, nullptr);
    // Forty steps without a touch show that the menu does not leave on its own, so the change of
    // screen below comes from the press.
    driver().step(40);
    EXPECT_EQ(menu(), m);

    // Set to true first, so that the false expected after the press can only come from starting
    // the game.
    UserOptions::getInstance()->setPause(true);
    // The point is kept from before the press, so the second tap lands on the same spot while the
    // screen is fading.
    const Vec2 start = centreOf(node("start"));
    press("start");
    EXPECT_FALSE(UserOptions::getInstance()->getPause());
    EXPECT_TRUE(m->isLeavingScreen());
    driver().tap(start);  // a second press during the fade changes nothing
    driver().step(1);
    EXPECT_TRUE(driver().stepUntil([&] { return driver().runningLayer<GameLayer>() && !driver().isInTransition(); }, 60));
    // Two taps but one click: the second was refused, not merely without visible effect.
    EXPECT_EQ(clicks(), 1);
}

// Was: the key pressed while the menu faded out to the game opened the exit
// question on the menu that was leaving. A key during a fade belongs to nobody.
TEST_F(MenuTest, ABackKeyDuringTheStartFadeIsDropped) {
    ScreenFace* m = launchPastTutorial();
    ASSERT_NE(m, nullptr);
    press("start");
    ASSERT_TRUE(driver().isInTransition());
    // A few steps into the fade. The transition is asserted before and after the key, which proves
    // that the key arrived inside it.
    driver().step(5);
    backKey();
    ASSERT_TRUE(driver().isInTransition());
    EXPECT_FALSE(m->isOpen("exit"));
    EXPECT_TRUE(m->openPopups().empty());
    EXPECT_FALSE(UserOptions::getInstance()->getShowExit());
    ASSERT_TRUE(driver().stepUntil([&] { return driver().runningLayer<GameLayer>() && !driver().isInTransition(); }, 60));
    // Gives the game two steps in which a key kept from the fade would be used. The item popup
    // still being open shows that it was not.
    driver().step(2);
    GameLayer* game = driver().runningLayer<GameLayer>();
    ASSERT_NE(game, nullptr);
    EXPECT_TRUE(game->isItemSelectShow);
    EXPECT_EQ(host.count("exitapp"), 0);
}

TEST_F(MenuTest, BackKeyAsksToExitClosesTheQuestionOnTheNextPressAndOkQuitsThroughTheHost) {
    ScreenFace* m = launchPastTutorial();
    ASSERT_NE(m, nullptr);
    // The number of children before the question opens. Finding the same number after it closes
    // shows that the popup left no nodes behind.
    const int children = childCount();
    backKey();
    ASSERT_TRUE(isOpen("exit"));
    const LabelTTF* text = nodeAs<LabelTTF>("yes-no-text");
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(label("yes-no-text"), ResourceMap::getInstance()->getStr("eLocalizeMsgExitMsg"));
    EXPECT_EQ(text->getFontSize(), 30);
    EXPECT_EQ(text->getPosition(), node("yes-no-box")->getPosition());
    EXPECT_EQ(node("yes-no-box")->getPosition(), designPos(360, 632));
    // The two buttons lie 92 to either side of the canvas middle and 132 below the box's position.
    // With the box at design height 632 they are at design height 500.
    EXPECT_EQ(button("yes")->getPosition(),
              Vec2(AppManager::getInstance()->canvasWidth * 0.5f + 92, node("yes-no-box")->getPositionY() - 132));
    EXPECT_EQ(button("no")->getPosition(),
              Vec2(AppManager::getInstance()->canvasWidth * 0.5f - 92, node("yes-no-box")->getPositionY() - 132));
    EXPECT_FALSE(UserOptions::getInstance()->getShowExit());

    backKey();
    EXPECT_FALSE(yesNoShowing());
    EXPECT_EQ(node("yes-no-box"), nullptr);
    EXPECT_EQ(childCount(), children);
    EXPECT_EQ(host.count("exitapp"), 0);

    // Opens the question a second and a third time, since closing it by key or by "no" must leave
    // the menu able to ask again.
    backKey();
    ASSERT_TRUE(isOpen("exit"));
    press("no");
    EXPECT_FALSE(yesNoShowing());
    backKey();
    press("yes");
    // One call to the host although the question was opened three times: only "yes" quits, and it
    // also ends the director.
    EXPECT_EQ(host.count("exitapp"), 1);
    EXPECT_TRUE(Director::getInstance()->isEnded());
}

// With several things open at once the back key takes them in the menu's order.
TEST_F(MenuTest, BackKeyClosesTheTopmostPopupInTheMenusOrder) {
    ScreenFace* m = launchPastTutorial();
    ASSERT_NE(m, nullptr);
    // Each part opens a popup and closes it by key, then checks that the exit question did not
    // come up from that same press.
    press("settings");
    backKey();
    EXPECT_FALSE(isOpen("settings"));
    EXPECT_FALSE(yesNoShowing());

    press("settings");
    press("settings-language");
    ASSERT_TRUE(isOpen("languages"));
    backKey();
    EXPECT_FALSE(isOpen("languages"));
    EXPECT_FALSE(isOpen("settings"));  // the settings do not come back

    press("ranking");
    backKey();
    EXPECT_FALSE(isOpen("ranking"));
    EXPECT_FALSE(yesNoShowing());

    // The tutorial takes the key as its Next button; a yes/no popup over it goes first.
    // (No press opens the review prompt over the tutorial: the menu's own calls stage it.)
    setKey("tutorialMenu", 0);
    // The order of these two calls matters: openPopups lists the earlier popup first, and the back
    // key takes the later one, the review, before the tutorial.
    menuLayer()->showPopupTutorial(true);
    menuLayer()->showPopupReviewYn(true);
    EXPECT_EQ(m->openPopups(), (std::vector<std::string>{"tutorial", "review"}));
    backKey();
    EXPECT_FALSE(yesNoShowing());
    EXPECT_TRUE(isOpen("tutorial"));
    backKey();
    // The stored step went from 0 to 1, so the key turned the page and did not close the tutorial.
    EXPECT_EQ(key("tutorialMenu"), 1);
    EXPECT_TRUE(isOpen("tutorial"));
}

TEST_F(MenuTest, FirstLaunchTutorialLiftsEachButtonItTalksAboutThenGrantsItsCharacterOnce) {
    ScreenFace* m = launch();
    ASSERT_NE(m, nullptr);
    ASSERT_TRUE(isOpen("tutorial"));
    // The tutorial's layer is at 500 and a lifted button goes to 501, just above it. The other
    // buttons stay at kHudZ.
    EXPECT_EQ(node("tutorial-layer")->getLocalZOrder(), 500);
    struct Page {
        int step;
        const char* liftedButton;  // null: none
        const char* box;
    };
    // The steps are stored numbers, not positions in this table: there is no page 5, so Next goes
    // from 4 to 6.
    const Page pages[] = {{0, nullptr, "SceneTutorial/tutorial_box_3line.png"},
                          {1, nullptr, "SceneTutorial/tutorial_box_3line.png"},
                          {2, "start", "SceneTutorial/tutorial_box_3line.png"},
                          {3, "character-book", "SceneTutorial/tutorial_box_3line.png"},
                          {4, "dance-card", "SceneTutorial/tutorial_box_4line.png"},
                          {6, "ranking", "SceneTutorial/tutorial_box_2line.png"}};
    for (const Page& page : pages) {
        SCOPED_TRACE(page.step);
        ASSERT_TRUE(isOpen("tutorial"));
        EXPECT_EQ(key("tutorialMenu"), page.step);
        EXPECT_EQ(label("tutorial-text"),
                  ResourceMap::getInstance()->getStr(("eLocalizeTutorialMenu" + std::to_string(page.step)).c_str()));
        EXPECT_TRUE(shows(node("tutorial-box"), page.box));
        // On page 2 only "start" is at 501; on pages 0 and 1 the null entry keeps all five at
        // kHudZ. Names are compared as strings, because comparing the char pointers would compare
        // addresses.
        for (const char* name : kButtons)
            EXPECT_EQ(button(name)->getLocalZOrder(),
                      page.liftedButton && std::string(name) == page.liftedButton ? 501 : kHudZ)
                << name;
        press("tutorial-next");
    }
    EXPECT_FALSE(isOpen("tutorial"));
    // The value -1 marks the tutorial as finished. The buttons must also be back at their normal
    // height, or one would stay above later popups.
    EXPECT_EQ(key("tutorialMenu"), -1);
    for (const char* name : kButtons) EXPECT_EQ(button(name)->getLocalZOrder(), kHudZ) << name;
    ASSERT_TRUE(isOpen("reward"));
    const Node* reward = node("reward-popup");
    ASSERT_NE(reward, nullptr);
    EXPECT_EQ(reward->getLocalZOrder(), 120);
    EXPECT_EQ(reward->getPosition(), designPos(0, 0));
    // Stored with the grant. It is what keeps the replay further down from giving the character
    // again.
    EXPECT_EQ(key("tutorialReward0"), 1);
    EXPECT_EQ(UserOptions::getInstance()->getTikoCard(60), 1);
    EXPECT_EQ(UserOptions::getInstance()->getRewardIndex(), 60);
    EXPECT_EQ(std::string(UserOptions::getInstance()->getRewardName()),
              std::string(ResourceMap::getInstance()->getStr("eLocalizeMsgTutorial")) + "(1/4)");

    // The reward takes the back key itself; the menu asks nothing.
    backKey();
    EXPECT_EQ(node("reward-popup"), nullptr);
    EXPECT_TRUE(m->openPopups().empty());

    // The game-information reset replays the tutorials, but its character came once.
    press("settings");
    press("settings-game-info");
    EXPECT_FALSE(isOpen("settings"));
    ASSERT_TRUE(isOpen("tutorial"));
    // Reading with -7 as the fallback tells a key that was written as 0 from one that does not
    // exist, which a fallback of 0 would hide.
    for (const char* k : {"tutorialItemSelect", "tutorialGamePlay", "tutorialDanceCardInput", "tutorialMenu",
                          "tutorialDanceList", "tutorialUpgrade", "tutorialUpgradeGetCard"})
        EXPECT_EQ(key(k, -7), 0) << k;
    // One press for each of the six pages. This run ends without a reward, because the first one
    // is already recorded.
    for (int i = 0; i < 6; ++i) press("tutorial-next");
    EXPECT_FALSE(isOpen("tutorial"));
    EXPECT_EQ(node("reward-popup"), nullptr);
    EXPECT_TRUE(m->openPopups().empty());
}

TEST_F(MenuTest, SkippingTheTutorialGrantsNothingAndItNeverShowsAgain) {
    ScreenFace* m = launch();
    ASSERT_NE(m, nullptr);
    // Two presses lead to page 2, the first with a lifted button, so skipping from here also has
    // to put "start" back down.
    press("tutorial-next");
    press("tutorial-next");
    ASSERT_EQ(button("start")->getLocalZOrder(), 501);
    press("tutorial-skip");
    EXPECT_FALSE(isOpen("tutorial"));
    EXPECT_EQ(key("tutorialMenu"), -1);
    EXPECT_EQ(key("tutorialReward0"), 0);
    EXPECT_EQ(node("reward-popup"), nullptr);
    EXPECT_TRUE(m->openPopups().empty());
    EXPECT_EQ(button("start")->getLocalZOrder(), kHudZ);
    // Entering the menu again reads the stored -1 and must leave the tutorial closed.
    m = reenterMenu();
    EXPECT_FALSE(isOpen("tutorial"));
}

// A stored step that is no page (tampered, or from another version) opens the page at or after it.
TEST_F(MenuTest, AStoredStepThatIsNoPageOpensTheNextPageAndPastTheLastTheLastOne) {
    struct Case {
        int stored, shown;
    };
    // 5 is the gap between two pages and opens 6; 7 and 1000 lie past the end and fall back to 6,
    // the last page. The corrected step is stored as well, not just shown.
    for (Case c : {Case{5, 6}, Case{7, 6}, Case{1000, 6}}) {
        SCOPED_TRACE(c.stored);
        ScreenFace* m = launch([c] { setKey("tutorialMenu", c.stored); });
        ASSERT_NE(m, nullptr);
        ASSERT_TRUE(isOpen("tutorial"));
        EXPECT_EQ(key("tutorialMenu"), c.shown);
        EXPECT_EQ(label("tutorial-text"), ResourceMap::getInstance()->getStr("eLocalizeTutorialMenu6"));
        // No complaint about a missing text may be logged, which would happen if the stored number
        // were used to look one up before it was corrected.
        EXPECT_FALSE(driver().logContains("no text for"));
        press("tutorial-next");
        EXPECT_EQ(key("tutorialMenu"), -1);
        EXPECT_TRUE(isOpen("reward"));
        EXPECT_NE(node("reward-popup"), nullptr);
    }
    // Any negative step need not be -1 to count as finished: -5 keeps the tutorial closed too.
    ScreenFace* m = launch([] { setKey("tutorialMenu", -5); });
    ASSERT_NE(m, nullptr);
    EXPECT_FALSE(isOpen("tutorial"));
}

// The box depends on the language as well as on the page. Compared with the first launch test,
// pages 1, 3 and 6 take a taller box, while page 4 takes the 3line box instead of the 4line one.
TEST_F(MenuTest, VietnameseTakesTheLongerTutorialBoxes) {
    ScreenFace* m = launch([] { setKey("lan", ResourceMap::kVietnamese); });
    ASSERT_NE(m, nullptr);
    const std::pair<int, const char*> pages[] = {{0, "3line"}, {1, "4line"}, {2, "3line"},
                                                 {3, "4line"}, {4, "3line"}, {6, "4line"}};
    for (auto [step, box] : pages) {
        ASSERT_TRUE(isOpen("tutorial")) << step;
        EXPECT_EQ(key("tutorialMenu"), step);
        EXPECT_TRUE(shows(node("tutorial-box"), std::string("SceneTutorial/tutorial_box_") + box + ".png")) << step;
        press("tutorial-next");
    }
    EXPECT_FALSE(isOpen("tutorial"));
}
