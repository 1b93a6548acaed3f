// The character gacha end to end: prices, the gauge and its gift, the miss
// counter, the result and its "new" marks, achievements, bad input.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>

#include "app/host/GameServiceIds.h"
#include "data/PlayerDatabase.h"
#include "data/ResourceMap.h"
#include "engine/Clock.h"
#include "tests/e2e/UpgradeSession.h"

using namespace engine;

namespace {

class GachaTest : public UpgradeTest {
public:
    ScreenFace* openGacha(const std::function<void(UserOptions*)>& state) {
        open(tutorialsDone, state);
        press("gacha");
        EXPECT_EQ(top(), "gacha");
        return face();
    }
    // A spin from its button to its result, then the result's button.
    void spin(const char* button) {
        press(button);
        ASSERT_TRUE(untilResult()) << "no result after " << button;
        press("result-get");
    }
    std::string resultName() const { return label("result-name"); }
    static std::string nameOf(int type) {
        return ResourceMap::getInstance()->getStr(("eLocalizeTikoname" + std::to_string(type)).c_str());
    }
};

TEST_F(GachaTest, TooFewCoinsShowTheMessageAndChangeNothing) {
    openGacha([](UserOptions* o) { o->setCoin(999); });
    press("gacha-1000");
    EXPECT_EQ(top(), "message");
    EXPECT_EQ(label("message"), ResourceMap::getInstance()->getStr("eLocalizeMsgNeedCoin"));
    EXPECT_DOUBLE_EQ(options()->GetCoin(), 999);
    EXPECT_DOUBLE_EQ(options()->GetTikoCardSumCoin(), 0);
    EXPECT_EQ(options()->getTikoCardMissCnt(), 0);
    EXPECT_EQ(ownedSlots(), 1);
    EXPECT_EQ(sounds("sound/tikocard_spin.mp3"), 0);
    press("message-ok");
    EXPECT_EQ(top(), "gacha");
    press("gacha-10000");
    EXPECT_EQ(top(), "message");
    EXPECT_DOUBLE_EQ(options()->GetCoin(), 999);
}

TEST_F(GachaTest, ExactlyAThousandCoinsSpinAndLeaveNothing) {
    openGacha([](UserOptions* o) { o->setCoin(1000); });
    press("gacha-1000");
    EXPECT_DOUBLE_EQ(options()->GetCoin(), 0);
    EXPECT_EQ(label("coins"), "0");
    EXPECT_EQ(label("gacha-coins"), "0");
    EXPECT_DOUBLE_EQ(options()->GetTikoCardSumCoin(), 1);
    EXPECT_EQ(label("gift-gauge"), "(1/10)");
    EXPECT_EQ(sounds("sound/tikocard_spin.mp3"), 1);
    // the result waits for the machine and the effect
    driver().step(60);
    EXPECT_FALSE(isOpen("gacha-result"));
    ASSERT_TRUE(untilResult());
    EXPECT_EQ(sounds("sound/tikocard_getCard.mp3"), 1);
    EXPECT_EQ(key("spinCnt"), 1);
}

TEST_F(GachaTest, TheGaugeFillsAUnitPerThousandAndTheFullGaugeGivesAGift) {
    openGacha([](UserOptions* o) {
        o->setCoin(20000);
        o->setTikoCardSumCoin(5);
    });
    EXPECT_FALSE(shows("gacha-gift"));
    spin("gacha-10000");
    EXPECT_DOUBLE_EQ(options()->GetTikoCardSumCoin(), 15);
    EXPECT_EQ(label("gift-gauge"), "(10/10)");
    ASSERT_TRUE(shows("gacha-gift"));
    const int owned = ownedSlots();
    press("gacha-gift");
    // units above a full gauge are lost; nothing is charged and no spin sound plays
    EXPECT_DOUBLE_EQ(options()->GetTikoCardSumCoin(), 0);
    EXPECT_EQ(label("gift-gauge"), "(0/10)");
    EXPECT_FALSE(shows("gacha-gift"));
    EXPECT_DOUBLE_EQ(options()->GetCoin(), 10000);
    EXPECT_EQ(sounds("sound/tikocard_spin.mp3"), 1);
    ASSERT_TRUE(untilResult());
    EXPECT_GE(ownedSlots(), owned);
    EXPECT_EQ(key("spinCnt"), 2);
}

// At the miss limit the draw is the first unowned slot's character; the counter
// then starts again.
TEST_F(GachaTest, TheMissLimitGuaranteesANewCharacter) {
    struct Case {
        const char* button;
        int miss;
        double gauge;
    };
    const Case cases[] = {{"gacha-1000", 5, 0}, {"gacha-10000", 2, 0}, {"gacha-gift", 2, 10}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        forgetPlayer();
        openGacha([&](UserOptions* o) {
            o->setCoin(10000);
            o->setTikoCardMissCnt(c.miss);
            o->setTikoCardSumCoin(c.gauge);
            o->setTikoCard(1, 1);
        });
        press(c.button);
        EXPECT_EQ(options()->getTikoCardMissCnt(), 0);
        EXPECT_EQ(options()->getTikoCard(2), 1);   // slot 2 shows type 2 ...
        EXPECT_EQ(options()->getTikoCard(52), 1);  // ... and so does slot 52
        ASSERT_TRUE(untilResult());
        EXPECT_EQ(resultName(), nameOf(2));
        press("result-get");
        press("gacha-close");
        press("list-type");
        EXPECT_TRUE(shows("icon-new-2"));
        EXPECT_TRUE(face()->namedNode("icon-new-52")->isVisible());  // further down the grid
        EXPECT_FALSE(face()->namedNode("icon-new-0")->isVisible());
    }
}

TEST_F(GachaTest, WithEverySlotOwnedADrawBringsNothingNewAndCountsAMiss) {
    openGacha([](UserOptions* o) {
        for (int slot = 0; slot < kTikoSlotCount; ++slot) o->setTikoCard(slot, 1);
        o->setCoin(3000);
        o->setTikoCardMissCnt(7);
    });
    spin("gacha-1000");
    EXPECT_EQ(options()->getTikoCardMissCnt(), 8);
    spin("gacha-1000");
    EXPECT_EQ(options()->getTikoCardMissCnt(), 9);
    EXPECT_EQ(ownedSlots(), kTikoSlotCount);
    EXPECT_EQ(top(), "gacha");  // no theme completed, no message
}

TEST_F(GachaTest, ADrawThatCompletesAThemeAnnouncesItAndScrollsToItsReward) {
    openGacha([](UserOptions* o) {
        for (int slot = 0; slot < 7; ++slot) o->setTikoCard(slot, 1);
        o->setDanceCard(0, 1);
        o->setCoin(1000);
        o->setTikoCardMissCnt(5);
    });
    press("gacha-1000");
    ASSERT_TRUE(untilResult());
    EXPECT_EQ(resultName(), nameOf(7));
    EXPECT_EQ(sounds("sound/tikocard_reward.mp3"), 0);
    press("result-get");
    EXPECT_EQ(top(), "message");
    std::string text = ResourceMap::getInstance()->getStr("eLocalizeMsgCollectAll");
    text.replace(text.find("%s"), 2, ResourceMap::getInstance()->getStr("eLocalizeTikoTheme1"));
    EXPECT_EQ(label("message"), text);
    EXPECT_EQ(sounds("sound/tikocard_reward.mp3"), 1);
    press("message-ok");
    press("gacha-close");
    EXPECT_TRUE(shows("row-hint-1"));
    EXPECT_TRUE(shows("reward-1"));
    press("reward-1");
    EXPECT_EQ(options()->getDanceCard(1), 1);
}

TEST_F(GachaTest, TheBackKeyWaitsOutASpinAndClosesTheResultWithoutTheMessage) {
    openGacha([](UserOptions* o) {
        for (int slot = 0; slot < 7; ++slot) o->setTikoCard(slot, 1);
        o->setCoin(1000);
        o->setTikoCardMissCnt(5);
    });
    press("gacha-1000");
    for (int i = 0; i < 10; ++i) backKey(10);  // during the machine and the effect
    EXPECT_TRUE(isOpen("gacha"));
    ASSERT_TRUE(untilResult());
    EXPECT_FALSE(options()->getShowExit());
    backKey();
    EXPECT_EQ(top(), "gacha");  // closed, and theme 1's message not shown
    EXPECT_EQ(sounds("sound/tikocard_reward.mp3"), 0);
    const int clicks = sounds("sound/click.mp3");
    backKey();
    EXPECT_EQ(top(), "");
    EXPECT_EQ(sounds("sound/click.mp3"), clicks);  // the back key closes without the click
}

// The close button, the price buttons and the gift all wait for the spin.
TEST_F(GachaTest, NothingElseRunsDuringASpin) {
    openGacha([](UserOptions* o) {
        o->setCoin(30000);
        o->setTikoCardSumCoin(9);
    });
    press("gacha-1000");  // the gauge is full now, during the spin
    ASSERT_TRUE(shows("gacha-gift"));
    press("gacha-gift");
    press("gacha-10000");
    press("gacha-1000");
    press("gacha-close");
    EXPECT_DOUBLE_EQ(options()->GetCoin(), 29000);
    EXPECT_DOUBLE_EQ(options()->GetTikoCardSumCoin(), 10);
    EXPECT_EQ(sounds("sound/tikocard_spin.mp3"), 1);
    EXPECT_TRUE(isOpen("gacha"));
    ASSERT_TRUE(untilResult());
    EXPECT_EQ(key("spinCnt"), 1);
}

TEST_F(GachaTest, TwoSpinsAskedWithinOneFrameChargeOnce) {
    openGacha([](UserOptions* o) { o->setCoin(20000); });
    driver().tap(at("gacha-10000"));
    driver().tap(at("gacha-1000"));
    driver().tap(at("gacha-10000"));
    driver().step(1);
    EXPECT_DOUBLE_EQ(options()->GetCoin(), 10000);
    EXPECT_DOUBLE_EQ(options()->GetTikoCardSumCoin(), 10);
    ASSERT_TRUE(untilResult());
    driver().step(200);
    EXPECT_EQ(face()->openPopups(), (std::vector<std::string>{"gacha", "gacha-result"}));
}

TEST_F(GachaTest, SkippingTheGachaTutorialGrantsNothingAndFinishingItGrantsSlot62) {
    open([] {
        setKey("tutorialMenu", -1);
        setKey("tutorialUpgrade", -1);
    });
    press("gacha");
    ASSERT_EQ(top(), "tutorial");
    EXPECT_EQ(label("tutorial"), ResourceMap::getInstance()->getStr("eLocalizeTutorialIGetTikoCard0"));
    press("gacha-close");  // the tutorial holds the popup's buttons
    press("tutorial-skip");
    EXPECT_EQ(key("tutorialUpgradeGetCard"), -1);
    EXPECT_EQ(key("tutorialReward2"), 0);
    EXPECT_EQ(options()->getTikoCard(62), 0);
    EXPECT_EQ(top(), "gacha");

    open([] {
        setKey("tutorialUpgradeGetCard", 0);
    });
    press("gacha");
    for (int page = 0; page < 3; ++page) press("tutorial-next");
    EXPECT_EQ(key("tutorialUpgradeGetCard"), -1);
    EXPECT_EQ(key("tutorialReward2"), 1);
    EXPECT_EQ(options()->getTikoCard(62), 1);
}

// The 10th result reports its achievement when signed in; signed out, the key
// stays unset and the 11th tries again.
TEST_F(GachaTest, SpinCountAchievementsAreReportedOnceAndRetriedWhileSignedOut) {
    for (bool signedIn : {true, false}) {
        SCOPED_TRACE(signedIn);
        forgetPlayer();
        host.clear();
        host.setSignedIn(signedIn);
        openGacha([](UserOptions* o) {
            for (int slot = 0; slot < kTikoSlotCount; ++slot) o->setTikoCard(slot, 1);
            o->setCoin(11000);
        });
        setKey("spinCnt", 9);
        spin("gacha-1000");
        const std::string unlock = std::string("unlockAchievement ") + GameServiceIds::spinAchievements[0];
        int unlocks = 0;
        for (const std::string& call : host.calls()) unlocks += call == unlock ? 1 : 0;
        EXPECT_EQ(key("spinCnt10"), signedIn ? 1 : 0);
        EXPECT_EQ(unlocks, signedIn ? 1 : 0);
        host.setSignedIn(true);
        spin("gacha-1000");
        unlocks = 0;
        for (const std::string& call : host.calls()) unlocks += call == unlock ? 1 : 0;
        EXPECT_EQ(unlocks, 1);
        EXPECT_EQ(key("spinCnt10"), 1);
        EXPECT_EQ(key("spinCnt"), 11);
    }
}

// Tampered values read back or set in memory: a negative, NaN or huge gauge or miss
// counter draws soundly and loses nothing.
TEST_F(GachaTest, GaugeAndCounterOutOfRangeBehaveSoundly) {
    struct Case {
        double gauge;
        int miss;
        const char* gaugeText;
        bool gift;
    };
    const Case cases[] = {{-5, -3, "(0/10)", false},
                          {std::numeric_limits<double>::quiet_NaN(), 0, "(0/10)", false},
                          {1e300, INT_MAX, "(10/10)", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.gaugeText);
        forgetPlayer();
        openGacha([&](UserOptions* o) {
            o->setCoin(1000);
            o->setTikoCardSumCoin(c.gauge);
            o->setTikoCardMissCnt(c.miss);
        });
        EXPECT_EQ(label("gift-gauge"), c.gaugeText);
        EXPECT_EQ(shows("gacha-gift"), c.gift);
        if (c.gift) {
            press("gacha-gift");
            EXPECT_DOUBLE_EQ(options()->GetTikoCardSumCoin(), 0);
            EXPECT_EQ(options()->getTikoCardMissCnt(), 0);  // the huge counter guaranteed a new one
        } else {
            press("gacha-1000");
            EXPECT_DOUBLE_EQ(options()->GetTikoCardSumCoin(), 1);
            EXPECT_GE(options()->getTikoCardMissCnt(), 0);
        }
        ASSERT_TRUE(untilResult());
        if (c.gift) {
            EXPECT_EQ(ownedSlots(), 2);
        }
        EXPECT_DOUBLE_EQ(options()->GetCoin(), c.gift ? 1000 : 0);
    }
}

// The same, tampered in the save file: the load brings the values into range and
// the screen counts, draws and saves from there.
TEST_F(GachaTest, ASaveTamperedOutOfRangeOpensAndDrawsSoundly) {
    open();
    session.reset();
    {
        PlayerDatabase db;
        ASSERT_EQ(db.open(dir + "/testdb.sqlite"), PlayerDatabase::kOk);
        for (const char* sql : {"UPDATE DATA1 SET double1_0 = 2500, double1_1 = -7, int1_13 = 99999999999",
                                "UPDATE TIKO_CARD SET int1_5 = 9, int1_6 = -4, int1_7 = 2147483647"})
            ASSERT_EQ(db.exec(sql), PlayerDatabase::kOk) << sql << ": " << db.errorMessage();
    }
    open(nullptr);
    EXPECT_EQ(label("owned"), "3");  // slots 0, 5 and 7; the -4 is unowned
    press("gacha");
    EXPECT_EQ(label("gift-gauge"), "(0/10)");
    press("gacha-1000");
    // the huge counter (clamped, still at the limit) guarantees the first unowned slot
    EXPECT_EQ(options()->getTikoCard(1), 1);
    EXPECT_EQ(options()->getTikoCardMissCnt(), 0);
    EXPECT_DOUBLE_EQ(options()->GetCoin(), 1500);
    EXPECT_DOUBLE_EQ(options()->GetTikoCardSumCoin(), 1);
    ASSERT_TRUE(untilResult());
    EXPECT_EQ(label("owned"), "4");
}

// A back key during an effect: the gift's effect holds it off; after a claim the
// card is saved and the screen may leave while its reveal still plays.
TEST_F(GachaTest, TheBackKeyDuringEffects) {
    openGacha([](UserOptions* o) {
        for (int slot = 0; slot < 4; ++slot) o->setTikoCard(slot, 1);
        o->setTikoCardSumCoin(10);
    });
    press("gacha-gift");
    backKey(20);
    EXPECT_TRUE(isOpen("gacha"));
    ASSERT_TRUE(untilResult());
    backKey();
    backKey();
    EXPECT_EQ(top(), "");
    ASSERT_TRUE(shows("reward-0"));
    press("reward-0", 30);  // the card's reveal is on
    backKey();
    EXPECT_TRUE(driver().isInTransition());
    EXPECT_TRUE(driver().stepUntil([&] { return face() == nullptr && !driver().isInTransition(); }, 100));
    EXPECT_EQ(options()->getDanceCard(0), 1);
    open(nullptr);
    EXPECT_EQ(options()->getDanceCard(0), 1);
}

}  // namespace
