// The pause popup, the game's tutorials, the combo achievements and record, the
// milestone characters and the theme message, through the real game screen under
// the headless driver (its clock pinned).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/bots/SessionBot.h"
#include "app/host/NativeUtils.h"
#include "app/host/RecordingHost.h"
#include "data/MilestoneRewards.h"
#include "data/ResourceMap.h"
#include "data/UserOptions.h"
#include "engine/AudioEngine.h"
#include "engine/Director.h"
#include "engine/LabelBMFont.h"
#include "engine/Menu.h"
#include "engine/UserDefault.h"
#include "menu/SceneMenu.h"
#include "services/AppManager.h"
#include "tests/e2e/DriverChecks.h"
#include "tests/e2e/GameSession.h"
#include "tests/support/RewardPopupOpen.h"
#include "ui/RewardPopupMark.h"
#include "ui/Placement.h"

using namespace engine;

namespace {

// A key that was never written reads as 0, so an expected 0 in the tests below means the game has
// not touched it yet.
int key(const char* name) { return UserDefault::getInstance()->getIntegerForKey(name, 0); }
// Writes through and flushes at once. Tests call it before the session starts, so the game finds
// the value in place as if an earlier run had left it.
void setKey(const char* name, int value) {
    UserDefault::getInstance()->setIntegerForKey(name, value);
    UserDefault::getInstance()->flush();
}

// Drives one game session with a recording host in place of the platform. A test calls
// startGame(), or sets started and opens the game itself, and then acts through taps, the back key
// and frame steps. The host is declared before the session and so outlives it.
class PauseAchievementsE2ETest : public ::testing::Test {
protected:
    void SetUp() override { NativeUtils::setHost(&host); }
    // The asset check needs a session that has run, so it depends on started; a test that does not
    // go through startGame() must set that flag itself. The host is detached last, because it dies
    // with the fixture while the pointer in NativeUtils would stay.
    void TearDown() override {
        if (started) session.expectNoMissingAssets();
        NativeUtils::setHost(nullptr);
    }

    // Leaves the game in play when tutorials are off. With tutorials on, the booster tutorial lies
    // over the item popup and play has not begun. The ASSERT macros return from the enclosing
    // function, which is why these helpers return void.
    void startGame(bool withTutorials = false) {
        started = true;
        session.keepGameTutorials = withTutorials;
        session.start();
        game = session.startGame();
        ASSERT_NE(game, nullptr);
    }
    // Taps a fixed design position instead of a named node, so the same press can also be sent
    // while another popup covers the button.
    void tapPauseButton() {
        session.driver.tap(designPos(647, 1121));
        session.driver.step(1);
    }
    void backKey() {
        session.driver.backKey();
        session.driver.step(1);
    }
    // Plays one row, sets the game's numbers and lets the time run out; the offer is
    // passed, so the result is up.
    void timeOutToResult(double score, int bestCombo) {
        // The row is played first because a right tap adds to the score; numbers set before it
        // would be off by that step. Once set, they stay untouched until the time runs out, as no
        // lane is tapped again.
        session.tapLane(GameSession::correctLane(game));
        game->stageRules().score = score;
        game->stageRules().bestComboCnt = bestCombo;
        ASSERT_TRUE(session.driver.stepUntil([&] { return game->isGameOver; }, 20 * kSecond));
        ASSERT_TRUE(game->isGameOverShow);
        session.tapNamed("offer-pass");
        ASSERT_TRUE(game->isResultShow);
    }
    // Presses the button whatever lies above it, so tests also use it to show that a press beneath
    // a reward or message popup does nothing.
    void pressResultMenu() {
        session.tapNamed("result-menu");
    }
    // The GET button of the reward popup over the game.
    void takeReward() {
        // Looks two levels down: the game's child with the popup's name, then the first Menu
        // inside it. It returns straight after the tap, since the steps close the popup and the
        // child lists must not be walked further.
        for (Node* child : game->getChildren()) {
            if (child->getName() != kRewardPopupName) continue;
            for (Node* inner : child->getChildren())
                if (auto* menu = dynamic_cast<Menu*>(inner)) {
                    // The menu's own origin, turned into world coordinates, is the point that is
                    // pressed.
                    session.driver.tap(menu->convertToWorldSpace(Vec2()));
                    session.driver.step(2);
                    return;
                }
        }
        ADD_FAILURE() << "no reward popup";
    }
    // Waits for the transition to end as well, because the menu can already be the running layer
    // while the fade is still on. Returns false when three seconds pass without both.
    bool reachedMenu() {
        return session.driver.stepUntil(
            [&] { return session.driver.runningLayer<SceneMenu>() != nullptr && !session.driver.isInTransition(); },
            3 * kSecond);
    }

    RecordingHost host;
    GameSession session;
    // Belongs to the running scene, not to the fixture. Each new game is another layer, so a test
    // that goes through the menu must assign this again before using it.
    GameLayer* game = nullptr;
    bool started = false;
};

// Follows the timer through the background, three seconds under the pause popup and back into
// play.
TEST_F(PauseAchievementsE2ETest, BackgroundShowsThePauseOnTheFirstFrameBackAndPlayResumesTheTimerWhereItStopped) {
    startGame();
    session.tapLane(GameSession::correctLane(game));
    session.driver.step(30);
    session.driver.background();
    session.driver.step(10);  // nothing steps while in the background
    session.driver.foreground();
    session.driver.step(1);
    ASSERT_TRUE(game->isResumeShow);
    EXPECT_EQ(game->topPopup(), "pause");
    const float stopped = game->time;
    session.driver.step(3 * kSecond);
    EXPECT_FLOAT_EQ(game->time, stopped) << "the timer waits under the pause";
    session.tapNamed("pause-play");
    EXPECT_FALSE(game->isResumeShow);
    session.driver.step(30);
    EXPECT_LT(game->time, stopped);
    // Thirty frames of play may take less than 1 off the timer. A larger drop would mean that time
    // spent in the background or under the popup had been charged as well.
    EXPECT_GT(game->time, stopped - 1.0f);
}

// Covers the button under the item popup, a double press on it, the lanes under the pause, and a
// double press on play.
TEST_F(PauseAchievementsE2ETest, ThePauseButtonOpensOnceAndIsDeadUnderAnotherPopup) {
    started = true;
    session.start();
    // openGame() stops at the item popup, where startGame() would go on into play; the first check
    // needs that popup still open.
    game = session.openGame();
    ASSERT_NE(game, nullptr);
    tapPauseButton();  // behind the item popup it does nothing
    EXPECT_EQ(game->openPopups(), std::vector<std::string>{"item-select"});
    session.pressPlay(game);
    session.tapLane(GameSession::correctLane(game));
    tapPauseButton();
    tapPauseButton();  // a quick second press lands on the popup's shade
    EXPECT_EQ(game->openPopups(), std::vector<std::string>{"pause"});
    // The count of touches the play field has taken; a lane tap that leaves it unchanged was never
    // heard by the game.
    const int touches = game->touchCnt;
    session.tapLane(GameSession::correctLane(game));
    EXPECT_EQ(game->touchCnt, touches) << "the play field under the pause hears nothing";
    backKey();
    EXPECT_FALSE(game->isResumeShow) << "the back key plays on";
    // With no popup open the back key leaves the game, so this makes sure the one press closed the
    // pause and did not also go through to the screen below.
    EXPECT_FALSE(game->isLeavingScreen());

    // A quick double press on play: the second tap takes no step.
    session.driver.step(20);
    tapPauseButton();
    Vec2 play;
    // The point is read while the popup is open, since the second tap must hit the same spot after
    // the button has gone.
    ASSERT_TRUE(game->tapPoint("pause-play", play));
    session.driver.tap(play);
    // The second tap lands six frames after the first, when the popup is already closed but the
    // play field is still deaf. A tap after another dozen frames counts again, as the end of this
    // test shows.
    session.driver.step(6);
    const int before = game->touchCnt;
    session.driver.tap(play);
    session.driver.step(1);
    EXPECT_EQ(game->touchCnt, before);
    EXPECT_FALSE(game->isResumeShow);
    session.driver.step(12);
    session.tapLane(GameSession::correctLane(game));
    EXPECT_EQ(game->touchCnt, before + 1) << "play goes on a moment later";
}

// Replay or the menu from the pause: the main music, a fade, and a back key
// during it dropped.
void leaveFromPause(PauseAchievementsE2ETest& t, GameSession& session, GameLayer*& game, const char* button) {
    session.tapLane(GameSession::correctLane(game));
    // The same point as in tapPauseButton(), spelled out because the fixture's helpers are
    // protected and this is a free function.
    session.driver.tap(designPos(647, 1121));
    session.driver.step(1);
    // Drops what was heard so far, so the search below can only find music started by the button.
    session.driver.clearAudioEvents();
    session.tapNamed(button);
    EXPECT_TRUE(game->isLeavingScreen()) << button;
    bool music = false;
    for (const AudioEvent& e : session.driver.audioEvents())
        music = music || (e.kind == AudioEvent::PlayMusic && e.path == "sound/bgmMain.mp3");
    EXPECT_TRUE(music) << button;
    session.driver.backKey();  // dropped during the fade
    session.driver.step(1);
}

// The pause replay must end at a new game's item popup with the fade finished.
TEST_F(PauseAchievementsE2ETest, ReplayFromThePauseStartsANewGame) {
    startGame();
    leaveFromPause(*this, session, game, "pause-replay");
    EXPECT_TRUE(session.driver.stepUntil(
        [&] {
            // The old and the new game are the same type of layer, so the type alone proves
            // nothing. Only the new one is not leaving and has its item popup open.
            GameLayer* next = session.driver.runningLayer<GameLayer>();
            return next && !next->isLeavingScreen() && next->isItemSelectShow && !session.driver.isInTransition();
        },
        5 * kSecond));
}

// The same departure as for replay, ending on the menu once its fade is done.
TEST_F(PauseAchievementsE2ETest, MenuFromThePauseLeavesForTheMenu) {
    startGame();
    leaveFromPause(*this, session, game, "pause-menu");
    EXPECT_TRUE(reachedMenu());
}

// Walks through the three tutorials in the order a new player meets them: the boosters over the
// item popup, how to play when play is pressed, and the card at the first mission.
TEST_F(PauseAchievementsE2ETest, ANewPlayerMeetsEachTutorialOnceAtItsMoment) {
    startGame(true);
    // pressPlay found the booster tutorial over the item popup: play is not reachable yet.
    ASSERT_TRUE(game->isItemSelectShow);
    ASSERT_EQ(game->topPopup(), "tutorial");
    EXPECT_EQ(game->labelText("tutorial-text"), ResourceMap::getInstance()->getStr("eLocalizeTutorialItemSelect0"));
    session.tapNamed("tutorial-next");
    EXPECT_EQ(game->labelText("tutorial-text"), ResourceMap::getInstance()->getStr("eLocalizeTutorialItemSelect1"));
    backKey();  // the back key is Next
    // The stored value is the tutorial's progress: 0 before it is touched, the page number while
    // it is being read, and -1 once it is finished or skipped. Here two pages were turned, the
    // first by Next and the second by the back key.
    EXPECT_EQ(key("tutorialItemSelect"), -1);
    EXPECT_EQ(game->topPopup(), "item-select");

    session.pressPlay(game);
    ASSERT_EQ(game->topPopup(), "tutorial");
    EXPECT_EQ(game->labelText("tutorial-icon-text-2"), ResourceMap::getInstance()->getStr("eLocalizeTutorialIPlay2"));
    Vec2 skipAt;
    // tapPoint() returns false when no such button can be pressed, which is how a missing Skip is
    // told.
    EXPECT_FALSE(game->tapPoint("tutorial-skip", skipAt)) << "how to play has no Skip";
    session.tapNamed("tutorial-next");
    EXPECT_EQ(key("tutorialGamePlay"), -1);
    EXPECT_FALSE(game->getIsPopupShow());

    // The first mission: the card show, then the direction popup with its tutorial.
    session.tapLane(GameSession::correctLane(game));
    // bringDanceCard() sets the card up and gives the lane to tap for it; the row played before it
    // gets the game under way.
    session.tapLane(GameSession::bringDanceCard(game));
    ASSERT_TRUE(session.driver.stepUntil([&] { return game->isDanceSkillShow; }, 10 * kSecond));
    ASSERT_EQ(game->topPopup(), "tutorial");
    EXPECT_EQ(game->labelText("tutorial-text"), ResourceMap::getInstance()->getStr("eLocalizeTutorialIDanceCard0"));
    // Read while the tutorial covers the mission, then compared after two seconds of frames.
    // Without the wait a reader would lose mission time.
    const float clock = game->danceSkillPopup().secondsLeft();
    session.driver.step(2 * kSecond);
    EXPECT_FLOAT_EQ(game->danceSkillPopup().secondsLeft(), clock) << "the mission's clock waits for the tutorial";
    session.tapNamed("tutorial-skip");
    EXPECT_EQ(key("tutorialDanceCardInput"), -1);
    EXPECT_EQ(game->topPopup(), "dance-skill");
    // The driver's log must hold no such line after the whole path, so no step of it ended at a
    // placeholder.
    EXPECT_EQ(linesContaining(session.driver, "not built yet"), 0);
}

// Skip on page 0 must store the same -1 as reading to the end, or the tutorial would come back
// with the next game.
TEST_F(PauseAchievementsE2ETest, SkippingTheBoosterTutorialOnItsFirstPageEndsIt) {
    startGame(true);
    ASSERT_EQ(game->topPopup(), "tutorial");
    session.tapNamed("tutorial-skip");
    EXPECT_EQ(key("tutorialItemSelect"), -1);
    EXPECT_EQ(game->topPopup(), "item-select");
    // a second game of the same player: no booster tutorial, page 1 never shows
    backKey();  // home
    ASSERT_TRUE(reachedMenu());
    // openGame() is enough here: the check is which popup lies on top before play is pressed.
    game = session.openGame();
    ASSERT_NE(game, nullptr);
    EXPECT_EQ(game->topPopup(), "item-select");
}

// Each press on the result's menu button grants one waiting character instead of leaving, so the
// four of them take four presses and the fifth leaves.
TEST_F(PauseAchievementsE2ETest, AFirstGameOfScore1200AndCombo400GrantsFourCharactersThenLeaves) {
    startGame();
    timeOutToResult(1200, 400);
    // Stage 12 is the end of the result's counting; the tests wait for it before they press on.
    ASSERT_TRUE(session.driver.stepUntil([&] { return game->resultPopup().getCountStage() == 12; }, 30 * kSecond));
    // The order matters: it is the order in which the presses hand the characters out, not the
    // order of their slots.
    const int expected[] = {64, 68, 65, 69};
    for (int slot : expected) {
        pressResultMenu();
        ASSERT_TRUE(rewardPopupOpenOver(game)) << slot;
        EXPECT_EQ(UserOptions::getInstance()->getRewardIndex(), slot);
        // The card is already stored while the popup is still open, so GET only closes the popup
        // and is not what grants the character.
        EXPECT_EQ(UserOptions::getInstance()->getTikoCard(slot), 1);
        pressResultMenu();  // a press beneath the reward popup does nothing
        EXPECT_EQ(UserOptions::getInstance()->getRewardIndex(), slot);
        takeReward();
        EXPECT_FALSE(rewardPopupOpenOver(game));
        EXPECT_FALSE(game->isOpen("message"));
    }
    pressResultMenu();
    EXPECT_TRUE(game->isLeavingScreen());
    EXPECT_TRUE(reachedMenu());
}

// With one character left to win, closing its reward popup completes a theme and opens a message,
// whose OK button leads away from the game.
TEST_F(PauseAchievementsE2ETest, SlotSixtySevenCompletesWinterAndItsMessageLeadsToTheCollection) {
    // Marks three other milestones as already granted, so that the first press on the menu button
    // reaches slot 67 and not one of them.
    for (const char* k : {"comboReward0", "scoreReward0", "playCntReward0"}) setKey(k, 1);
    startGame();
    UserOptions::getInstance()->setFeverCnt(3);
    timeOutToResult(10, 0);
    ASSERT_TRUE(session.driver.stepUntil([&] { return game->resultPopup().getCountStage() == 12; }, 30 * kSecond));
    pressResultMenu();
    ASSERT_TRUE(rewardPopupOpenOver(game));
    EXPECT_EQ(UserOptions::getInstance()->getRewardIndex(), 67);
    backKey();  // the reward popup closes as by GET
    session.driver.step(1);
    ASSERT_TRUE(game->isOpen("message"));
    // The theme is marked when the message opens, before OK is pressed.
    EXPECT_EQ(key("rewardedTheme1"), 1);
    std::string text = game->labelText("message-text");
    // Only the theme's name is looked for, since the message wraps it in other text.
    EXPECT_NE(text.find(ResourceMap::getInstance()->getStr("eLocalizeTikoTheme16")), std::string::npos) << text;
    pressResultMenu();  // beneath the message: nothing
    EXPECT_FALSE(game->isLeavingScreen());
    session.tapNamed("message-ok");
    EXPECT_TRUE(game->isLeavingScreen());
    // Either sign will do: the log already names the collection, or the game layer stops running
    // within 120 frames.
    EXPECT_TRUE(linesContaining(session.driver, "Screens: the character collection") > 0 ||
                session.driver.stepUntil([&] { return session.driver.runningLayer<GameLayer>() == nullptr; }, 120));
}

// The record counts in full hundreds. A best combo of 137 pays 100; 180 is still in the same
// hundred and pays nothing; 650 pays the whole 600, not just the 500 above the old record.
TEST_F(PauseAchievementsE2ETest, ComboRecordsAcrossThreeGames) {
    host.setSignedIn(true);
    // Puts the milestone characters out of the way, so a single press on the menu button leaves
    // the result between the games.
    GameSession::finishMilestones();
    // One game's best combo with the coins and service calls it must bring. A paid of 0 also means
    // that no record banner is shown.
    struct Game {
        int bestCombo;
        int paid;
        std::vector<std::string> reported;  // game-service calls of this game
    };
    const Game games[] = {
        {137, 100, {"unlockAchievement CgkIzibbo_combo_100", "submitScore CgkIzibbo_board_combo 137"}},
        {180, 0, {}},
        {650, 600, {"unlockAchievement CgkIzibbo_combo_300", "submitScore CgkIzibbo_board_combo 650"}},
    };
    bool first = true;
    for (const Game& g : games) {
        if (first) {
            startGame();
            first = false;
        } else {
            pressResultMenu();
            ASSERT_TRUE(reachedMenu());
            game = session.startGame();
            ASSERT_NE(game, nullptr);
        }
        // Cleared after the game has opened, so the calls compared below belong to this game
        // alone.
        host.clear();
        const double before = UserOptions::getInstance()->GetCoin();
        timeOutToResult(10, g.bestCombo);
        ASSERT_TRUE(session.driver.stepUntil([&] { return game->resultPopup().getCountStage() == 12; }, 30 * kSecond));
        const double earned = UserOptions::getInstance()->GetCoin() - before;
        // A score of 10 is worth 10 coins by itself and the record comes on top: 110, 10 and 610
        // for the three games.
        EXPECT_DOUBLE_EQ(earned, 10 + g.paid) << g.bestCombo;
        EXPECT_EQ(game->namedNode("combo-record") != nullptr, g.paid > 0) << g.bestCombo;
        std::vector<std::string> reported;
        // Keeps the achievements and the combo board and leaves out the score board, which these
        // games may also post to.
        for (const std::string& call : host.calls())
            if (call.rfind("unlockAchievement", 0) == 0 || call.find("board_combo") != std::string::npos)
                reported.push_back(call);
        EXPECT_EQ(reported, g.reported) << g.bestCombo;
        // The coins are stored before the label has finished counting up to them, so the label
        // needs these extra frames.
        session.driver.step(2 * kSecond);
        EXPECT_EQ(game->labelText("result-coins"), std::to_string(10 + g.paid)) << g.bestCombo;
    }
    EXPECT_EQ(storedComboRecord(), 600);
    // The third game passes 500 as well, but unlocks only the next one in line, combo 300; the
    // mark for 500 stays unset.
    EXPECT_EQ(key("achievementCombo500"), 0) << "one achievement per game";
}

// An achievement may be marked only when it was really reported. If it were marked while signed
// out, the later game would have nothing left to send.
TEST_F(PauseAchievementsE2ETest, SignedOutNothingIsReportedOrMarkedUntilALaterGameSignedIn) {
    host.setSignedIn(false);
    GameSession::finishMilestones();
    startGame();
    timeOutToResult(0, 120);
    EXPECT_EQ(host.count("unlockAchievement"), 0);
    EXPECT_EQ(host.count("submitScore"), 0);
    EXPECT_EQ(key("achievementCombo100"), 0);
    EXPECT_EQ(storedComboRecord(), 100) << "the record and its coins count signed out too";

    host.setSignedIn(true);
    pressResultMenu();
    ASSERT_TRUE(reachedMenu());
    game = session.startGame();
    ASSERT_NE(game, nullptr);
    // A combo of 101 stays in the stored hundred, so it is no new record. The achievement is sent
    // all the same, because it hangs on its own mark and not on the record.
    timeOutToResult(0, 101);
    EXPECT_EQ(host.count("unlockAchievement"), 1);
    EXPECT_EQ(key("achievementCombo100"), 1);
}

// A score of 500 and a best combo of 240 make 500 + 200 = 700 coins on the label.
TEST_F(PauseAchievementsE2ETest, TheResultCountsTheRecordsCoinsIntoItsLabelAndHandsOverOnce) {
    GameSession::finishMilestones();
    startGame();
    timeOutToResult(500, 240);
    ASSERT_TRUE(session.driver.stepUntil([&] { return game->resultPopup().getCountStage() == 12; }, 30 * kSecond));
    EXPECT_DOUBLE_EQ(game->resultPopup().getAchieveCoins(), 200);
    // A second wait is needed: the record's coins run into the label on a count of their own,
    // which may still be going when stage 12 is reached.
    ASSERT_TRUE(session.driver.stepUntil([&] { return game->resultPopup().getShownAchieveCoins() >= game->resultPopup().getAchieveCoins(); }, 10 * kSecond));
    session.driver.step(kSecond);
    EXPECT_EQ(game->labelText("result-coins"), "700");
    // The log line is written once for the whole count, not once for the score and again for the
    // record.
    EXPECT_EQ(linesContaining(session.driver, "the result is counted"), 1);
    ASSERT_NE(game->namedNode("combo-record"), nullptr);
    EXPECT_LT(game->namedNode("combo-record")->getPositionY(), 0) << "the banner slid down into view";
}

// Only a finished game grants characters. The numbers set here would be enough for four of them at
// a result, as the score 1200 and combo 400 test shows.
TEST_F(PauseAchievementsE2ETest, TheBackKeyMidGameLeavesWithoutAMilestoneCharacter) {
    startGame();
    session.tapLane(GameSession::correctLane(game));
    game->stageRules().bestComboCnt = 400;
    game->stageRules().score = 1500;
    backKey();
    EXPECT_FALSE(rewardPopupOpenOver(game));
    EXPECT_TRUE(game->isLeavingScreen());
    EXPECT_TRUE(reachedMenu());
    // Goes through the whole table instead of the four likely rows, so a milestone of another kind
    // granted on the way out is caught too.
    for (const MilestoneRow& row : kMilestones) {
        EXPECT_EQ(key(row.key), 0) << row.key;
        EXPECT_EQ(UserOptions::getInstance()->getTikoCard(row.slot), 0) << row.slot;
    }
}

}  // namespace

namespace {

// The back key while the game fades in over a new player's booster tutorial is
// dropped; once the screen is shown each press turns one page.
TEST_F(PauseAchievementsE2ETest, TheBackKeyDuringTheFadeInIsDroppedThenTurnsTheTutorialsPage) {
    started = true;
    session.keepGameTutorials = true;
    session.start();
    // The way into the game is spelled out instead of using openGame(), because the test needs the
    // game while its fade is still running.
    session.reachMenu();
    session.tapNamed("start");
    // Stops on the first frame the game is the running layer, which is still inside the
    // transition; the next assertion makes sure of it.
    ASSERT_TRUE(session.driver.stepUntil([&] { return session.driver.runningLayer<GameLayer>() != nullptr; }, 200));
    game = session.driver.runningLayer<GameLayer>();
    ASSERT_TRUE(session.driver.isInTransition());
    backKey();
    EXPECT_EQ(key("tutorialItemSelect"), 0) << "dropped while the screen fades in";
    ASSERT_TRUE(session.driver.stepUntil([&] { return !session.driver.isInTransition(); }, 200));
    backKey();
    // One page turned: the stored progress moves from 0 to page 1 and the tutorial stays open.
    EXPECT_EQ(key("tutorialItemSelect"), 1);
    EXPECT_TRUE(game->isTutorialShow);
    backKey();
    EXPECT_EQ(key("tutorialItemSelect"), -1);
    EXPECT_EQ(game->topPopup(), "item-select");
}

}  // namespace

namespace {

// A new player's session left to the bot: it reads the game's tutorials, pauses
// now and then and plays on, and at each result presses the menu button until
// every milestone character waiting is taken, then plays again.
TEST(PauseBotE2ETest, TheBotGoesThroughTutorialsPausesAndTakesEveryMilestoneCharacter) {
    // Runs without the fixture and installs no host.
    GameSession session;
    session.keepGameTutorials = true;
    session.start();
    session.reachMenu();
    SessionBot bot(5, 6.0f, SessionBot::kAutoplayMissChance);
    Vec2 tap;
    int frames = 0;
    int after = 0;  // frames since the third game's character was granted
    // Ends 600 frames after the character's mark appears, which gives the bot time to close the
    // reward popup. The cap of 72,000 frames keeps a stuck bot from running for ever.
    while (after < 60 * 10 && frames < 60 * 60 * 20) {
        if (key("playCntReward0") == 1) ++after;
        // The point in tap is used only when the bot decides to press; at most one tap is sent per
        // frame.
        if (bot.decide(session.driver.contentScene(), session.driver.dt(), tap)) session.driver.tap(tap);
        session.driver.step(1);
        ++frames;
    }
    EXPECT_EQ(key("playCntReward0"), 1) << "three games played and their character taken";
    EXPECT_EQ(key("tutorialItemSelect"), -1);
    EXPECT_EQ(key("tutorialGamePlay"), -1);
    // Two booster pages and the single page of how to play make three.
    EXPECT_GE(bot.pauseBot().pagesTurned(), 3);
    EXPECT_GE(bot.pauseBot().pausesMade(), 1);
    EXPECT_GE(bot.pauseBot().rewardsTaken(), 1);
    EXPECT_EQ(UserOptions::getInstance()->getTikoCard(66), 1);
    GameLayer* game = session.driver.runningLayer<GameLayer>();
    // The loop ends at a frame count, not on a given screen, so there may be no running game at
    // that moment.
    EXPECT_TRUE(!game || !game->isOpen("reward")) << "the character was taken";
    session.expectNoMissingAssets();
}

}  // namespace
