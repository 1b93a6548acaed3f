// The upgrade popup: price and chance, the draw seeded with the clock's second,
// coins spent whatever happens, the level saved at the draw, the two effects.
#include <set>
#include <string>

#include "data/LevelManager.h"
#include "tests/collection/DanceListSession.h"

using namespace engine;

namespace {
// Plays the upgrade popup with a pinned clock, so the outcome of each draw is known beforehand.
// The second seeds a draw from 0 to 100, which succeeds when it is not above the level's chance;
// the tests search from the driver's time for a second that gives the draw they want, pin it and
// press. The press spends the price and saves the result at once, while the effect and its end
// sound follow over the next frames. A level set directly on the player is read only when the
// popup is opened again.
constexpr float kFrameDt = 1.0f / 60;
constexpr std::time_t kPinned = 1700000000;  // the driver's clock

const char* const kUpgradeSound = "sound/dancecard_upgrade.mp3";
const char* const kSuccessSound = "sound/dancecard_upgrade_success.mp3";
const char* const kFailSound = "sound/dancecard_upgrade_fail.mp3";
}  // namespace

// Helpers for tests that have already opened the upgrade popup over its detail. A failed assertion
// inside one of them ends only the helper, not the test that called it.
class DanceListUpgradeTest : public DanceListTest {
public:
    // Closes and opens the upgrade popup again, so it reads the card's level anew.
    void reopenUpgrade() {
        // The popup may have been closed already; the detail beneath has to be open either way,
        // since its button opens the popup.
        if (book()->isOpen("upgrade")) {
            ASSERT_TRUE(tap("upgrade-close"));
        }
        ASSERT_TRUE(tap("detail-upgrade"));
        ASSERT_TRUE(book()->isOpen("upgrade"));
        settle();
    }
    // One upgrade in the given second; true when it succeeded.
    bool upgradeAt(std::time_t second) {
        // Pinned before the tap, as the draw takes its seed at the press. The clock stays at this
        // second after the call.
        Clock::pin(second);
        const int before = played(kUpgradeSound);
        EXPECT_TRUE(tap("upgrade-do"));
        // One more upgrade sound means the press was accepted. A press during a running effect is
        // ignored and would fail here.
        EXPECT_EQ(played(kUpgradeSound), before + 1);
        const bool success = book()->namedNode("success-frame") != nullptr;
        // Exactly one of the two effects must be showing: both or neither fails.
        EXPECT_NE(success, book()->namedNode("fail-frame") != nullptr);
        return success;
    }
    // Frames until the running effect has played out.
    int framesToEnd(const char* frame) {
        int frames = 0;
        // Gives up after 600 frames, ten seconds, so an effect that never ends cannot hang the
        // test. When the effect is not showing, the result is 0 and no frame is stepped.
        while (book()->namedNode(frame) && frames < 600) {
            driver().step(1);
            ++frames;
        }
        return frames;
    }
};

TEST_F(DanceListUpgradeTest, PriceAndChanceFollowTheLevelAndTheTopLevelShowsMaxWithNoButton) {
    LevelManager* levels = LevelManager::getInstance();
    for (int level : {1, 2, 5, 9, 10, 11, 12}) {
        SCOPED_TRACE(level);
        ScreenFace* b = openUpgrade(9, {{9, level}}, 1234567);
        ASSERT_NE(b, nullptr);
        // The coins are written with separators, while the price below is plain digits.
        EXPECT_EQ(b->labelText("upgrade-coins"), "1,234,567");
        EXPECT_EQ(pictureOf(b->namedNode("upgrade-lv-mark")),
                  "SceneDanceCardDetail/LVMark/" + std::to_string(level) + ".png");
        if (level == 12) {
            EXPECT_EQ(b->labelText("price"), "MAX");
            EXPECT_EQ(b->labelText("rate"), "");
            // A popup opened at the top level has no upgrade button at all, unlike one that was
            // open while the card got there.
            EXPECT_EQ(b->namedNode("upgrade-do"), nullptr);
        } else {
            EXPECT_EQ(b->labelText("price"), std::to_string(int(levels->getCardUpgradePrice(level))));
            EXPECT_EQ(b->labelText("rate"),
                      "Chance of winning:" + std::to_string(int(levels->getCardUpgradeRate(level))) + "%");
            EXPECT_NE(b->namedNode("upgrade-do"), nullptr);
        }
    }
}

TEST_F(DanceListUpgradeTest, AtOneHundredPercentEveryDrawSucceedsAndTheCardClimbsALevelAPress) {
    ScreenFace* b = openUpgrade(0, {{0, 1}}, 100000);
    ASSERT_NE(b, nullptr);
    // Both ends of the range and a value between: even the highest draw, 100, is not above a
    // chance of 100.
    for (int draw : {0, 57, 100}) {
        SCOPED_TRACE(draw);
        player()->setDanceCard(0, 1);
        // Without this the popup would still show level 2 from the round before.
        reopenUpgrade();
        EXPECT_TRUE(upgradeAt(secondWhere(kPinned, [&](int d) { return d == draw; })));
        EXPECT_EQ(player()->getDanceCard(0), 2);
        // The price and chance of level 2 are shown straight after the press, before the effect
        // has ended.
        EXPECT_EQ(b->labelText("price"), "600");
        EXPECT_EQ(b->labelText("rate"), "Chance of winning:90%");
    }
}

// Draws run from 0 to 100, which is 101 values, and a draw equal to the chance still wins. At 10 %
// the winners are 0 to 10, eleven of them.
TEST_F(DanceListUpgradeTest, AtTenPercentExactlyElevenOfTheHundredAndOneDrawsSucceed) {
    ScreenFace* b = openUpgrade(13, {{13, 11}});
    ASSERT_NE(b, nullptr);
    int successes = 0;
    std::set<int> seen;
    for (int draw = 0; draw <= 100; ++draw) {
        player()->setDanceCard(13, 11);
        // Exactly one upgrade at level 11, so each round must end at 0 coins, won or lost.
        player()->setCoin(3000);
        reopenUpgrade();
        const std::time_t second = secondWhere(kPinned, [&](int d) { return d == draw; });
        const bool success = upgradeAt(second);
        EXPECT_EQ(success, draw <= 10) << draw;
        EXPECT_EQ(player()->getDanceCard(13), success ? 12 : 11);
        EXPECT_EQ(player()->GetCoin(), 0) << "the price is spent whatever the draw";
        successes += success;
        seen.insert(draw);
    }
    EXPECT_EQ(seen.size(), 101u);
    EXPECT_EQ(successes, 11);
}

TEST_F(DanceListUpgradeTest, AFailureCostsTheFullPriceKeepsTheLevelAndTwoPressesInOneSecondDrawAlike) {
    ScreenFace* b = openUpgrade(5, {{5, 5}}, 5000);  // 60 %
    ASSERT_NE(b, nullptr);
    const std::time_t second = secondWhere(kPinned, [](int d) { return d > 60; });
    EXPECT_FALSE(upgradeAt(second));
    // The price at level 5 is 1200: 5000 leaves 3800, and the second failure leaves 2600.
    EXPECT_EQ(player()->GetCoin(), 3800);
    EXPECT_EQ(player()->getDanceCard(5), 5);
    EXPECT_EQ(b->labelText("upgrade-coins"), "3,800");
    EXPECT_EQ(b->labelText("price"), "1200");
    // The effect has to end first, or the next press would be ignored and spend nothing.
    framesToEnd("fail-frame");
    EXPECT_EQ(played(kFailSound), 1);
    EXPECT_EQ(played(kSuccessSound), 0);
    // The clock has not moved on: the same second draws the same number.
    EXPECT_FALSE(upgradeAt(second));
    EXPECT_EQ(player()->GetCoin(), 2600);
    framesToEnd("fail-frame");
    // Saved at the draw: a fresh load reads what the draw left.
    player()->setCoin(1);
    player()->setDanceCard(5, 1);
    player()->loadData();
    EXPECT_EQ(player()->GetCoin(), 2600);
    EXPECT_EQ(player()->getDanceCard(5), 5);
}

TEST_F(DanceListUpgradeTest, PressingDuringAnEffectSpendsNothingAndTooFewCoinsOnlySaySo) {
    ScreenFace* b = openUpgrade(2, {{2, 1}}, 700);
    ASSERT_NE(b, nullptr);
    // Any second will do here, as level 1 always succeeds. The price of 500 leaves 200 of the 700
    // coins.
    ASSERT_TRUE(upgradeAt(kPinned));
    EXPECT_EQ(player()->GetCoin(), 200);
    // The last press comes 50 frames after the draw, well inside an effect of about 130.
    for (int press = 0; press < 5; ++press) {
        driver().step(10);
        ASSERT_TRUE(tap("upgrade-do"));
    }
    EXPECT_EQ(played(kUpgradeSound), 1);
    EXPECT_EQ(player()->GetCoin(), 200);
    EXPECT_EQ(player()->getDanceCard(2), 2);
    framesToEnd("success-frame");
    EXPECT_EQ(played(kSuccessSound), 1);
    // The art caught up with the level when the effect ended.
    EXPECT_EQ(pictureOf(b->namedNode("upgrade-lv-mark")), "SceneDanceCardDetail/LVMark/2.png");
    EXPECT_EQ(pictureOf(b->namedNode("detail-lv-mark")), "SceneDanceCardDetail/LVMark/2.png");

    // 200 coins for a 600-coin upgrade: the message and nothing else.
    ASSERT_TRUE(tap("upgrade-do"));
    EXPECT_EQ(b->topPopup(), "message");
    EXPECT_EQ(b->labelText("message"), "Not enough coin");
    EXPECT_EQ(played(kUpgradeSound), 1);
    EXPECT_EQ(player()->GetCoin(), 200);
    EXPECT_EQ(player()->getDanceCard(2), 2);
    // While it shows, upgrade and close wait; OK closes it only.
    ASSERT_TRUE(tap("message-ok"));
    EXPECT_EQ(b->topPopup(), "upgrade");
}

TEST_F(DanceListUpgradeTest, TheLastCoinsBuyTheUpgradeAndTheBalanceNeverGoesBelowZero) {
    // The coins are exactly the price at level 4, so either outcome must end at 0.
    ScreenFace* b = openUpgrade(20, {{20, 4}}, 1000);
    ASSERT_NE(b, nullptr);
    upgradeAt(kPinned);
    EXPECT_EQ(player()->GetCoin(), 0);
    // The draw is left open, so both effects are waited for; the one that is not showing returns
    // at once.
    framesToEnd("success-frame");
    framesToEnd("fail-frame");
    ASSERT_TRUE(tap("upgrade-do"));
    EXPECT_EQ(b->topPopup(), "message");
    EXPECT_EQ(player()->GetCoin(), 0);
}

TEST_F(DanceListUpgradeTest, ACardReachingTheTopKeepsItsButtonWhichThenDoesNothing) {
    ScreenFace* b = openUpgrade(13, {{13, 11}}, 10000);
    ASSERT_NE(b, nullptr);
    // Level 11 wins with draws up to 10. The price of 3000 leaves 7000 coins, and the press at the
    // top level must not lower that.
    ASSERT_TRUE(upgradeAt(secondWhere(kPinned, [](int d) { return d <= 10; })));
    EXPECT_EQ(b->labelText("price"), "MAX");
    framesToEnd("success-frame");
    // The button was made when the popup opened at level 11 and stays in place, so its press has
    // to be harmless at level 12.
    ASSERT_NE(b->namedNode("upgrade-do"), nullptr);
    ASSERT_TRUE(tap("upgrade-do"));
    EXPECT_EQ(player()->GetCoin(), 7000);
    EXPECT_EQ(played(kUpgradeSound), 1);
    EXPECT_TRUE(b->openPopups() == (std::vector<std::string>{"detail", "upgrade"}));
}

TEST_F(DanceListUpgradeTest, ClosingMidEffectHidesItAtOnceWithNoEndSoundAndTheSuccessIsAlreadySaved) {
    ScreenFace* b = openUpgrade(1, {{1, 1}}, 600);
    ASSERT_NE(b, nullptr);
    ASSERT_TRUE(upgradeAt(kPinned));
    // Less than a third of the effect has played when the popup is closed.
    driver().step(40);
    ASSERT_NE(b->namedNode("success-frame"), nullptr);
    ASSERT_TRUE(tap("upgrade-close"));
    EXPECT_EQ(b->namedNode("success-frame"), nullptr);
    EXPECT_EQ(b->topPopup(), "detail");
    EXPECT_EQ(b->labelText("coins"), "100");
    // Outlasts the whole effect, so an end sound still waiting after the close would be heard.
    driver().step(200);
    EXPECT_EQ(played(kSuccessSound), 0);
    EXPECT_EQ(played(kFailSound), 0);
    // Level 7 is only a marker in memory: loading must replace it with the 2 that was saved at the
    // draw.
    player()->setDanceCard(1, 7);
    player()->loadData();
    EXPECT_EQ(player()->getDanceCard(1), 2);
    // Closing the detail shows the new level in the book.
    ASSERT_TRUE(tap("detail-close"));
    EXPECT_EQ(pictureOf(b->namedNode("card-1")), "SceneDanceCard/SHUFFLE/L1/2_L1_2.png");
}

TEST_F(DanceListUpgradeTest, EffectsPlayTheirCatalogueTimesAgainAfterReopening) {
    ScreenFace* b = openUpgrade(17, {{17, 6}}, 100000);  // 50 %
    ASSERT_NE(b, nullptr);
    const std::time_t win = secondWhere(kPinned, [](int d) { return d <= 50; });
    const std::time_t lose = secondWhere(kPinned, [](int d) { return d > 50; });
    // The second round starts after an effect that was cut short, which shows that nothing of it
    // carries over.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        player()->setDanceCard(17, 6);
        reopenUpgrade();
        ASSERT_TRUE(upgradeAt(win));
        // Every frame overshoots its time by less than one step of the clock.
        const float success = framesToEnd("success-frame") * kFrameDt;
        EXPECT_GE(success, 2.17f - kFrameDt);
        // Each picture of the effect can run over by up to one clock step, so the total may be
        // longer than 2.17 seconds but hardly shorter. In frames that allows 130 to 159 for the
        // success, and 128 to 156 for the failure below.
        EXPECT_LE(success, 2.17f + 29 * kFrameDt);
        // The success raised the card to level 7, so it goes back to level 6 for the losing draw
        // to be measured against 50 %.
        player()->setDanceCard(17, 6);
        reopenUpgrade();
        ASSERT_FALSE(upgradeAt(lose));
        const float failure = framesToEnd("fail-frame") * kFrameDt;
        EXPECT_GE(failure, 2.14f - kFrameDt);
        EXPECT_LE(failure, 2.14f + 28 * kFrameDt);
        // Half-way through, closed and reopened: the next one starts from its first frame.
        ASSERT_FALSE(upgradeAt(lose));
        // Fifty frames are not enough to reach the end, so this failure plays no end sound. That
        // is why two rounds with two failures each give a count of 2.
        driver().step(50);
        reopenUpgrade();
    }
    EXPECT_EQ(played(kSuccessSound), 2);
    EXPECT_EQ(played(kFailSound), 2);
}
