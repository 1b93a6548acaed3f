// The character collection end to end: views, hero, theme claims, tutorials and
// their rewards, the back key and quick presses.
#include <gtest/gtest.h>

#include "data/ResourceMap.h"
#include "engine/Log.h"
#include "ui/Placement.h"
#include "tests/e2e/UpgradeSession.h"
#include "ui/TutorialReward.h"

using namespace engine;

namespace {

void ownTheme(UserOptions* o, int theme) {
    for (int slot = 4 * theme; slot < 4 * theme + 4; ++slot) o->setTikoCard(slot, 1);
}

TEST_F(UpgradeTest, ANewPlayerSeesTheListOneOfSeventySixAndTheTutorialsFirstPage) {
    ScreenFace* f = open([] { setKey("tutorialMenu", -1); });
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(label("owned"), "1");
    EXPECT_EQ(label("total"), "/ 76");
    EXPECT_EQ(label("hero-name"), ResourceMap::getInstance()->getStr("eLocalizeTikoname0"));
    EXPECT_EQ(f->openPopups(), std::vector<std::string>{"tutorial"});
    EXPECT_EQ(label("tutorial"), ResourceMap::getInstance()->getStr("eLocalizeTutorialIUpgrade0"));
    EXPECT_EQ(key("listType", 1), 1);
    // the list at its top: theme 0's row shows, the grid does not
    EXPECT_TRUE(shows("list-card-0"));
    EXPECT_FALSE(shows("icon-card-0"));
    EXPECT_FALSE(shows("list-card-1"));  // not owned: its silhouette stands there
}

TEST_F(UpgradeTest, TheViewToggleSwitchesAndKeepsTheView) {
    open();
    press("list-type");
    EXPECT_EQ(key("listType", 1), 0);
    EXPECT_TRUE(shows("icon-card-0"));
    EXPECT_FALSE(shows("list-card-0"));
    // the next visit opens on the grid
    open(nullptr);
    EXPECT_TRUE(shows("icon-card-0"));
    press("list-type");
    EXPECT_EQ(key("listType", 1), 1);
}

TEST_F(UpgradeTest, ATapOnAnOwnedCellSelectsTheHeroADragOrAnUnownedCellDoesNot) {
    open(tutorialsDone, [](UserOptions* o) { o->setTikoCard(2, 1); });
    const std::string cupid = ResourceMap::getInstance()->getStr("eLocalizeTikoname2");
    const Vec2 cell = at("list-card-2");
    driver().drag(cell, cell + Vec2(0, 50), 5);  // 50 or more is a drag
    driver().step(1);
    EXPECT_NE(label("hero-name"), cupid);
    // an unowned cell's silhouette: nothing
    driver().tap(cell + Vec2(139, 0));
    driver().step(1);
    EXPECT_NE(label("hero-name"), cupid);
    // the view may have glided; the cell is tapped where it stands now
    driver().step(60);
    press("list-card-2");
    EXPECT_EQ(label("hero-name"), cupid);
}

TEST_F(UpgradeTest, ACompleteThemesCardIsClaimedOnceOnRelease) {
    open(tutorialsDone, [](UserOptions* o) { ownTheme(o, 0); });
    EXPECT_TRUE(shows("row-hint-0"));
    ASSERT_TRUE(shows("reward-0"));
    driver().touchDown(at("reward-0"));
    driver().step(1);
    EXPECT_FALSE(shows("reward-0"));  // its pressed look instead
    driver().touchUp(at("list-card-0") + Vec2(0, -300));  // released anywhere
    driver().step(1);
    EXPECT_EQ(options()->getDanceCard(0), 1);
    EXPECT_FALSE(shows("reward-0"));
    EXPECT_FALSE(shows("row-hint-0"));
    EXPECT_EQ(sounds("sound/getDanceCard.mp3"), 1);
    EXPECT_FALSE(options()->getPossitiveEnd());
    EXPECT_TRUE(face()->namedNode("reward-0") == nullptr);
    driver().step(160);  // the reveal runs out

    // saved: a fresh start shows the card owned and no button
    open(nullptr);
    EXPECT_EQ(options()->getDanceCard(0), 1);
    EXPECT_EQ(face()->namedNode("reward-0"), nullptr);
    EXPECT_FALSE(shows("row-hint-0"));
}

TEST_F(UpgradeTest, TheOffButtonOfAnIncompleteThemeOnlyShowsItsPressedLook) {
    open();
    ASSERT_TRUE(shows("reward-0"));
    driver().touchDown(at("reward-0"));
    driver().step(1);
    EXPECT_FALSE(shows("reward-0"));
    driver().touchUp(at("list-card-0"));
    driver().step(1);
    EXPECT_TRUE(shows("reward-0"));
    EXPECT_EQ(options()->getDanceCard(0), 0);
    EXPECT_EQ(sounds("sound/getDanceCard.mp3"), 0);
}

TEST_F(UpgradeTest, ClaimingThemeSeventeenSetsTheReviewTrigger) {
    open(tutorialsDone, [](UserOptions* o) { ownTheme(o, 17); });
    // the list was scrolled to the waiting reward
    ASSERT_TRUE(shows("reward-17"));
    EXPECT_TRUE(shows("row-hint-17"));
    press("reward-17");
    EXPECT_EQ(options()->getDanceCard(22), 1);
    EXPECT_TRUE(options()->getPossitiveEnd());
}

TEST_F(UpgradeTest, FinishingTheCollectionTutorialGrantsSlot61Once) {
    open([] {
        setKey("tutorialMenu", -1);
        setKey("tutorialReward0", 1);
    });
    ASSERT_TRUE(isOpen("tutorial"));
    press("tutorial-next");
    EXPECT_EQ(key("tutorialUpgrade"), 1);
    EXPECT_EQ(label("tutorial"), ResourceMap::getInstance()->getStr("eLocalizeTutorialIUpgrade1"));
    press("tutorial-next");
    EXPECT_EQ(key("tutorialUpgrade"), -1);
    EXPECT_EQ(key("tutorialReward1"), 1);
    EXPECT_EQ(options()->getTikoCard(61), 1);
    EXPECT_STREQ(options()->getRewardName(), tutorialRewardCaption(2).c_str());
    EXPECT_EQ(label("owned"), "2");
    EXPECT_FALSE(isOpen("tutorial"));
    // the reward popup takes the back key itself and closes
    backKey(2);
    EXPECT_EQ(top(), "");
    EXPECT_TRUE(face()->namedNode("gacha") != nullptr);
}

TEST_F(UpgradeTest, TheLastOfTheFourTutorialRewardsScrollsToTheFirstClaimableTheme) {
    open(
        [] {
            setKey("tutorialMenu", -1);
            for (const char* k : {"tutorialReward0", "tutorialReward2", "tutorialReward3"}) setKey(k, 1);
        },
        [](UserOptions* o) { ownTheme(o, 9); });
    press("tutorial-next");
    press("tutorial-next");
    EXPECT_STREQ(options()->getRewardName(), tutorialRewardCaption(4).c_str());
    EXPECT_TRUE(shows("row-hint-9"));
    EXPECT_TRUE(shows("reward-9"));
    // the reward popup's close runs the tutorial-reward theme's message
    backKey(2);
    EXPECT_EQ(top(), "message");
    std::string text = ResourceMap::getInstance()->getStr("eLocalizeMsgCollectAll");
    text.replace(text.find("%s"), 2, ResourceMap::getInstance()->getStr("eLocalizeTikoTheme15"));
    EXPECT_EQ(label("message"), text);
}

TEST_F(UpgradeTest, SkippingTheCollectionTutorialGrantsNothingAndPlaysNoClick) {
    open([] { setKey("tutorialMenu", -1); });
    const int clicks = sounds("sound/click.mp3");
    press("tutorial-skip");
    EXPECT_EQ(key("tutorialUpgrade"), -1);
    EXPECT_EQ(key("tutorialReward1"), 0);
    EXPECT_EQ(options()->getTikoCard(61), 0);
    EXPECT_EQ(sounds("sound/click.mp3"), clicks);
    EXPECT_EQ(top(), "");
}

// The back key closes the top popup, the tutorial counting it as Next; with none
// open it leaves for the menu; during the fades it is dropped.
TEST_F(UpgradeTest, TheBackKeyFollowsThePopupStackInEveryState) {
    open([] { setKey("tutorialMenu", -1); });
    backKey();
    EXPECT_EQ(key("tutorialUpgrade"), 1);
    backKey();
    EXPECT_EQ(key("tutorialUpgrade"), -1);
    backKey(2);  // the reward popup
    EXPECT_EQ(top(), "");

    options()->setCoin(500);
    press("gacha");
    ASSERT_EQ(top(), "tutorial");  // the gacha's tutorial
    backKey();
    backKey();
    backKey();
    EXPECT_EQ(key("tutorialUpgradeGetCard"), -1);
    backKey(2);  // its reward popup
    EXPECT_EQ(top(), "gacha");
    press("gacha-1000");
    EXPECT_EQ(top(), "message");
    backKey();
    EXPECT_EQ(top(), "gacha");
    backKey();
    EXPECT_EQ(top(), "");

    // leaving: a press during the fade out is dropped, the menu arrives once
    backKey();
    EXPECT_TRUE(driver().isInTransition());
    backKey();
    backKey();
    EXPECT_TRUE(driver().stepUntil([&] { return !driver().isInTransition(); }, 100));
    EXPECT_EQ(face(), nullptr);  // the menu, not the collection
    EXPECT_FALSE(options()->getShowExit());
}

TEST_F(UpgradeTest, ABackKeyDuringTheFadeInIsDropped) {
    newSession();
    tutorialsDone();
    session->start();
    session->reachMenu();
    showScreen(ScreenId::Upgrade, 0.6f);
    for (int frame = 0; frame < 36; ++frame) {
        driver().backKey();
        driver().step(1);
    }
    ASSERT_TRUE(driver().stepUntil([&] { return face() && !driver().isInTransition(); }, 100));
    driver().step(1);
    EXPECT_NE(face(), nullptr) << "a press held over from the fade left the collection";
    EXPECT_FALSE(options()->getShowExit());
}

TEST_F(UpgradeTest, QuickDoublePressesDoNothingTwice) {
    open(tutorialsDone, [](UserOptions* o) {
        ownTheme(o, 0);
        o->setCoin(1500);
    });
    // claim: the second press finds no button
    const Vec2 reward = at("reward-0");
    driver().tap(reward);
    driver().tap(reward);
    driver().step(1);
    EXPECT_EQ(options()->getDanceCard(0), 1);
    EXPECT_EQ(sounds("sound/getDanceCard.mp3"), 1);
    driver().step(150);

    // gacha: opened once
    const Vec2 gacha = at("gacha");
    driver().tap(gacha);
    driver().tap(gacha);
    driver().step(1);
    EXPECT_EQ(face()->openPopups(), std::vector<std::string>{"gacha"});
    // one spin paid for though the button was pressed twice
    const Vec2 spin = at("gacha-1000");
    driver().tap(spin);
    driver().tap(spin);
    driver().step(1);
    EXPECT_DOUBLE_EQ(options()->GetCoin(), 500);
    EXPECT_EQ(sounds("sound/tikocard_spin.mp3"), 1);
    ASSERT_TRUE(untilResult());
    const Vec2 get = at("result-get");
    driver().tap(get);
    driver().tap(get);
    driver().step(1);
    EXPECT_EQ(top(), "gacha");
    const Vec2 close = at("gacha-close");
    driver().tap(close);
    driver().tap(close);
    driver().step(1);
    EXPECT_EQ(top(), "");

    // leaving: one fade, one menu
    const Vec2 leave = at("close");
    driver().tap(leave);
    driver().tap(leave);
    driver().step(1);
    EXPECT_TRUE(driver().stepUntil([&] { return !driver().isInTransition(); }, 100));
    EXPECT_EQ(face(), nullptr);
}

TEST_F(UpgradeTest, ItOpensFromTheMenusCharacterBookButton) {
    newSession();
    tutorialsDone();
    session->start();
    session->reachMenu();
    const ScreenFace* menu = driver().runningLayer<SceneMenu>();
    ASSERT_NE(menu, nullptr);
    const Node* book = menu->namedNode("character-book");
    ASSERT_NE(book, nullptr);
    session->tapButton(book);
    session->tapButton(book);  // a second press during the fade changes nothing
    EXPECT_TRUE(driver().stepUntil([&] { return face() && !driver().isInTransition(); }, 100));
    EXPECT_FALSE(driver().logContains("character collection is not built yet"));
    int clicks = 0;
    for (const AudioEvent& e : driver().audioEvents())
        clicks += e.kind == AudioEvent::PlayEffect && e.path == "sound/click.mp3" ? 1 : 0;
    EXPECT_EQ(clicks, 1);
}

TEST_F(UpgradeTest, AHostAnswerArrivingHereChangesNothing) {
    open();
    // a rewarded video's late answer belongs to the game; the collection leaves it
    driver().videoResult(1);
    driver().videoResult(1);
    driver().step(2);
    EXPECT_EQ(top(), "");
    EXPECT_EQ(host.count("unlockAchievement"), 0);
    EXPECT_NE(face(), nullptr);
}

// Buttons and the hero where the design puts them, the margins added, on a 16:9
// and a taller device.
TEST_F(UpgradeTest, ButtonsSitWhereTheDesignPutsThemOnEveryDevice) {
    struct Device {
        float width, height;
    };
    struct Place {
        const char* name;
        float x, y;
    };
    const Place places[] = {{"close", 659, 1117}, {"gacha", 419, 585}, {"list-type", 84, 471}};
    const Place gachaPlaces[] = {{"gacha-1000", 254, 168}, {"gacha-10000", 466, 168}, {"gacha-close", 657, 1117}};
    for (Device d : {Device{1080, 1920}, Device{1080, 2400}, Device{1536, 2048}}) {
        SCOPED_TRACE(std::to_string(int(d.width)) + "x" + std::to_string(int(d.height)));
        forgetPlayer();
        open(tutorialsDone, [](UserOptions* o) { o->setCoin(1000); }, d.width, d.height);
        for (const Place& p : places) EXPECT_EQ(at(p.name), designPos(p.x, p.y)) << p.name;
        const Node* hero = face()->namedNode("hero");
        ASSERT_NE(hero, nullptr);
        EXPECT_EQ(hero->getPosition(), designPos(360, 700));
        EXPECT_EQ(hero->getAnchorPoint(), Vec2(0.5f, 0));
        press("gacha");
        for (const Place& p : gachaPlaces) EXPECT_EQ(at(p.name), designPos(p.x, p.y)) << p.name;
    }
}

// The backdrop loops only while reduced effects are off.
TEST_F(UpgradeTest, TheBackdropLoopsOnlyWithoutReducedEffects) {
    for (int mode : {0, 1}) {
        SCOPED_TRACE(mode);
        forgetPlayer();
        open([mode] {
            tutorialsDone();
            setKey("mode", mode);
        });
        for (int e : {1, 2, 3, 5}) {
            const Node* effect = face()->namedNode("backdrop-" + std::to_string(e));
            ASSERT_NE(effect, nullptr);
            EXPECT_EQ(effect->getNumberOfRunningActions(), mode == 0 ? 1u : 0u) << e;
        }
        EXPECT_EQ(face()->namedNode("backdrop-4")->getNumberOfRunningActions(), 0u);  // a still picture
    }
}

}  // namespace
