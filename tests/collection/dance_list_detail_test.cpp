// A card's detail popup: its art at every tier, its texts per language, share,
// and what it does with a card it should not show.
#include <filesystem>
#include <string>

#include "collection/SceneDanceList.h"
#include "data/ResourceMap.h"
#include "engine/LabelTTF.h"
#include "tests/collection/DanceListSession.h"

using namespace engine;

TEST_F(DanceListTest, TheDetailShowsTheCardInTheArtOfItsTierAndGoldFromLevelTen) {
    struct Case {
        int card, level;
        const char *back, *image, *mark, *title;
    };
    const Case cases[] = {
        {1, 2, "SHUFFLE_L1", "SHUFFLE/2.png", "2", "T STEP"},
        {4, 5, "SHUFFLE_L2", "SHUFFLE/5.png", "5", "SLIDE"},
        {12, 9, "KROCA_L3", "KROCA/13.png", "9", "X STEP"},
        {6, 10, "SHUFFLE_L4", "SHUFFLE/Gold/7.png", "10", "TURN"},
        {8, 12, "KROCA_L4", "KROCA/Gold/9.png", "12", "G STEP"},
        {23, 11, "MELLOWBUN_L4", "MELLOWBUN/Gold/24.png", "11", "TAMBOURINE\nDANCE"},
        {18, 40, "WAACKING_L4", "WAACKING/Gold/19.png", "12", "TWIRL"},  // a level past the top shows the top
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.card);
        ScreenFace* b = openDetail(c.card, {{c.card, c.level}});
        ASSERT_NE(b, nullptr);
        EXPECT_EQ(pictureOf(b->namedNode("detail-lv-back")), std::string("SceneDanceCardDetail/LVBack/") + c.back + ".png");
        EXPECT_EQ(pictureOf(b->namedNode("detail-card-image")), std::string("SceneDanceCardDetail/CardImg/") + c.image);
        EXPECT_EQ(pictureOf(b->namedNode("detail-lv-mark")), std::string("SceneDanceCardDetail/LVMark/") + c.mark + ".png");
        EXPECT_EQ(b->labelText("detail-title"), c.title);
        // The art stacks on the card frame: image 3 below its back, mark 192 below, title 200 above.
        const Node* back = b->namedNode("detail-lv-back");
        EXPECT_FLOAT_EQ(b->namedNode("detail-card-image")->getPositionY(), back->getPositionY() - 3);
        EXPECT_FLOAT_EQ(b->namedNode("detail-lv-mark")->getPositionY(), back->getPositionY() - 192);
        const std::string name = ResourceMap::getInstance()->getStr(("eLocalizeDanceCardName" + std::to_string(c.card)).c_str());
        EXPECT_EQ(b->labelText("detail-name"), "No." + std::to_string(c.card + 1) + " " + name);
        EXPECT_EQ(b->labelText("detail-desc"),
                  ResourceMap::getInstance()->getStr(("eLocalizeDanceCardDesc" + std::to_string(c.card)).c_str()));
        ASSERT_TRUE(tap("detail-close"));
        EXPECT_TRUE(b->openPopups().empty());
    }
}

TEST_F(DanceListTest, TheCardNameIsSizedForItsLanguage) {
    struct Case {
        int language, card;
        float size;
    };
    const Case cases[] = {{0, 11, 37}, {0, 2, 37}, {2, 11, 30}, {2, 2, 37}, {6, 11, 30},
                          {1, 11, 35}, {1, 2, 35}, {5, 11, 35}, {16, 11, 30}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.language) + " card " + std::to_string(c.card));
        BookLaunch how;
        how.before = [&] { setKey("lan", c.language); };
        ScreenFace* b = openDetail(c.card, {{c.card, 1}}, 0, how);
        ASSERT_NE(b, nullptr);
        const auto* name = dynamic_cast<const LabelTTF*>(b->namedNode("detail-name-label"));
        ASSERT_NE(name, nullptr);
        EXPECT_EQ(name->getFontSize(), c.size);
        EXPECT_EQ(dynamic_cast<const LabelTTF*>(b->namedNode("detail-desc-label"))->getFontSize(), 27);
    }
}

TEST_F(DanceListTest, ShareWritesTheBookWithItsPopupAndAsksTheHostOncePerPress) {
    ScreenFace* b = openDetail(2, {{2, 3}});
    ASSERT_NE(b, nullptr);
    const std::string picture = sandbox.dir() + "/imageNameToSave.png";
    ASSERT_TRUE(tap("detail-share"));
    EXPECT_TRUE(std::filesystem::exists(picture));
    EXPECT_EQ(host.count("shareGame"), 1);
    EXPECT_EQ(played("sound/click.mp3"), 1);  // the card's tap plays none; share does
    // A second press while the first is on its way sends nothing more; later it does.
    driver().step(5);
    ASSERT_TRUE(tap("detail-share"));
    EXPECT_EQ(host.count("shareGame"), 1);
    driver().step(60);
    ASSERT_TRUE(tap("detail-share"));
    EXPECT_EQ(host.count("shareGame"), 2);
    EXPECT_TRUE(b->isOpen("detail"));
}

TEST_F(DanceListTest, AShareThatCannotBeWrittenSendsNothingAndTheBookPlaysOn) {
    ScreenFace* b = openDetail(0, {{0, 1}}, 900);
    ASSERT_NE(b, nullptr);
    // A directory where the picture should go: no file can be written there, root or not.
    std::filesystem::create_directory(sandbox.dir() + "/imageNameToSave.png");
    ASSERT_TRUE(tap("detail-share"));
    EXPECT_EQ(host.count("shareGame"), 0);
    EXPECT_TRUE(driver().logContains("share: nothing shared"));
    EXPECT_TRUE(b->isOpen("detail"));
    // The upgrade after it is spent and saved as ever.
    ASSERT_TRUE(tap("detail-upgrade"));
    settle();
    ASSERT_TRUE(tap("upgrade-do"));
    EXPECT_EQ(player()->GetCoin(), 400);
    player()->setCoin(5);
    player()->loadData();
    EXPECT_EQ(player()->GetCoin(), 400);
    EXPECT_EQ(player()->getDanceCard(0), 2);
}

TEST_F(DanceListTest, ADetailAskedForTwiceOrForACardOutsideTheBookOpensOnceOrNotAtAll) {
    ScreenFace* b = openBook({{3, 2}, {9, 1}});
    ASSERT_NE(b, nullptr);
    auto* screen = layer<SceneDanceList>();
    ASSERT_NE(screen, nullptr);
    for (int card : {-1, 24, 1000}) {
        screen->showCardDetail(card);
        EXPECT_TRUE(b->openPopups().empty()) << card;
    }
    EXPECT_TRUE(driver().logContains("SceneDanceList: no dance card 24 to show"));
    screen->showCardDetail(3);
    screen->showCardDetail(9);
    screen->showPopupDetail(true);
    EXPECT_EQ(b->openPopups(), std::vector<std::string>{"detail"});
    EXPECT_EQ(b->labelText("detail-title"), "CRAB");
    screen->showPopupDetail(false);
    screen->showPopupDetail(false);
    EXPECT_TRUE(b->openPopups().empty());
    // The book still answers its cards.
    ASSERT_TRUE(tap("card-9"));
    EXPECT_EQ(b->labelText("detail-title"), "BUMP");
}

TEST_F(DanceListTest, SavedLevelsOutsideTheRangeComeBackClampedAndShowAsTheirNeighbours) {
    // Written as a tampered file would hold them, then read back by a new launch.
    launch();
    player()->setDanceCard(4, 40);
    player()->setDanceCard(5, -3);
    player()->setDanceCard(7, 13);
    ASSERT_TRUE(player()->saveData());
    ScreenFace* b = openBook({});
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(player()->getDanceCard(4), 12);
    EXPECT_EQ(player()->getDanceCard(5), 0);
    EXPECT_EQ(player()->getDanceCard(7), 12);
    EXPECT_EQ(pictureOf(b->namedNode("card-4")), "SceneDanceCard/SHUFFLE/L4/5_L4_3.png");
    EXPECT_NE(b->namedNode("card-shade-5"), nullptr);
    EXPECT_EQ(b->namedNode("card-shade-7"), nullptr);
    EXPECT_EQ(b->labelText("have-count"), "2");

    // Levels out of range in memory: the book draws them by their neighbours' rules.
    player()->setDanceCard(10, 99);
    player()->setDanceCard(11, -8);
    auto* screen = layer<SceneDanceList>();
    screen->refreshDanceCard();
    EXPECT_EQ(pictureOf(b->namedNode("card-10")), "SceneDanceCard/KROCA/L4/11_L4_3.png");
    EXPECT_EQ(pictureOf(b->namedNode("card-11")), "SceneDanceCard/SECRET_CARD/12_SC.png");
    ASSERT_TRUE(tap("card-10"));
    EXPECT_EQ(pictureOf(b->namedNode("detail-lv-mark")), "SceneDanceCardDetail/LVMark/12.png");
    settle();
    ASSERT_TRUE(tap("detail-upgrade"));
    settle();
    EXPECT_EQ(b->labelText("price"), "MAX");
    EXPECT_EQ(b->namedNode("upgrade-do"), nullptr);
}
