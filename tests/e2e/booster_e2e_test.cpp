/*
 * Plays through the item popup that covers a newly opened game, by taps alone, and checks what the
 * choices do to the saved stock, the popup's pictures and texts, and the rules of the game behind
 * it. Each test starts from an app already at the menu; open() then saves a stock and enters the
 * game, so it has to come before the other helpers. From there a test taps slots and entries, lets
 * adverts end through the recording host or presses play, and reads the outcome from the popup's
 * choice, the named nodes and labels, the driver's log and the reloaded save.
 */
#include <gtest/gtest.h>

#include <climits>
#include <initializer_list>
#include <string>
#include <utility>

#include "app/bots/SessionBot.h"
#include "app/host/NativeUtils.h"
#include "app/host/RecordingHost.h"
#include "data/UserOptions.h"
#include "engine/AudioEngine.h"
#include "engine/LabelTTF.h"
#include "engine/Sprite.h"
#include "engine/Texture2D.h"
#include "services/AppManager.h"
#include "tests/e2e/GameSession.h"

using namespace engine;

namespace {

// An item id is kind * 4 + level, with the kinds in the order of kKindNames and level 3 the
// strongest, A. So 13 is 3 * 4 + 1, the shoes at level C, and id / 4 and id % 4 give the slot and
// the entry to tap.
constexpr int kHatA = 3, kSunglassesB = 6, kSunglassesA = 7, kStickA = 11, kShoesC = 13, kShoesA = 15;
// The item kinds as the game's face names their displays.
const char* const kKindNames[] = {"hat", "sunglasses", "stick", "shoes"};

// Compares the texture's key with the picture's path. A null node or one that is no sprite gives
// false, because the cast then yields null, so a missing node fails the check instead of crashing
// it.
bool shows(const Node* node, const char* picture) {
    const Sprite* sprite = dynamic_cast<const Sprite*>(node);
    return sprite && sprite->getTexture() && sprite->getTexture()->getKey() == picture;
}

// What the save file holds, read back into the player state from scratch.
int savedStock(int id) {
    // The reload replaces the counts held in memory, so a change that was never saved shows up as
    // a wrong count. It also means that a setItem() without a save is lost at this call.
    UserOptions::getInstance()->loadData();
    return UserOptions::getInstance()->getItem(id);
}

// Matches part of the path, so "sound/bgmGame" counts every track whose path contains it. The
// count runs over all the events the driver still holds; clear them first to count from a given
// moment.
int musicPlays(const HeadlessDriver& driver, const std::string& path) {
    int n = 0;
    for (const AudioEvent& e : driver.audioEvents())
        if (e.kind == AudioEvent::PlayMusic && e.path.find(path) != std::string::npos) ++n;
    return n;
}

class BoosterE2ETest : public ::testing::Test {
protected:
    void SetUp() override {
        // The host goes in before the app starts, so that calls made during the launch are
        // recorded too.
        NativeUtils::setHost(&host);
        session.start();
        session.reachMenu();
    }
    void TearDown() override {
        // The fixture's members are destroyed only after TearDown, so the host is unhooked while
        // it still exists.
        NativeUtils::setHost(nullptr);
        session.expectNoMissingAssets();
    }

    // The stock as saved before the game opens behind its item popup.
    void open(std::initializer_list<std::pair<int, int>> stock) {
        // The counts are saved before the game opens, because savedStock() reloads the save and
        // would otherwise drop them. Items not listed keep the count they had.
        UserOptions* options = UserOptions::getInstance();
        for (const auto& [id, count] : stock) options->setItem(id, count);
        ASSERT_TRUE(options->saveData());
        game = session.openGame();
        ASSERT_NE(game, nullptr);
        ASSERT_TRUE(game->isItemSelectShow);
    }

    // One frame passes after the tap, so a check on the next line reads the state after that
    // frame.
    void tapAt(const Vec2& point) {
        session.driver.tap(point);
        session.driver.step(1);
    }
    void tapSlot(int kind) { tapAt(ItemSelectPopup::slotTapPoint(kind)); }
    // The level is a position in the list of the kind that is open, so the same point means
    // another item after another slot is tapped. Open the kind with tapSlot() first.
    void tapEntry(int level) { tapAt(ItemSelectPopup::entryTapPoint(level)); }
    void play() { session.pressPlay(game); }
    std::string message() const { return game->labelText("item-message"); }

    // Declared before the session, so it is destroyed after it.
    RecordingHost host;
    GameSession session;
    // Null until open() sets it; the helpers above use it unchecked.
    GameLayer* game = nullptr;
};

}  // namespace

// Stock moves when an item is chosen, not when play is pressed: of two hats the save holds one
// after the second tap, and two again once the hat is given back.
TEST_F(BoosterE2ETest, TheSecondTapChoosesAndTheSlotGivesItBack) {
    open({{kHatA, 2}});
    EXPECT_FALSE(game->itemSelectPopup().isListShown());
    EXPECT_TRUE(shows(game->namedNode("item-slot-icon-0"), "ScenePopupItemSelect/item_icon_menu_1.png"));
    EXPECT_EQ(message(), "Click the item to select");

    tapSlot(0);
    EXPECT_TRUE(game->itemSelectPopup().isListShown());
    EXPECT_EQ(game->itemSelectPopup().getOpenKind(), 0);
    EXPECT_EQ(game->itemSelectPopup().getStartIndex(), 0);
    EXPECT_TRUE(game->namedNode("item-slot-marker")->isVisible());
    // The number at the end is the entry's place in the open list, not the item id. For hats the
    // two agree; sunglasses B, id 6, is entry 2.
    EXPECT_EQ(game->labelText("item-count-3"), "2");
    EXPECT_FALSE(game->namedNode("item-entry-cover-3")->isVisible());
    EXPECT_TRUE(game->namedNode("item-entry-cover-0")->isVisible());

    tapEntry(3);  // highlight only
    EXPECT_EQ(game->itemSelectPopup().getPickedEntry(), 3);
    EXPECT_TRUE(game->namedNode("item-choice-1")->isVisible());
    EXPECT_EQ(game->itemSelectPopup().choice().itemId[0], -1);
    EXPECT_TRUE(game->namedNode("item-sparkle-0")->isVisible());
    EXPECT_GT(game->namedNode("item-sparkle-0")->getNumberOfRunningActions(), 0);
    // Only the difference is checked, so the starting angle does not matter. Thirty frames are
    // half a second, hence 50 degrees; the margin of 1 is less than the 1.67 degrees of a single
    // frame.
    const float turned = game->namedNode("item-choice-1")->getRotation();
    session.driver.step(30);
    EXPECT_NEAR(game->namedNode("item-choice-1")->getRotation() - turned, 50.0f, 1.0f);  // 100 degrees a second

    tapEntry(3);  // chooses
    EXPECT_EQ(game->itemSelectPopup().choice().itemId[0], kHatA);
    EXPECT_EQ(game->labelText("item-count-3"), "1");
    EXPECT_TRUE(shows(game->namedNode("item-slot-icon-0"), "SceneItem/item_hat_4.png"));
    EXPECT_EQ(message(), "Click twice to deselect");
    // This reloads the player state in the middle of a choice. The popup keeps its choice apart
    // from the stock, so giving the hat back below still works and counts on from the reloaded 1.
    EXPECT_EQ(savedStock(kHatA), 1);

    tapSlot(0);  // the open kind's slot again gives the hat back
    EXPECT_EQ(game->itemSelectPopup().choice().itemId[0], -1);
    EXPECT_TRUE(shows(game->namedNode("item-slot-icon-0"), "ScenePopupItemSelect/item_icon_menu_1.png"));
    EXPECT_EQ(game->labelText("item-count-3"), "2");
    EXPECT_EQ(savedStock(kHatA), 2);
}

TEST_F(BoosterE2ETest, TheThirdTapOnTheChosenEntryGivesItBack) {
    open({{kSunglassesB, 1}});
    tapSlot(1);
    // The first id of the open kind: 1 * 4.
    EXPECT_EQ(game->itemSelectPopup().getStartIndex(), 4);
    EXPECT_EQ(game->itemSelectPopup().getOpenKind(), 1);
    tapEntry(2);
    tapEntry(2);
    EXPECT_EQ(game->itemSelectPopup().choice().itemId[1], kSunglassesB);
    EXPECT_EQ(savedStock(kSunglassesB), 0);
    // The only pair is taken, so the entry is covered like one without stock, yet the next tap on
    // it still gives the pair back.
    EXPECT_TRUE(game->namedNode("item-entry-cover-2")->isVisible());
    EXPECT_FALSE(game->namedNode("item-sparkle-0")->isVisible());  // sparkles only for level A
    tapEntry(2);
    EXPECT_EQ(game->itemSelectPopup().choice().itemId[1], -1);
    EXPECT_EQ(savedStock(kSunglassesB), 1);
    EXPECT_EQ(message(), "Click the item to select");
}

TEST_F(BoosterE2ETest, EntriesWithoutStockAndOtherLevelsOfAFilledKindCannotBeChosen) {
    open({{kSunglassesB, 1}, {kSunglassesA, 1}});
    tapSlot(1);
    tapEntry(0);  // no stock: not even highlighted
    // -1 stands for no entry picked, as it does for no item in choice().
    EXPECT_EQ(game->itemSelectPopup().getPickedEntry(), -1);
    EXPECT_FALSE(game->namedNode("item-choice-0")->isVisible());
    tapEntry(0);
    EXPECT_EQ(game->itemSelectPopup().choice().itemId[1], -1);

    tapEntry(2);
    tapEntry(2);
    ASSERT_EQ(game->itemSelectPopup().choice().itemId[1], kSunglassesB);
    tapEntry(3);
    tapEntry(3);  // the kind is filled: level A stays in the stock
    EXPECT_EQ(game->itemSelectPopup().choice().itemId[1], kSunglassesB);
    EXPECT_EQ(savedStock(kSunglassesA), 1);

    // A touch that slides 50 points or more is no entry tap.
    session.driver.drag(ItemSelectPopup::entryTapPoint(2), ItemSelectPopup::entryTapPoint(2) + Vec2(0, 60), 4);
    session.driver.step(1);
    // Entry 2 is the chosen one, so a slide taken for a tap would have given it back and left -1
    // here.
    EXPECT_EQ(game->itemSelectPopup().choice().itemId[1], kSunglassesB);
    // Touches on nothing change nothing.
    tapAt(Vec2(5, 5));
    EXPECT_EQ(game->itemSelectPopup().getOpenKind(), 1);
    EXPECT_EQ(game->itemSelectPopup().choice().itemId[1], kSunglassesB);
}

// The highlight goes when another kind opens, and with it the pick: the same
// entry of the new kind needs its two taps again.
TEST_F(BoosterE2ETest, OpeningAnotherKindClearsThePick) {
    // Both kinds have stock at entry 3, so a pick carried over from the hats would let a single
    // tap choose the sunglasses.
    open({{kHatA, 1}, {kSunglassesA, 1}});
    tapSlot(0);
    tapEntry(3);
    tapSlot(1);
    EXPECT_FALSE(game->namedNode("item-choice-0")->isVisible());
    tapEntry(3);
    EXPECT_EQ(game->itemSelectPopup().choice().itemId[1], -1);
    EXPECT_EQ(game->itemSelectPopup().choice().itemId[0], -1);
    EXPECT_TRUE(game->namedNode("item-choice-0")->isVisible());
    tapEntry(3);
    EXPECT_EQ(game->itemSelectPopup().choice().itemId[1], kSunglassesA);
}

TEST_F(BoosterE2ETest, AWatchedAdvertFillsOnlyTheEmptyKindsOutsideTheStock) {
    open({{kHatA, 1}});
    tapSlot(0);
    tapEntry(3);
    tapEntry(3);
    ASSERT_EQ(game->itemSelectPopup().choice().itemId[0], kHatA);

    session.tapNamed("item-free");
    EXPECT_EQ(host.count("showChartboost"), 1);
    EXPECT_TRUE(game->itemSelectPopup().isFreeItemAsked());
    session.tapNamed("item-free");  // one advert at a time
    EXPECT_EQ(host.count("showChartboost"), 1);

    // The host ends the advert it was asked to show: 1 reports it as watched, and 2, used in the
    // next test, as closed early.
    ASSERT_TRUE(host.finishVideo(1));
    session.driver.step(1);
    EXPECT_EQ(game->itemSelectPopup().choice().itemId[0], kHatA);
    for (int kind = 1; kind < 4; ++kind) {
        // Which level comes is not fixed, so only the kind's range is checked: the stick, kind 2,
        // must get an id from 8 to 11.
        EXPECT_GE(game->itemSelectPopup().choice().itemId[kind], kind * 4) << kind;
        EXPECT_LT(game->itemSelectPopup().choice().itemId[kind], kind * 4 + 4) << kind;
    }
    UserOptions::getInstance()->loadData();
    // The one hat left the stock when it was chosen, and the free items never entered it, so every
    // count is zero.
    for (int id = 0; id < 16; ++id) EXPECT_EQ(UserOptions::getInstance()->getItem(id), 0) << id;

    // A free item given back by its slot goes into the stock like any other.
    const int freeShoes = game->itemSelectPopup().choice().itemId[3];
    // The hats are still the open kind, so the first tap opens the shoes and only the second gives
    // them back.
    tapSlot(3);
    tapSlot(3);
    EXPECT_EQ(game->itemSelectPopup().choice().itemId[3], -1);
    EXPECT_EQ(savedStock(freeShoes), 1);
}

TEST_F(BoosterE2ETest, AnAdvertClosedEarlyOrReportedTwiceGivesNothingMore) {
    open({});
    session.tapNamed("item-free");
    ASSERT_TRUE(host.finishVideo(2));
    session.driver.step(1);
    EXPECT_FALSE(game->itemSelectPopup().isFreeItemAsked());
    for (int kind = 0; kind < 4; ++kind) EXPECT_EQ(game->itemSelectPopup().choice().itemId[kind], -1);
    // A watched report nobody asked for.
    session.driver.videoResult(1);
    session.driver.step(1);
    for (int kind = 0; kind < 4; ++kind) EXPECT_EQ(game->itemSelectPopup().choice().itemId[kind], -1);
    EXPECT_TRUE(session.driver.logContains("did not ask for"));

    session.tapNamed("item-free");
    ASSERT_TRUE(host.finishVideo(1));
    session.driver.step(1);
    ASSERT_GE(game->itemSelectPopup().choice().itemId[2], 8);
    // The stick is emptied so that a repeated report would have a free kind to fill; with all four
    // filled, the check after it could not tell.
    tapSlot(2);
    tapSlot(2);  // a kind emptied again
    ASSERT_EQ(game->itemSelectPopup().choice().itemId[2], -1);
    session.driver.videoResult(1);  // the same advert reported a second time
    session.driver.step(1);
    EXPECT_EQ(game->itemSelectPopup().choice().itemId[2], -1);
    EXPECT_EQ(UserOptions::getInstance()->getVedioFlag(), 0);
}

TEST_F(BoosterE2ETest, AnAdvertResultAfterPlayChangesNothing) {
    open({});
    session.tapNamed("item-free");
    // Play closes the popup while the advert is still running, so its result arrives with nothing
    // left to fill.
    play();
    ASSERT_FALSE(game->isItemSelectShow);
    ASSERT_TRUE(host.finishVideo(1));
    session.driver.step(1);
    for (int kind = 0; kind < 4; ++kind) EXPECT_EQ(game->itemSelectPopup().choice().itemId[kind], -1);
    EXPECT_EQ(game->namedNode("display-hat"), nullptr);
    EXPECT_TRUE(session.driver.logContains("no popup waiting"));
    session.tapLane(GameSession::correctLane(game));
    EXPECT_EQ(game->comboCnt, 1);
}

TEST_F(BoosterE2ETest, HomeLeavesForTheMenuWithTheStockAsChanged) {
    open({{kHatA, 2}});
    tapSlot(0);
    tapEntry(3);
    tapEntry(3);
    // From here on only music started by leaving the game is counted.
    session.driver.clearAudioEvents();
    session.tapNamed("item-home");
    EXPECT_EQ(musicPlays(session.driver, "sound/bgmMain.mp3"), 1);
    session.reachMenu();
    // Leaving does not give the chosen hat back: two in stock, one taken, one left.
    EXPECT_EQ(savedStock(kHatA), 1);
}

TEST_F(BoosterE2ETest, TheBackKeyOnThePopupIsHome) {
    open({});
    session.driver.backKey();
    // This is the check itself: reachMenu() fails the test unless the menu shows within its 200
    // steps.
    session.reachMenu();
}

TEST_F(BoosterE2ETest, StockCountsBelowZeroOrHugeStayUsable) {
    open({});
    UserOptions* options = UserOptions::getInstance();
    // Set in memory only, behind the popup's back; it reads the counts when a slot opens its list.
    options->setItem(kHatA, -5);
    options->setItem(kShoesA, INT_MAX);
    tapSlot(0);
    EXPECT_EQ(game->labelText("item-count-3"), "0");
    EXPECT_TRUE(game->namedNode("item-entry-cover-3")->isVisible());
    tapEntry(3);
    tapEntry(3);
    EXPECT_EQ(game->itemSelectPopup().choice().itemId[0], -1);
    EXPECT_TRUE(session.driver.logContains("counted as none"));

    tapSlot(3);
    tapEntry(3);
    tapEntry(3);
    EXPECT_EQ(game->itemSelectPopup().choice().itemId[3], kShoesA);
    EXPECT_EQ(savedStock(kShoesA), INT_MAX - 1);
    tapEntry(3);
    EXPECT_EQ(savedStock(kShoesA), INT_MAX);

    // Full to the last count: the one given back cannot be counted, and says so.
    tapEntry(3);
    ASSERT_EQ(game->itemSelectPopup().choice().itemId[3], kShoesA);
    // Refills the stock while one pair is still chosen, so giving it back would have to count to
    // INT_MAX + 1. The count stays where it is.
    options->setItem(kShoesA, INT_MAX);
    tapEntry(3);
    EXPECT_EQ(savedStock(kShoesA), INT_MAX);
    EXPECT_TRUE(session.driver.logContains("is full"));
}

TEST_F(BoosterE2ETest, TheGuideFillsInEachLevelsStrengthAndClosesByItsButtonOrTheBackKey) {
    open({});
    session.tapNamed("item-guide");
    ASSERT_TRUE(game->isItemGuideShow);
    EXPECT_EQ(game->labelText("guide-description-0"), "Increase maximum time\nEffects by level +2s/4s/6s/8s");
    EXPECT_EQ(game->labelText("guide-description-1"), "More dance cards\nEffects by level +3%/6%/9%/12%");
    EXPECT_EQ(game->labelText("guide-description-2"), "Longer fever time\nEffects by level +1s/2s/3s/4s");
    EXPECT_EQ(game->labelText("guide-description-3"),
              "Ignore bananas\nEffects by level +Once/Twice/4times/6times");
    EXPECT_EQ(game->labelText("guide-name-3"), "Dancing shoes");

    // The popup under the guide hears nothing.
    tapSlot(0);
    // No kind was open before the guide, so -1 shows that the tap on the slot went nowhere.
    EXPECT_EQ(game->itemSelectPopup().getOpenKind(), -1);
    session.tapNamed("item-play");
    EXPECT_TRUE(game->isItemSelectShow);

    session.tapNamed("guide-close");
    EXPECT_FALSE(game->isItemGuideShow);
    session.tapNamed("item-guide");
    ASSERT_TRUE(game->isItemGuideShow);
    session.driver.backKey();
    session.driver.step(1);
    EXPECT_FALSE(game->isItemGuideShow);
    EXPECT_TRUE(game->isItemSelectShow);  // the key closed the guide only
}

TEST_F(BoosterE2ETest, TheGameStartsBehindThePopupAndItsMusicWithPlay) {
    open({});
    EXPECT_TRUE(game->isWaitStart);
    // The popup is up and the game's track has not started; play starts it, exactly once.
    EXPECT_EQ(musicPlays(session.driver, "sound/bgmGame"), 0);
    const float time = game->time;
    session.tapLane(0);  // a touch on the play field under the popup plays nothing
    session.driver.step(30);
    EXPECT_EQ(game->touchCnt, 0);
    EXPECT_FLOAT_EQ(game->time, time);

    play();
    EXPECT_FALSE(game->isItemSelectShow);
    EXPECT_FALSE(game->itemSelectPopup().isShowing());
    EXPECT_EQ(musicPlays(session.driver, "sound/bgmGame"), 1);
    session.tapLane(GameSession::correctLane(game));
    EXPECT_EQ(game->comboCnt, 1);
}

// Each item changes its rule by its strength, and shows it at the right edge.
TEST_F(BoosterE2ETest, PlayAppliesTheChosenItemsToTheRules) {
    struct Case {
        int id;
        const char* label;
    };
    // One item for each kind, in kind order, because the loop over the displays below uses the
    // kind as index into this table. Id 2 is hat B, the others are level A.
    const Case cases[] = {{2, "6s"}, {kSunglassesA, "12%"}, {kStickA, "4s"}, {kShoesA, "x6"}};
    open({{2, 1}, {kSunglassesA, 1}, {kStickA, 1}, {kShoesA, 1}});
    for (const Case& c : cases) {
        tapSlot(c.id / 4);
        tapEntry(c.id % 4);
        tapEntry(c.id % 4);
        ASSERT_EQ(game->itemSelectPopup().choice().itemId[c.id / 4], c.id);
    }
    play();
    EXPECT_FLOAT_EQ(game->maxTime, 13.0f);  // 7 + hat B's 6
    EXPECT_FLOAT_EQ(game->time, 13.0f);
    // The bounds are cut to whole numbers: 126 * 0.88 = 110.88 gives 110, and 210 * 0.88 = 184.8
    // gives 184.
    EXPECT_GE(game->danceCardMaxCnt, 110);  // 126..210 less 12 %
    EXPECT_LE(game->danceCardMaxCnt, 184);
    EXPECT_FLOAT_EQ(game->feverLength, 10.0f);  // 6 + stick A's 4
    EXPECT_EQ(game->bananaPassCnt, 6);
    for (int kind = 0; kind < 4; ++kind) {
        const std::string display = std::string("display-") + kKindNames[kind];
        const Node* frame = game->namedNode(display);
        ASSERT_NE(frame, nullptr) << display;
        // The frames stand 78 apart downwards, at 885, 807, 729 and 651, once the device's bottom
        // margin is taken off.
        EXPECT_FLOAT_EQ(frame->getPositionY() - AppManager::getInstance()->marginBottom, 885 - 78 * kind);
        ASSERT_NE(game->namedNode(display + "-icon"), nullptr) << display;
        EXPECT_EQ(game->labelText(display + "-0"), cases[kind].label);
        EXPECT_EQ(game->labelText(display + "-1"), cases[kind].label);
    }
}

TEST_F(BoosterE2ETest, WithoutItemsTheRulesKeepTheirBaseValuesAndNothingIsShown) {
    open({});
    play();
    // These are the bases that the sums in the test above start from.
    EXPECT_FLOAT_EQ(game->maxTime, 7.0f);
    EXPECT_FLOAT_EQ(game->feverLength, 6.0f);
    EXPECT_EQ(game->bananaPassCnt, 0);
    for (const char* kind : kKindNames) EXPECT_EQ(game->namedNode(std::string("display-") + kind), nullptr) << kind;
}

TEST_F(BoosterE2ETest, TheShoesCountDownTheBananaPassesAndGoAtZero) {
    open({{kShoesC, 1}});
    tapSlot(3);
    tapEntry(1);
    tapEntry(1);
    play();
    // Only the shoes are chosen, so they stand first.
    ASSERT_NE(game->namedNode("display-shoes"), nullptr);
    EXPECT_FLOAT_EQ(game->namedNode("display-shoes")->getPositionY() - AppManager::getInstance()->marginBottom, 885);
    EXPECT_EQ(game->labelText("display-shoes-0"), "x2");
    EXPECT_EQ(game->labelText("display-shoes-1"), "x2");

    // Shoes at level C allow two passes. The first leaves "x1"; the second uses them up, and null
    // stands for a display that is gone.
    const char* expected[] = {"x1", nullptr};
    for (const char* label : expected) {
        int guard = 0;
        // Correct taps move the rows on until the lane not wanted in row 0 holds a banana. The
        // guard ends the search after 100 taps, and the assertion below then reports that none
        // came.
        while (game->rows[0][1 - game->wantedLane()] != Banana && guard++ < 100)
            session.tapLane(GameSession::correctLane(game));
        ASSERT_EQ(game->rows[0][1 - game->wantedLane()], Banana);
        const int combo = game->comboCnt;
        // A tap on the wrong lane on purpose: without a pass left it would not count as correct.
        session.tapLane(1 - game->wantedLane());
        EXPECT_EQ(game->comboCnt, combo + 1);  // a pass counts as correct
        if (label) {
            EXPECT_EQ(game->labelText("display-shoes-0"), label);
            EXPECT_EQ(game->labelText("display-shoes-1"), label);
        } else {
            EXPECT_EQ(game->namedNode("display-shoes"), nullptr);
            EXPECT_EQ(game->namedNode("display-shoes-icon"), nullptr);
            EXPECT_EQ(game->labelText("display-shoes-1"), "");
        }
    }
    EXPECT_EQ(game->bananaPassCnt, 0);
}

TEST_F(BoosterE2ETest, TheBotPutsInWhatItHasAndPlays) {
    open({{kHatA, 1}, {kShoesC, 3}, {12, 2}});
    SessionBot bot(5);
    session.playBot(bot, [&] { return !game->isItemSelectShow; }, 60 * 10);
    ASSERT_FALSE(game->isItemSelectShow);
    // After play the game holds the chosen ids itself, with -1 for a kind the bot had no stock
    // for.
    EXPECT_EQ(game->itemId[0], kHatA);
    EXPECT_EQ(game->itemId[1], -1);
    EXPECT_EQ(game->itemId[2], -1);
    EXPECT_EQ(game->itemId[3], kShoesC);  // the strongest level it has
    EXPECT_EQ(savedStock(kShoesC), 2);
    // Id 12 is the shoes' level 0, below the 13 that was taken, so its count is untouched.
    EXPECT_EQ(savedStock(12), 2);
}
