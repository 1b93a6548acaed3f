// The back key, double taps and host answers at awkward moments, the tutorial with
// its reward, and the theme message that leads on to the collection.
#include <functional>
#include <string>
#include <vector>

#include "collection/SceneUpgrade.h"
#include "tests/collection/DanceListSession.h"

using namespace engine;

namespace {
// Drives the book of dance cards through its fixture: open a screen, tap nodes by name or press
// the back key, step frames, then read the popup stack, labels, sounds, saved keys and coins. The
// presses are timed to fall inside fades, growing popups and running effects, where one press
// could act twice or reach the wrong layer. A book has to be open before its popups can be read,
// and a popup is settled before its own buttons are used. Sound counts add up within a test, so a
// check in the middle of one compares with a count taken just before the press.
const char* const kClick = "sound/click.mp3";
using Popups = std::vector<std::string>;
}  // namespace

TEST_F(DanceListTest, TheMenusDanceCardButtonOpensTheBookOnceAndItsCloseLeadsBack) {
    launch();
    const ScreenFace* menu = layer<SceneMenu>();
    ASSERT_NE(menu, nullptr);
    Vec2 button;
    ASSERT_TRUE(menu->tapPoint("dance-card", button));
    driver().tap(button);
    driver().step(1);
    driver().tap(button);  // a second press during the fade changes nothing
    ASSERT_TRUE(driver().stepUntil([&] { return book() != nullptr; }, 120));
    EXPECT_EQ(played(kClick), 1);
    EXPECT_FALSE(driver().logContains("not built yet"));
    Vec2 close;
    // The point is looked up once, so the repeat tap lands on the same spot although the fade has
    // begun.
    ASSERT_TRUE(book()->tapPoint("close", close));
    driver().tap(close);
    driver().step(1);
    driver().tap(close);
    driver().step(1);
    // One click for the menu's button and one for close; a second tap that acted would make three.
    EXPECT_EQ(played(kClick), 2);
    ASSERT_TRUE(driver().stepUntil([&] { return layer<SceneMenu>() && !driver().isInTransition(); }, 120));
}

// One press in each state closes the top popup only, without a click; with none
// open it leaves for the menu like the close button.
TEST_F(DanceListTest, TheBackKeyClosesOnlyTheTopPopupInEveryState) {
    // The reach function brings a freshly opened book into the state. The two lists are the popup
    // stack from the bottom up, before and after a single back press.
    struct State {
        const char* name;
        std::function<void(DanceListTest&)> reach;
        Popups before, after;
    };
    const std::vector<State> states = {
        {"detail", [](DanceListTest& t) { t.tap("card-0"); t.settle(); }, {"detail"}, {}},
        {"detail while it grows in", [](DanceListTest& t) { t.tap("card-0"); }, {"detail"}, {}},
        {"upgrade", [](DanceListTest& t) { t.tap("card-0"); t.settle(); t.tap("detail-upgrade"); t.settle(); },
         {"detail", "upgrade"}, {"detail"}},
        {"upgrade during its effect",
         [](DanceListTest& t) {
             t.tap("card-0");
             t.settle();
             t.tap("detail-upgrade");
             t.settle();
             t.tap("upgrade-do");
             // Thirty frames leave the effect running, so the back key cuts it short. Card 0 is at
             // level 1, where every draw succeeds, so it is the success effect that is cut.
             t.driver().step(30);
         },
         {"detail", "upgrade"}, {"detail"}},
        {"too few coins",
         [](DanceListTest& t) {
             // The first upgrade costs 500, so 10 coins bring up the message instead of a draw.
             t.player()->setCoin(10);
             t.tap("card-0");
             t.settle();
             t.tap("detail-upgrade");
             t.settle();
             t.tap("upgrade-do");
         },
         {"detail", "upgrade", "message"}, {"detail", "upgrade"}},
        {"theme message over the detail",
         [](DanceListTest& t) {
             // All four tutorial reward keys must be set for the theme message to come up. The
             // flag is raised only once the detail has settled, and the next frame then opens the
             // message on top of it.
             for (const char* key : {"tutorialReward0", "tutorialReward1", "tutorialReward2", "tutorialReward3"})
                 setKey(key, 1);
             t.tap("card-0");
             t.settle();
             t.player()->setCheckRewardThemeMsg(true);
             t.driver().step(1);
         },
         {"detail", "message"}, {"detail"}},
    };
    for (const State& state : states) {
        SCOPED_TRACE(state.name);
        ScreenFace* b = openBook({{0, 1}}, 5000);
        ASSERT_NE(b, nullptr);
        state.reach(*this);
        ASSERT_EQ(b->openPopups(), state.before);
        // Counted after the state is reached, because the taps leading there click too.
        const int clicks = played(kClick);
        backKey();
        EXPECT_EQ(b->openPopups(), state.after);
        EXPECT_EQ(played(kClick), clicks);
        EXPECT_EQ(b->namedNode("success-frame"), nullptr);
        // Long enough for a whole success effect, which takes about 2.2 seconds or 130 frames. An
        // effect that was only hidden, not stopped, would play its end sound in this time.
        driver().step(200);
        EXPECT_EQ(played("sound/dancecard_upgrade_success.mp3"), 0);
        EXPECT_NE(book(), nullptr) << "the book stays: the message's back key does not lead to the collection";
    }
}

TEST_F(DanceListTest, TheBackKeyIsDroppedWhileTheBookFadesInOrOutAndLeavesWithNoPopupOpen) {
    launch();
    showScreen(ScreenId::DanceList, 0.6f);
    driver().step(5);
    backKey();  // mid-fade: the menu is leaving, the book not yet there
    ASSERT_TRUE(driver().stepUntil([&] { return book() != nullptr; }, 120));
    // A press that had been kept during the fade would act in these frames and close the new book.
    driver().step(5);
    EXPECT_TRUE(book()->openPopups().empty());
    EXPECT_EQ(played(kClick), 0);

    backKey();  // no popup: leave like the close button
    EXPECT_EQ(played(kClick), 1);
    EXPECT_TRUE(driver().isInTransition());
    // Six more presses, five frames apart, while the book fades out. The click count must stay at
    // the one from the press that started the leaving.
    for (int frame = 0; frame < 30; frame += 5) {
        driver().backKey();
        driver().step(5);
    }
    ASSERT_TRUE(driver().stepUntil([&] { return layer<SceneMenu>() && !driver().isInTransition(); }, 120));
    EXPECT_EQ(played(kClick), 1);
    EXPECT_TRUE(layer<SceneMenu>()->openPopups().empty()) << "no press was kept for the menu";
}

// A quick second tap lands wherever the first one's popup put things: it must
// neither act twice nor press what now lies under the finger.
TEST_F(DanceListTest, AQuickDoubleTapOnEveryButtonActsOnce) {
    // Takes the button's position before the first tap and reuses it, so the second tap, a frame
    // later, hits whatever has come up there. A failed assertion in here leaves only the lambda,
    // and the test goes on.
    auto doubleTap = [&](const std::string& name) {
        Vec2 at;
        ASSERT_TRUE(book()->tapPoint(name, at)) << name;
        driver().tap(at);
        driver().step(1);
        driver().tap(at);
        driver().step(1);
    };
    // Card 12 lies under the detail's share button, card 14 under its upgrade.
    ScreenFace* b = openBook({{12, 1}, {14, 1}}, 5000);
    ASSERT_NE(b, nullptr);
    doubleTap("card-12");
    EXPECT_EQ(b->openPopups(), Popups{"detail"});
    // The second tap fell where the detail's share button now is, and must not have shared
    // anything.
    EXPECT_EQ(host.count("shareGame"), 0);
    // Lets the popup finish growing, so that the next double tap starts from a popup at rest.
    settle();
    doubleTap("detail-close");
    EXPECT_TRUE(b->openPopups().empty());
    doubleTap("card-14");
    EXPECT_EQ(b->openPopups(), Popups{"detail"});
    settle();
    doubleTap("detail-share");
    EXPECT_EQ(host.count("shareGame"), 1);
    settle();
    doubleTap("detail-upgrade");  // the second lands on the upgrade button beneath
    EXPECT_EQ(b->openPopups(), (Popups{"detail", "upgrade"}));
    // Untouched coins show that the second tap did not buy an upgrade in the popup that had just
    // opened.
    EXPECT_EQ(player()->GetCoin(), 5000);
    settle();
    doubleTap("upgrade-do");
    // One price of 500 is gone; if both taps had counted, 4000 or less would be left.
    EXPECT_EQ(player()->GetCoin(), 4500);
    EXPECT_EQ(played("sound/dancecard_upgrade.mp3"), 1);
    // Lets the effect play out before the popup is closed.
    driver().step(200);
    doubleTap("upgrade-close");
    EXPECT_EQ(b->openPopups(), Popups{"detail"});
    EXPECT_EQ(b->labelText("coins"), "4,500");
    settle();
    doubleTap("detail-close");
    EXPECT_TRUE(b->openPopups().empty());
    const int clicks = played(kClick);
    doubleTap("close");
    EXPECT_EQ(played(kClick), clicks + 1);
}

TEST_F(DanceListTest, AnAdvertAnswerArrivingOnTheBookIsDroppedAndChangesNothing) {
    ScreenFace* b = openDetail(0, {{0, 1}}, 300);
    ASSERT_NE(b, nullptr);
    // The first answer comes again at the end, so a dropped answer is also shown not to change how
    // a later one is taken.
    for (int answer : {1, 2, 1}) {
        driver().videoResult(answer);
        driver().step(1);
        EXPECT_EQ(player()->getVedioFlag(), 0);
    }
    EXPECT_EQ(b->openPopups(), Popups{"detail"});
    EXPECT_EQ(player()->GetCoin(), 300);
    EXPECT_TRUE(driver().logContains("no advert asked for"));
    // The game after it sees no continue it never asked for.
    ASSERT_TRUE(tap("detail-close"));
    // Back on the menu the flag must still be 0, or the next game would start with an answer left
    // over from here.
    ASSERT_TRUE(tap("close"));
    ASSERT_TRUE(driver().stepUntil([&] { return layer<SceneMenu>() && !driver().isInTransition(); }, 120));
    EXPECT_EQ(player()->getVedioFlag(), 0);
}

TEST_F(DanceListTest, TheTutorialTurnsItsTwoPagesGrantsItsCharacterOnceAndTheBackKeyIsItsNext) {
    BookLaunch how;
    how.bookTutorialDone = false;
    ScreenFace* b = openBook({}, 0, how);
    ASSERT_NE(b, nullptr);
    ASSERT_EQ(b->openPopups(), Popups{"tutorial"});
    EXPECT_EQ(b->labelText("tutorial"), "Tap a dance card\nto see it up close!");
    // Touches under the tutorial reach nothing.
    ASSERT_TRUE(tap("close"));
    EXPECT_NE(book(), nullptr);
    EXPECT_FALSE(driver().isInTransition());

    backKey();
    // The saved key holds the tutorial's progress: 1 after the first page, -1 once it is finished
    // or skipped.
    EXPECT_EQ(key("tutorialDanceList"), 1);
    EXPECT_EQ(b->openPopups(), Popups{"tutorial"});
    // As the tutorial's next, the back key does click, unlike when it closes a popup.
    EXPECT_EQ(played(kClick), 1);
    ASSERT_TRUE(tap("tutorial-next"));
    EXPECT_EQ(key("tutorialDanceList"), -1);
    EXPECT_EQ(b->openPopups(), Popups{"reward"});
    EXPECT_TRUE(b->isOpen("reward"));
    Vec2 get;
    EXPECT_TRUE(b->tapPoint("reward-get", get)) << "the book's face shows the popup's GET";
    EXPECT_FALSE(b->labelText("reward-caption").empty());
    // The character and its reward key are already there while the popup is still open, so the
    // grant does not wait for GET.
    EXPECT_EQ(player()->getTikoCard(63), 1);
    EXPECT_EQ(key("tutorialReward3"), 1);

    // The reward popup takes the back key itself; the book is left alone.
    backKey();
    EXPECT_FALSE(b->isOpen("reward"));
    EXPECT_EQ(b->namedNode("reward-get"), nullptr);
    // Gives the book time to act on the closed reward: a kept back press would leave for the menu,
    // and a complete theme would open its message.
    driver().step(2);
    EXPECT_NE(book(), nullptr);
    EXPECT_TRUE(b->openPopups().empty()) << "three tutorial characters are still missing: no theme message";

    // A new visit: no tutorial, and nothing granted twice.
    showScreen(ScreenId::DanceList);
    driver().step(2);
    ASSERT_NE(book(), nullptr);
    EXPECT_TRUE(book()->openPopups().empty());
}

// Skipping on the first page takes the key straight to -1, the same end value as finishing, so
// only the reward key and the card tell the two apart.
TEST_F(DanceListTest, SkipEndsTheTutorialWithNoReward) {
    BookLaunch how;
    how.bookTutorialDone = false;
    ScreenFace* b = openBook({}, 0, how);
    ASSERT_NE(b, nullptr);
    ASSERT_TRUE(tap("tutorial-skip"));
    EXPECT_TRUE(b->openPopups().empty());
    EXPECT_EQ(key("tutorialDanceList"), -1);
    EXPECT_EQ(key("tutorialReward3"), 0);
    EXPECT_EQ(player()->getTikoCard(63), 0);
    // A reward popup that came a few frames late would show up here.
    driver().step(5);
    EXPECT_FALSE(b->isOpen("reward"));
}

TEST_F(DanceListTest, TheFourthTutorialCharacterCompletesTheThemeAndOkLeadsToTheCollection) {
    BookLaunch how;
    how.bookTutorialDone = false;
    how.before = [] {
        // Three of the four keys are set beforehand, so the reward of this tutorial is the one
        // that completes the theme.
        for (const char* key : {"tutorialReward0", "tutorialReward1", "tutorialReward2"}) setKey(key, 1);
    };
    ScreenFace* b = openBook({}, 0, how);
    ASSERT_NE(b, nullptr);
    ASSERT_TRUE(tap("tutorial-next"));
    ASSERT_TRUE(tap("tutorial-next"));
    ASSERT_TRUE(b->isOpen("reward"));
    driver().step(10);
    backKey();  // the reward popup's own close
    // The theme message comes only after the reward popup has closed, and needs a frame to appear.
    driver().step(1);
    ASSERT_EQ(b->openPopups(), Popups{"message"});
    EXPECT_EQ(b->labelText("message"), "Dancing Queen theme collected.");
    EXPECT_EQ(played("sound/tikocard_reward.mp3"), 1);
    // OK is the way to the collection; the back key on the same message would only close it and
    // leave the book open.
    ASSERT_TRUE(tap("message-ok"));
    EXPECT_TRUE(driver().isInTransition());
    ASSERT_TRUE(driver().stepUntil([&] { return layer<SceneUpgrade>() && !driver().isInTransition(); }, 120));
}
