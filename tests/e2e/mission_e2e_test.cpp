// The dance-card mission and fever, played through the headless driver: the card
// show, the direction popup and its clock, touch input and finger lift, success
// into fever and back, failures, and the card list.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "app/bots/SessionBot.h"
#include "data/UserOptions.h"
#include "engine/AudioEngine.h"
#include "engine/LabelBMFont.h"
#include "engine/Sprite.h"
#include "engine/Texture2D.h"
#include "tests/e2e/GameSession.h"

using namespace engine;

namespace {

// Item ids run four to a slot: 2 * 4 + 3 = 11 is entry 3 of slot 2. The glow stick test takes the
// id apart again with 11 / 4 = 2 and 11 % 4 = 3.
constexpr int kStrongestGlowStick = 2 * 4 + 3;

// Searches the events since the last clearAudioEvents and ignores their order and number. Clear
// the log first where a sound must belong to a certain step.
bool played(const HeadlessDriver& driver, AudioEvent::Kind kind, const std::string& path) {
    for (const AudioEvent& e : driver.audioEvents())
        if (e.kind == kind && e.path == path) return true;
    return false;
}

// The layer's child sprite drawing this picture file, or null.
Sprite* spriteShowing(Node* layer, const std::string& picture) {
    // Looks at direct children only and returns the first match; the picture path must equal the
    // texture key exactly.
    for (Node* child : layer->getChildren())
        if (Sprite* sprite = dynamic_cast<Sprite*>(child))
            if (sprite->getTexture() && sprite->getTexture()->getKey() == picture) return sprite;
    return nullptr;
}

// Gives null for an unknown name and for a node that is not a sprite. Callers dereference the
// result at once, so they must name a sprite that exists.
const Sprite* spriteNamed(const GameLayer* game, const std::string& name) {
    return dynamic_cast<const Sprite*>(game->namedNode(name));
}

// Finds the first direct child label with exactly this text; other label types are passed over.
LabelBMFont* labelSaying(Node* layer, const std::string& text) {
    for (Node* child : layer->getChildren())
        if (LabelBMFont* label = dynamic_cast<LabelBMFont*>(child))
            if (label->getString() == text) return label;
    return nullptr;
}

// Holds one session and the game running in it. The order is fixed: start a game, open the popup,
// enter the directions, then wait for fever or for the popup to close.
class MissionE2ETest : public ::testing::Test {
protected:
    // Runs after each test here, so a picture or sound that could not be found fails a test whose
    // own checks passed.
    void TearDown() override { session.expectNoMissingAssets(); }

    // Starts a game for a player owning `cards` ({id, level}), and takes the first row.
    void startGame(const std::vector<std::pair<int, int>>& cards = {}) {
        // The cards are stored after the menu is reached and before the game starts, so that the
        // new game finds them when it puts its card list together.
        session.start();
        session.reachMenu();
        for (const auto& card : cards) UserOptions::getInstance()->setDanceCard(card.first, card.second);
        game = session.startGame();
        ASSERT_NE(game, nullptr);
        session.tapLane(game->wantedLane());
    }

    // Taps the dance card and waits out the card show until the popup is up.
    void openPopup() { session.openMission(game); }

    void press(int direction) { session.pressDirection(game, direction); }

    void enterAllRight() { session.enterDirections(game); }

    // Returns as soon as feverTime is above 0, waiting at most 300 frames. Play is still frozen
    // under the fever title then, so a caller that wants to tap rows must first wait for
    // isDanceCardInput to clear.
    void winMission() {
        openPopup();
        enterAllRight();
        ASSERT_TRUE(session.driver.stepUntil([&] { return game->feverTime > 0; }, 60 * 5));
    }

    // Frames in which the game ran with fever on, until the fever ended.
    int runningFeverFrames() {
        // Steps through the fever and counts only frames in which play was running. Frames frozen
        // by the title or a popup are stepped but not counted, which is why a six-second fever
        // gives about 360.
        int frames = 0;
        while (game->feverTime > 0 && frames < 60 * 30) {
            // Read before the step, because the step itself may end the freeze or the fever.
            const bool runs = !game->isDanceCardInput && !game->getIsPopupShow();
            session.driver.step(1);
            if (runs) ++frames;
        }
        return frames;
    }

    void waitForPopupToClose() {
        // Allows 900 frames, long enough for the failure show to play out before the popup goes.
        ASSERT_TRUE(session.driver.stepUntil([&] { return !game->isDanceSkillShow; }, 60 * 15));
    }

    GameSession session;
    // Borrowed from the session and null until a game is started; the glow stick test sets it
    // itself through openGame.
    GameLayer* game = nullptr;
};

}  // namespace

// Follows a single mission from the tap on the card to the end of the fever, checking at each
// stage which flags, pictures and sounds belong to it.
TEST_F(MissionE2ETest, TenRightInputsStartASixSecondFeverWithTheCardsDance) {
    startGame();
    const int fevers = UserOptions::getInstance()->getFeverCnt();
    // bringDanceCard returns the lane to tap for the card. This tap is what freezes play and
    // starts the show.
    session.tapLane(GameSession::bringDanceCard(game));
    EXPECT_TRUE(game->isDanceCardInput);
    EXPECT_TRUE(game->namedNode("card-shade")->isVisible());
    // Compared again when the fever begins: the card show, the popup and the success text must not
    // cost any stage time.
    const float timeFrozen = game->time;

    // The card comes up on frame 4 of the show effect: art, name, no level mark for card -1.
    ASSERT_TRUE(session.driver.stepUntil([&] { return game->isEffectRunning(1); }, 120));
    session.driver.step(30);
    EXPECT_NE(spriteShowing(game, "SceneDanceCardDetail/DC_0_SH_RUNNINGMAN.png"), nullptr);
    EXPECT_NE(spriteShowing(game, "SceneDanceCardDetail/LVBack/SHUFFLE_L1.png"), nullptr);
    EXPECT_NE(labelSaying(game, "RUNNING MAN"), nullptr);
    EXPECT_EQ(spriteShowing(game, "SceneDanceCardDetail/LVMark/1.png"), nullptr);
    EXPECT_TRUE(played(session.driver, AudioEvent::PlayEffect, "sound/dancecard_show.mp3"));

    ASSERT_TRUE(session.driver.stepUntil([&] { return game->isDanceSkillShow; }, 60 * 3));
    // The flag is down while the popup takes input and goes up again with the success show, so it
    // cannot be used alone to tell whether a mission is on.
    EXPECT_FALSE(game->isDanceCardInput);
    EXPECT_EQ(game->namedNode("card-shade")->getOpacity(), 0);
    EXPECT_EQ(spriteShowing(game, "SceneDanceCardDetail/DC_0_SH_RUNNINGMAN.png"), nullptr);  // the show removed itself
    EXPECT_FALSE(game->danceSkillPopup().isRedClock());
    EXPECT_EQ(game->level, 0);
    // The popup's clock has only just started. The lower bound of 9.9 leaves room for about six
    // frames at 60 per second.
    EXPECT_LT(game->danceSkillPopup().secondsLeft(), 10.0f);
    EXPECT_GT(game->danceSkillPopup().secondsLeft(), 9.9f);
    for (int k = 0; k < GameLayer::kMissionInputs; ++k) {
        ASSERT_NE(game->namedNode("arrow-" + std::to_string(k)), nullptr);
        // The sequence is random, so only its range is checked: directions are 0 to 3, and the
        // tests read the sequence to know what to press.
        EXPECT_GE(game->danceSkillPopup().sequence()[k], 0);
        EXPECT_LT(game->danceSkillPopup().sequence()[k], 4);
    }

    // Touch down shows the pressed look, the lift the normal one.
    session.driver.touchDown(game->danceSkillPopup().buttonTapPoint(game->danceSkillPopup().sequence()[0]));
    session.driver.step(1);
    EXPECT_EQ(game->danceSkillPopup().pressed(), game->danceSkillPopup().sequence()[0]);
    EXPECT_TRUE(game->namedNode("direction-" + std::to_string(game->danceSkillPopup().sequence()[0]) + "-pressed")->isVisible());
    EXPECT_FALSE(game->namedNode("direction-" + std::to_string(game->danceSkillPopup().sequence()[0]))->isVisible());
    // A direction counts when the finger goes down, not when it lifts.
    EXPECT_EQ(game->danceSkillPopup().entered(), 1);
    session.driver.touchUp(game->danceSkillPopup().buttonTapPoint(game->danceSkillPopup().sequence()[0]));
    session.driver.step(1);
    EXPECT_FALSE(game->namedNode("direction-" + std::to_string(game->danceSkillPopup().sequence()[0]) + "-pressed")->isVisible());
    EXPECT_TRUE(game->namedNode("direction-" + std::to_string(game->danceSkillPopup().sequence()[0]))->isVisible());
    EXPECT_TRUE(played(session.driver, AudioEvent::PlayEffect, "sound/danceInput_success.mp3"));

    // Starts at 1 because input 0 was entered above; entering it again would be a wrong input in
    // most sequences.
    for (int k = 1; k < GameLayer::kMissionInputs; ++k) press(game->danceSkillPopup().sequence()[k]);
    EXPECT_TRUE(game->isDanceCardInput);
    EXPECT_TRUE(game->isEffectRunning(3));  // the success text
    EXPECT_TRUE(played(session.driver, AudioEvent::PlayEffect, "sound/danceInput_sAll.mp3"));
    EXPECT_TRUE(played(session.driver, AudioEvent::PlayEffect, "sound/fever_start.mp3"));

    ASSERT_TRUE(session.driver.stepUntil([&] { return game->feverTime > 0; }, 60 * 5));
    // Still the full length: the fever does not run down while its title keeps play frozen.
    EXPECT_FLOAT_EQ(game->feverTime, 6.0f);
    EXPECT_FALSE(game->isDanceSkillShow);
    EXPECT_TRUE(game->isEffectRunning(2));  // the fever title, play still frozen
    EXPECT_TRUE(game->isDanceCardInput);
    EXPECT_FLOAT_EQ(game->time, timeFrozen);
    EXPECT_EQ(UserOptions::getInstance()->getFeverCnt(), fevers + 1);
    EXPECT_TRUE(played(session.driver, AudioEvent::PlayMusic, "sound/bgmFever.mp3"));
    EXPECT_TRUE(game->namedNode("fever-dance")->isVisible());
    EXPECT_TRUE(game->namedNode("fever-stage")->isVisible());
    // Starting the fever turns the rows already waiting into fever rows, both lanes of each.
    for (int r = 0; r < game->rowCnt; ++r) EXPECT_EQ(game->rows[r][0] + game->rows[r][1], 2 * Fever) << r;
    EXPECT_EQ(game->dancer().cardDance, -1);
    ASSERT_GT(game->dancer().cardFrames, 0);
    EXPECT_EQ(game->dancer().shown, GameFace::DancerView::Card);
    EXPECT_EQ(game->dancer().shownFrame, 0);
    EXPECT_EQ(game->bookedFevers(0), 1);
    EXPECT_EQ(game->bookedBonusRate(0), 7);

    // Remembered so the end of the fever can be checked: the basic dance moves on to the next of
    // three slots, with 2 going back to 0.
    const int slot = game->dancer().basicSlot;
    // Without this the earlier sounds would still be in the log, and the checks for the end of the
    // fever could pass on music from before it.
    session.driver.clearAudioEvents();
    // 6 seconds at 60 frames are 360, with one frame of slack for rounding in the countdown.
    EXPECT_NEAR(runningFeverFrames(), 6 * 60, 1);
    EXPECT_FALSE(game->isDanceCardInput);
    EXPECT_FALSE(game->namedNode("fever-dance")->isVisible());
    EXPECT_TRUE(game->namedNode("normal-stage")->isVisible());
    EXPECT_EQ(game->dancer().basicSlot, (slot + 1) % 3);
    EXPECT_TRUE(played(session.driver, AudioEvent::PlayEffect, "sound/fever_end.mp3"));
    // The in-game track may be one of several, so any music start other than the fever track is
    // accepted.
    bool ingameTrack = false;
    for (const AudioEvent& e : session.driver.audioEvents())
        if (e.kind == AudioEvent::PlayMusic && e.path != "sound/bgmFever.mp3") ingameTrack = true;
    EXPECT_TRUE(ingameTrack);
    EXPECT_EQ(game->bookedFevers(0), 1);  // kept for the result
    EXPECT_EQ(UserOptions::getInstance()->getFeverCnt(), fevers + 1);
}

// Chosen in the item popup: the fever lasts 10 s of running play, its sparkle on the stick's frame.
TEST_F(MissionE2ETest, TheStrongestGlowStickMakesTheFeverLastTenSeconds) {
    session.start();
    session.reachMenu();
    // The item is given before the game opens, so it is there to be chosen in the item popup.
    UserOptions::getInstance()->setItem(kStrongestGlowStick, 1);
    game = session.openGame();
    ASSERT_NE(game, nullptr);
    // The first tap picks slot 2, the next two tap entry 3 in it. Each tap gets its own frame, so
    // it is handled before the next one arrives.
    for (int tap = 0; tap < 3; ++tap) {
        session.driver.tap(tap == 0 ? ItemSelectPopup::slotTapPoint(kStrongestGlowStick / 4)
                                    : ItemSelectPopup::entryTapPoint(kStrongestGlowStick % 4));
        session.driver.step(1);
    }
    ASSERT_EQ(game->itemSelectPopup().choice().itemId[2], kStrongestGlowStick);
    session.pressPlay(game);
    // The choice has to pass from the popup into the rules of the started game, which is where the
    // longer fever comes from.
    EXPECT_EQ(game->rules().itemId[2], kStrongestGlowStick);
    session.tapLane(game->wantedLane());
    EXPECT_FLOAT_EQ(game->feverLength, 10.0f);
    winMission();
    EXPECT_FLOAT_EQ(game->feverTime, 10.0f);
    const Node* sparkle = game->namedNode("fever-glow-stick");
    ASSERT_NE(sparkle, nullptr);
    ASSERT_NE(game->namedNode("display-stick"), nullptr);
    EXPECT_EQ(sparkle->getPosition(), game->namedNode("display-stick")->getPosition());
    // 10 seconds of running play are 600 frames; the time frozen under the title is not part of
    // it.
    EXPECT_NEAR(runningFeverFrames(), 10 * 60, 1);
    EXPECT_EQ(game->namedNode("fever-glow-stick"), nullptr);  // gone with the fever
}

TEST_F(MissionE2ETest, RowsQueuedDuringFeverStayFeverRowsAfterItEnds) {
    startGame();
    winMission();
    // winMission returns with play still frozen, and a tap would not take a row until the title is
    // over.
    ASSERT_TRUE(session.driver.stepUntil([&] { return !game->isDanceCardInput; }, 60 * 5));
    // Play through fever: every row taken and every row made is a fever row.
    while (game->feverTime > 0.1f) {
        // Both lanes of a fever row hold Fever, so the left lane is right for each of them.
        session.tapLane(LaneLeft);
        session.driver.step(3);
    }
    // The loop stops with 0.1 s or less to go, and no more rows are taken while the rest runs out,
    // so the queue counted below is the one the fever left.
    session.driver.stepUntil([&] { return game->feverTime <= 0; }, 60);
    ASSERT_GE(game->rowCnt, 5);
    // Kept because rowCnt changes as rows are taken.
    const int queued = game->rowCnt;
    for (int r = 0; r < queued; ++r) EXPECT_EQ(game->rows[r][0] + game->rows[r][1], 2 * Fever) << r;
    // Taken one by one, they give way to normal rows.
    int taken = 0;
    while (game->rows[0][0] == Fever && taken < 50) {
        // Refills the stage clock before each tap, so that the game cannot run out of time while
        // the queue is emptied.
        game->stageRules().time = game->maxTime;
        session.tapLane(LaneLeft);
        ++taken;
    }
    // Equal numbers mean that no queued row was turned back to normal and no fever row was made
    // after the fever had ended.
    EXPECT_EQ(taken, queued);
    EXPECT_NE(game->rows[0][0], Fever);
    EXPECT_NE(game->rows[0][1], Fever);
}

TEST_F(MissionE2ETest, AWrongInputFailsTheMissionWhenTheFingerLifts) {
    startGame();
    const int fevers = UserOptions::getInstance()->getFeverCnt();
    openPopup();
    press(game->danceSkillPopup().sequence()[0]);
    // Adding 2 modulo 4 gives the opposite direction, which always differs from the wanted one:
    // left (0) becomes right (2), down (3) becomes up (1).
    const int wrong = (game->danceSkillPopup().sequence()[1] + 2) % 4;
    session.driver.touchDown(game->danceSkillPopup().buttonTapPoint(wrong));
    session.driver.step(1);
    EXPECT_FALSE(game->danceSkillPopup().isAllRight());
    const char* const names[] = {"left", "up", "right", "down"};
    // The failed arrow keeps the direction that was wanted and changes to its "_f" picture; it
    // does not show the one that was pressed.
    EXPECT_EQ(spriteNamed(game, "arrow-" + std::to_string(1))->getTexture()->getKey(),
              std::string("ScenePoupDanceSkill/game_pop_") + names[game->danceSkillPopup().sequence()[1]] + "_f.png");
    EXPECT_FALSE(game->isEffectRunning(4));  // not before the lift
    session.driver.touchUp(game->danceSkillPopup().buttonTapPoint(wrong));
    session.driver.step(1);
    EXPECT_TRUE(game->isEffectRunning(4));
    EXPECT_TRUE(played(session.driver, AudioEvent::PlayEffect, "sound/danceInput_fAll.mp3"));

    // The rest entered right does not win: the failure already ran.
    for (int k = 2; k < GameLayer::kMissionInputs; ++k) press(game->danceSkillPopup().sequence()[k]);
    EXPECT_FALSE(game->isEffectRunning(3));
    waitForPopupToClose();
    EXPECT_FLOAT_EQ(game->feverTime, 0.0f);
    EXPECT_EQ(UserOptions::getInstance()->getFeverCnt(), fevers);
    EXPECT_FALSE(game->danceSkillPopup().isShowing());
    // Taken once the popup is gone. Ten frames later some time must be lost, but less than a
    // second, so the length of the mission is not charged afterwards.
    const float time = game->time;
    session.driver.step(10);
    EXPECT_LT(time - game->time, 1.0f);
    EXPECT_LT(game->time, time);  // play goes on without fever
}

TEST_F(MissionE2ETest, TheClockRunsOutTurningRedAtThreeSeconds) {
    startGame();
    openPopup();
    const float start = game->danceSkillPopup().secondsLeft();
    ASSERT_TRUE(session.driver.stepUntil([&] { return game->danceSkillPopup().isRedClock(); }, 60 * 10));
    EXPECT_LE(game->danceSkillPopup().secondsLeft(), 3.0f);
    // The change must come within two frames of reaching three seconds, not at some later time.
    EXPECT_GT(game->danceSkillPopup().secondsLeft(), 3.0f - 2 * session.driver.dt());
    // From just under 10 down to 3: the clock has to run through the time in between and not jump
    // to red.
    EXPECT_GT(start - game->danceSkillPopup().secondsLeft(), 6.9f);
    for (int c = 0; c < GameLayer::kClockCells; ++c) {
        EXPECT_FALSE(game->namedNode("clock-white-" + std::to_string(c))->isVisible());
        EXPECT_TRUE(game->namedNode("clock-red-" + std::to_string(c))->isVisible());
    }
    // "00:03:00" just before turning red: the cells show the time before the frame's decrease.
    EXPECT_FLOAT_EQ(spriteNamed(game, "clock-red-" + std::to_string(4))->getTextureRect().origin.x, 54 * 3);
    ASSERT_TRUE(session.driver.stepUntil([&] { return game->isEffectRunning(4); }, 60 * 4));
    // The clock stops at exactly 0 and does not go below it, although the last frame may take more
    // than was left.
    EXPECT_FLOAT_EQ(game->danceSkillPopup().secondsLeft(), 0.0f);
    waitForPopupToClose();
    EXPECT_FLOAT_EQ(game->feverTime, 0.0f);
}

TEST_F(MissionE2ETest, AtLevel21TheClockIsRedFromItsFirstFrame) {
    startGame();
    // Set before the card is tapped, since the popup takes its time limit from the level when it
    // opens.
    game->stageRules().level = 21;
    session.tapLane(GameSession::bringDanceCard(game));
    ASSERT_TRUE(session.driver.stepUntil([&] { return game->isDanceSkillShow; }, 60 * 5));
    EXPECT_TRUE(game->danceSkillPopup().isRedClock());
    // The popup's first frame has already taken one dt off the three seconds by the time the test
    // sees it.
    EXPECT_NEAR(game->danceSkillPopup().secondsLeft(), 3.0f - session.driver.dt(), 1e-4f);
    EXPECT_FALSE(game->namedNode("clock-white-" + std::to_string(0))->isVisible());
    EXPECT_TRUE(game->namedNode("clock-red-" + std::to_string(0))->isVisible());
    enterAllRight();
    ASSERT_TRUE(session.driver.stepUntil([&] { return game->feverTime > 0; }, 60 * 5));
}

TEST_F(MissionE2ETest, APlayerWithNoCardAlwaysGetsRunningMan) {
    startGame();
    // -1 stands for the basic dance. It is in the list even when the player owns nothing, so the
    // list is not empty.
    EXPECT_EQ(game->danceCards(), std::vector<int>{-1});
    for (int mission = 0; mission < 3; ++mission) {
        winMission();
        EXPECT_EQ(game->dancer().cardDance, -1);
        // The fever has to run out before the next mission can be brought up.
        runningFeverFrames();
        EXPECT_EQ(game->nextMissionCard(), -1);
    }
}

// The list is walked over and over: four missions show the card, the basic dance, the card, ...
TEST_F(MissionE2ETest, WithOneCardTheCardAndRunningManAlternate) {
    // Card 5 at level 4. The list then has two entries, the card and -1.
    startGame({{5, 4}});
    ASSERT_EQ(game->danceCards().size(), 2u);
    std::vector<int> shown;
    for (int mission = 0; mission < 4; ++mission) {
        // Read before the popup opens, because playing a mission moves the list on.
        const int next = game->nextMissionCard();
        openPopup();
        shown.push_back(game->dancer().cardDance);
        EXPECT_EQ(shown.back(), next) << mission;
        enterAllRight();
        ASSERT_TRUE(session.driver.stepUntil([&] { return game->feverTime > 0; }, 60 * 5));
        // Only fevers won with card 5 belong to tier 1, so the booked number grows on every other
        // mission. A basic dance is booked under tier 0, as the first test shows.
        const int cardFevers = static_cast<int>(std::count(shown.begin(), shown.end(), 5));
        EXPECT_EQ(game->bookedFevers(1), cardFevers);  // level 4: the second tier
        runningFeverFrames();
    }
    // Which of the two comes first is left open, so the first pair is compared as a set.
    EXPECT_EQ(std::set<int>(shown.begin(), shown.begin() + 2), (std::set<int>{5, -1}));
    // The second round must repeat the first in the same order: shown[2] equals shown[0] and
    // shown[3] equals shown[1].
    for (int i = 2; i < 4; ++i) EXPECT_EQ(shown[i], shown[i % 2]) << i;
    EXPECT_EQ(game->bookedFevers(1), 2);
}

TEST_F(MissionE2ETest, ACardShowsItsLevelMarkArtAndGoldLookFromLevelTen) {
    startGame({{10, 11}});
    ASSERT_EQ(game->danceCards().size(), 2u);
    game->stageCards(10);  // the owned card next (the list holds 10 and -1)
    session.tapLane(GameSession::bringDanceCard(game));
    ASSERT_TRUE(session.driver.stepUntil([&] { return game->isEffectRunning(1); }, 120));
    // Isolates nothing but time: the show has started, and 30 frames bring its art, level mark and
    // background onto the layer.
    session.driver.step(30);
    EXPECT_NE(spriteShowing(game, "SceneDanceCardDetail/CardImg/KROCA/Gold/11.png"), nullptr);
    EXPECT_NE(spriteShowing(game, "SceneDanceCardDetail/LVMark/11.png"), nullptr);
    EXPECT_NE(spriteShowing(game, "SceneDanceCardDetail/LVBack/KROCA_L4.png"), nullptr);
}

// Saved levels out of range and a card id nobody knows: the mission still plays.
TEST_F(MissionE2ETest, BadCardDataStillPlaysAMission) {
    startGame({{3, 99}});
    ASSERT_EQ(game->danceCards().size(), 2u);
    game->stageCards(3);
    winMission();
    EXPECT_EQ(game->dancer().cardDance, 3);
    EXPECT_EQ(game->bookedFevers(3), 1);  // the top tier, as a level above 10
    runningFeverFrames();

    // Id 40 was not given to the player; it is put in directly to reach the fallback to -1 and its
    // log message.
    game->stageCards(40);
    // Makes sure the message found below was logged by this mission.
    session.driver.clearLog();
    winMission();
    EXPECT_EQ(game->dancer().cardDance, -1);
    EXPECT_TRUE(session.driver.logContains("unknown dance card 40"));
}

TEST_F(MissionE2ETest, AFingerLiftedOutsideThePopupOnlyReleasesTheButton) {
    startGame();
    openPopup();
    const int right = game->danceSkillPopup().sequence()[0];
    session.driver.touchDown(game->danceSkillPopup().buttonTapPoint(right));
    session.driver.step(1);
    // The finger leaves the popup before it lifts. The button must still be released, although the
    // lift does not land on it.
    session.driver.touchMove(Vec2(10, 1900));
    session.driver.touchUp(Vec2(10, 1900));
    session.driver.step(1);
    // The input counted when the finger went down, so lifting elsewhere neither takes it back nor
    // fails the mission.
    EXPECT_EQ(game->danceSkillPopup().entered(), 1);
    EXPECT_TRUE(game->danceSkillPopup().isAllRight());
    EXPECT_EQ(game->danceSkillPopup().pressed(), -1);
    EXPECT_TRUE(game->namedNode("direction-" + std::to_string(right))->isVisible());
    EXPECT_FALSE(game->namedNode("direction-" + std::to_string(right) + "-pressed")->isVisible());
    EXPECT_FALSE(game->isEffectRunning(4));

    // Down and up away from the buttons: nothing entered, nothing failed.
    session.driver.tap(Vec2(5, 5));
    session.driver.step(1);
    EXPECT_EQ(game->danceSkillPopup().entered(), 1);
    EXPECT_FALSE(game->isEffectRunning(4));
    session.driver.backKey();  // the mission cannot be left
    session.driver.step(1);
    EXPECT_TRUE(game->isDanceSkillShow);
    // Still winnable after the stray touches and the back key, with one input already entered.
    for (int k = 1; k < GameLayer::kMissionInputs; ++k) press(game->danceSkillPopup().sequence()[k]);
    ASSERT_TRUE(session.driver.stepUntil([&] { return game->feverTime > 0; }, 60 * 5));
}

TEST_F(MissionE2ETest, TheBotWinsMostMissionsAndATwoMinuteGameSeesAFever) {
    startGame();
    SessionBot bot(5);
    int missions = 0, fevers = 0;
    // The flags stay set for many frames. Remembering the frame before lets the callback count
    // only the change from off to on, once per mission and once per fever.
    bool popupBefore = false, feverBefore = false;
    session.playBot(bot, [&] { return game->isGameOver; }, 120 * 60, [&] {
        if (game->isDanceSkillShow && !popupBefore) ++missions;
        if (game->feverTime > 0 && !feverBefore) ++fevers;
        // Updated after the comparisons above; the other way round no change would be seen.
        popupBefore = game->isDanceSkillShow;
        feverBefore = game->feverTime > 0;
    });
    EXPECT_GE(fevers, 1) << "score " << game->score << ", " << missions << " missions";
    // More than half the missions won, without dividing: 3 of 5 passes as 6 > 5, 2 of 4 fails as 4
    // is not greater than 4.
    EXPECT_GT(fevers * 2, missions);
    // The stored counter must agree with the fevers seen, which also requires that the session
    // started with it at 0.
    EXPECT_EQ(UserOptions::getInstance()->getFeverCnt(), fevers);
}
