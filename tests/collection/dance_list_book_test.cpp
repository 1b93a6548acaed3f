// The book itself: cards by level, shades and secrets, the card bar, page dots,
// flicks and taps, the previews and the reduced-effects mode.
#include <cmath>
#include <string>

#include "services/AppManager.h"
#include "collection/DanceCardArt.h"
#include "engine/Node.h"
#include "tests/collection/DanceListSession.h"

using namespace engine;

namespace {
// One driver step in seconds; the glide sums below rest on it, as with 3 steps making 0.05 s.
constexpr float kDt = 1.0f / 60;

// Converting through the node's parents takes in the book's scroll and the margins, so the point
// is where the node is now, not where it was laid out.
Vec2 worldCentre(const Node* node) {
    const Size size = node->getContentSize();
    return node->convertToWorldSpace(Vec2(size.width / 2, size.height / 2));
}
}  // namespace

// Three levels make a tier and the place within it is the step: level 6 is tier (6 - 1) / 3 + 1 =
// 2, step (6 - 1) % 3 + 1 = 3, hence L2_3. File numbers are the id plus one. The cases also pin
// levels off the scale: 0 draws L1_1 on an ordinary card and the secret picture on a secret one,
// while 13 stays at L4_3.
TEST(DanceCardArtTest, PicturesFollowTheLevelsTierAndStep) {
    namespace art = dance_card_art;
    struct Case {
        int id, level;
        const char* picture;
    };
    const Case cases[] = {
        {0, 1, "SceneDanceCard/SHUFFLE/L1/1_L1_1.png"},  {0, 0, "SceneDanceCard/SHUFFLE/L1/1_L1_1.png"},
        {1, 2, "SceneDanceCard/SHUFFLE/L1/2_L1_2.png"},  {2, 3, "SceneDanceCard/SHUFFLE/L1/3_L1_3.png"},
        {4, 4, "SceneDanceCard/SHUFFLE/L2/5_L2_1.png"},  {5, 6, "SceneDanceCard/SHUFFLE/L2/6_L2_3.png"},
        {8, 7, "SceneDanceCard/KROCA/L3/9_L3_1.png"},    {16, 9, "SceneDanceCard/KROCA/L3/17_L3_3.png"},
        {17, 10, "SceneDanceCard/WAACKING/L4/18_L4_1.png"}, {20, 12, "SceneDanceCard/ETC/L4/21_L4_3.png"},
        {23, 11, "SceneDanceCard/MELLOWBUN/L4/24_L4_2.png"}, {23, 13, "SceneDanceCard/MELLOWBUN/L4/24_L4_3.png"},
        {3, 0, "SceneDanceCard/SECRET_CARD/4_SC.png"},   {19, -2, "SceneDanceCard/SECRET_CARD/20_SC.png"},
        {7, 1, "SceneDanceCard/SHUFFLE/L1/8_L1_1.png"},  {11, 10, "SceneDanceCard/KROCA/L4/12_L4_1.png"},
        {6, -1, "SceneDanceCard/SHUFFLE/L4/7_L4_3.png"},
    };
    for (const Case& c : cases) EXPECT_EQ(art::cardPicture(c.id, c.level), c.picture) << c.id << " at " << c.level;

    // Columns are 166 apart, rows 222 and pages 720. Card 23 is the eighth on page two, column 3
    // of row 1: 720 + 113 + 3 * 166 = 1331 and 840 - 222 = 618.
    EXPECT_EQ(art::cardCentre(0), Vec2(113, 840));
    EXPECT_EQ(art::cardCentre(15), Vec2(611, 174));
    EXPECT_EQ(art::cardCentre(16), Vec2(833, 840));
    EXPECT_EQ(art::cardCentre(23), Vec2(1331, 618));

    // Gold art starts between levels 9 and 10 and stays for any level above. The mark is clamped
    // to 1 through 12.
    EXPECT_EQ(art::cardImagePicture(6, 9), "SceneDanceCardDetail/CardImg/SHUFFLE/7.png");
    EXPECT_EQ(art::cardImagePicture(6, 10), "SceneDanceCardDetail/CardImg/SHUFFLE/Gold/7.png");
    EXPECT_EQ(art::cardImagePicture(6, 40), "SceneDanceCardDetail/CardImg/SHUFFLE/Gold/7.png");
    EXPECT_EQ(art::levelBackPicture(23, 0), "SceneDanceCardDetail/LVBack/MELLOWBUN_L1.png");
    EXPECT_EQ(art::levelMarkPicture(13), "SceneDanceCardDetail/LVMark/12.png");
    EXPECT_EQ(art::levelMarkPicture(-3), "SceneDanceCardDetail/LVMark/1.png");

    // The flick: faster the shorter it took, nothing for a slow or short one.
    EXPECT_FLOAT_EQ(art::flickSpeed(0.05f, 40), -3300);
    // The sign is opposite to the distance. The top speed of 4300 belongs to a flick of no
    // duration, and 0.05 s takes 1000 off it. 11 points are enough where 10.9 are not.
    EXPECT_FLOAT_EQ(art::flickSpeed(0.0f, -11), 4300);
    EXPECT_EQ(art::flickSpeed(0.2f, 300), 0);
    EXPECT_EQ(art::flickSpeed(0.05f, 10.9f), 0);
    // Slowing works towards zero by 500 a second: -3300 becomes -3050 after half a second. A glide
    // with less than that left stops at 0 instead of turning round.
    EXPECT_FLOAT_EQ(art::slowedGlide(-3300, 0.5f), -3050);
    EXPECT_EQ(art::slowedGlide(100, 1.0f), 0);
    EXPECT_EQ(art::slowedGlide(-100, 1.0f), 0);

    // The dot turns at half a page.
    EXPECT_TRUE(art::isCurrentPage(0, -359.9f));
    // Exactly -360 belongs to the second page alone, so the two dots are never both lit there.
    EXPECT_TRUE(art::isCurrentPage(1, -360));
    EXPECT_FALSE(art::isCurrentPage(0, -360));
    EXPECT_TRUE(art::isCurrentPage(1, -720));
}

TEST_F(DanceListTest, CardsSitInFourRowsOfFourPerPageWithTheArtOfTheirLevel) {
    ScreenFace* b = openBook({{0, 1}, {1, 2}, {4, 5}, {6, 10}, {8, 12}, {13, 11}, {17, 6}, {23, 10}}, 500);
    ASSERT_NE(b, nullptr);
    AppManager* m = AppManager::getInstance();
    for (int id = 0; id < 24; ++id) {
        SCOPED_TRACE(id);
        const Node* card = b->namedNode("card-" + std::to_string(id));
        ASSERT_NE(card, nullptr);
        const Vec2 centre = dance_card_art::cardCentre(id);
        const Vec2 at = worldCentre(card);
        // cardCentre gives design coordinates; the margins move them to where the canvas puts the
        // design.
        EXPECT_NEAR(at.x, centre.x + m->marginLeft, 0.01);
        EXPECT_NEAR(at.y, centre.y + m->marginBottom, 0.01);
        const int level = player()->getDanceCard(id);
        EXPECT_EQ(pictureOf(card), dance_card_art::cardPicture(id, level));
        // A shade exists exactly when the level is 0 or less, so a null lookup is the expected
        // answer for the eight cards held.
        EXPECT_EQ(b->namedNode("card-shade-" + std::to_string(id)) != nullptr, level <= 0);
    }
    // Spelled out rather than taken from cardPicture, so these two would fail even if that
    // function and the screen were wrong together.
    EXPECT_EQ(pictureOf(b->namedNode("card-6")), "SceneDanceCard/SHUFFLE/L4/7_L4_1.png");
    EXPECT_EQ(pictureOf(b->namedNode("card-8")), "SceneDanceCard/KROCA/L4/9_L4_3.png");
    EXPECT_EQ(b->labelText("have-count"), "8");
    EXPECT_EQ(b->labelText("have-total"), "/ 24");
    EXPECT_EQ(b->labelText("coins"), "500");
    // Page 1 lit, page 2 plain; the dots sit side by side at the bottom.
    ASSERT_NE(b->namedNode("page-0-on"), nullptr);
    // A lit dot and a plain one go by different names, so each page is checked for the name it has
    // and the name it must lack.
    ASSERT_NE(b->namedNode("page-1"), nullptr);
    EXPECT_EQ(b->namedNode("page-0"), nullptr);
    EXPECT_EQ(b->namedNode("page-1-on"), nullptr);
    // The two dots lie evenly about 360, the middle of a 720-wide page.
    EXPECT_NEAR(b->namedNode("page-0-on")->getPositionX(), 343.5f + m->marginLeft, 0.01);
    EXPECT_NEAR(b->namedNode("page-1")->getPositionX(), 376.5f + m->marginLeft, 0.01);
}

TEST_F(DanceListTest, APlayerOwningNoCardSeesTwentyFourShadesTheSecretsAndZeroAndTapsOpenNothing) {
    ScreenFace* b = openBook({});
    ASSERT_NE(b, nullptr);
    int shades = 0;
    for (int id = 0; id < 24; ++id) shades += b->namedNode("card-shade-" + std::to_string(id)) != nullptr;
    EXPECT_EQ(shades, 24);
    // These are the secret cards, which show their own picture while not held; card 3 uses 4_SC.
    for (int id : {3, 7, 11, 15, 19})
        EXPECT_EQ(pictureOf(b->namedNode("card-" + std::to_string(id))),
                  "SceneDanceCard/SECRET_CARD/" + std::to_string(id + 1) + "_SC.png");
    EXPECT_EQ(b->labelText("have-count"), "0");
    EXPECT_EQ(b->labelText("have-total"), "/ 24");
    // Cards from 16 on lie on the second page and can't be tapped before a flick, so the first
    // page stands for the book.
    for (int id = 0; id < 16; ++id) {
        ASSERT_TRUE(tap("card-" + std::to_string(id)));
        EXPECT_TRUE(b->openPopups().empty()) << id;
    }
}

TEST_F(DanceListTest, TheCardBarNamesItsCountOnlyWhereTheWordsFit) {
    struct Case {
        int language;
        bool named;
    };
    const Case cases[] = {{0, true}, {2, true}, {17, true}, {1, false}, {5, false}, {7, false}, {16, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.language);
        BookLaunch how;
        // The launch runs this before the driver starts, so the language is in place when the app
        // comes up. Each case launches afresh.
        how.before = [&] { setKey("lan", c.language); };
        ScreenFace* b = openBook({{0, 1}}, 0, how);
        ASSERT_NE(b, nullptr);
        EXPECT_EQ(!b->labelText("have").empty(), c.named);
        // The number is shown in every case; only the word beside it depends on the language.
        EXPECT_EQ(b->labelText("have-count"), "1");
    }
}

TEST_F(DanceListTest, AForty_PointFlickOfAFiftiethSecondGlidesAt3300SlowingBy500AndTurnsTheDotPast360) {
    ScreenFace* b = openBook({{0, 1}});
    ASSERT_NE(b, nullptr);
    driver().touchDown(Vec2(440, 600));
    driver().step(3);  // 0.05 s
    driver().touchUp(Vec2(400, 600));
    // Read after the release and before any step, so the first difference is one whole frame of
    // glide.
    float before = bookOffset();
    float speed = 3300;
    bool turned = false;
    for (int frame = 0; frame < 20; ++frame) {
        driver().step(1);
        // The slowing comes off before the move: the first frame runs at 3300 - 8.33 and covers
        // about 54.9 points.
        speed -= 500 * kDt;
        const float now = bookOffset();
        // The book stops at its end, so the frame that gets there covers less than the speed
        // predicts and is left out. By these sums that is the 14th frame, with the dot turning on
        // the 7th.
        if (now <= -720) break;
        EXPECT_NEAR(before - now, speed * kDt, 0.05) << frame;
        const bool secondPage = b->namedNode("page-1-on") != nullptr;
        EXPECT_EQ(secondPage, now <= -360) << now;
        EXPECT_EQ(b->namedNode("page-0-on") == nullptr, secondPage);
        turned = turned || secondPage;
        before = now;
    }
    // The checks in the loop would also agree if the book never got past -360; this makes sure
    // that it did.
    EXPECT_TRUE(turned);
    driver().step(120);
    EXPECT_FLOAT_EQ(bookOffset(), -720);  // the end of the book holds it
    ASSERT_NE(b->namedNode("page-1-on"), nullptr);

    // A flick the other way comes back; a slow drag starts no glide of the book's own.
    driver().touchDown(Vec2(300, 600));
    driver().step(2);
    // 60 points to the right in two frames, so the glide runs back and stops at 0.
    driver().touchUp(Vec2(360, 600));
    driver().step(120);
    EXPECT_FLOAT_EQ(bookOffset(), 0);
    EXPECT_NE(b->namedNode("page-0-on"), nullptr);
    driver().touchDown(Vec2(400, 600));
    // Half a second is too slow for a flick. The drag goes left from the first page, where a glide
    // would have room to show.
    driver().step(30);
    driver().touchUp(Vec2(370, 600));
    driver().step(10);
    EXPECT_FLOAT_EQ(bookOffset(), 0);
}

TEST_F(DanceListTest, AShortTapStillOpensACardWhenItWasQuickEnoughToFlick) {
    ScreenFace* b = openBook({{5, 3}, {21, 4}});
    ASSERT_NE(b, nullptr);
    const Vec2 card = worldCentre(b->namedNode("card-5"));
    // Down and up lie 20 points either side of the centre, so both ends land on the same card.
    driver().touchDown(card + Vec2(20, 0));
    driver().step(1);
    driver().touchUp(card - Vec2(20, 0));  // 40 points in a sixtieth: a flick, and a tap
    driver().step(1);
    ASSERT_TRUE(b->isOpen("detail"));
    // The name starts with the id plus one, so card 5 reads No.6; rfind from 0 tests the start of
    // the text alone.
    EXPECT_EQ(b->labelText("detail-name").rfind("No.6 ", 0), 0u) << b->labelText("detail-name");
    // The popup holds the book still.
    const float offset = bookOffset();
    driver().step(30);
    EXPECT_FLOAT_EQ(bookOffset(), offset);

    // On the second page the hit test follows the scrolled cards.
    ASSERT_TRUE(tap("detail-close"));
    // The detail must be closed first, since an open popup keeps the book from scrolling.
    toSecondPage();
    ASSERT_FLOAT_EQ(bookOffset(), -720);
    // Card 21 has the place on page two that card 5 has on page one. The player holds both, so a
    // hit test that ignored the scroll would open No.6 here instead of No.22.
    ASSERT_TRUE(tap("card-21"));
    ASSERT_TRUE(b->isOpen("detail"));
    EXPECT_EQ(b->labelText("detail-name").rfind("No.22 ", 0), 0u);
}

TEST_F(DanceListTest, TapsFindTheirCardOnEveryDeviceShape) {
    // One canvas is wider than the 9:16 of the default launch and the other taller, so the margins
    // differ from the usual ones.
    for (auto [w, h] : {std::pair<float, float>{1536, 2048}, {1080, 2400}}) {
        SCOPED_TRACE(w);
        BookLaunch how;
        how.width = w;
        how.height = h;
        ScreenFace* b = openBook({{10, 2}}, 0, how);
        ASSERT_NE(b, nullptr);
        ASSERT_TRUE(tap("card-10"));
        EXPECT_TRUE(b->isOpen("detail"));
    }
}

TEST_F(DanceListTest, PreviewsLoopAtTheirFrameTimesAndHoldStillUnderAPopup) {
    ScreenFace* b = openBook({{0, 1}});
    ASSERT_NE(b, nullptr);
    // The name follows the frame on show, so a change of frame is seen as a different node under
    // the same name.
    const Node* first = b->namedNode("preview-book");
    ASSERT_NE(first, nullptr);
    ASSERT_NE(b->namedNode("preview-cat"), nullptr);
    // 22 frames, 1.84 s a round: frames change, and a round later the first is back.
    int changes = 0;
    const Node* shown = first;
    // Four seconds are about 2.17 rounds of 1.84 s, or some 48 changes, inside the 42 to 66
    // allowed below.
    for (int frame = 0; frame < 60 * 4; ++frame) {
        driver().step(1);
        if (b->namedNode("preview-book") != shown) ++changes;
        shown = b->namedNode("preview-book");
    }
    for (const char* looping : {"light", "title", "light-bar"})
        EXPECT_EQ(b->namedNode(looping)->getNumberOfRunningActions(), 1) << looping;
    EXPECT_GE(changes, 2 * 22 - 2);
    EXPECT_LE(changes, 3 * 22);

    ASSERT_TRUE(tap("card-0"));
    // Taken once the popup is open. The 60 frames that follow would be over half a round if the
    // preview still ran.
    const Node* held = b->namedNode("preview-book");
    driver().step(60);
    EXPECT_EQ(b->namedNode("preview-book"), held);
}

TEST_F(DanceListTest, ReducedEffectsKeepTheBookStillWithNoPreviewsButCardsAndPopupsWork) {
    BookLaunch how;
    // The mode key is written before the app starts, so the book is built without previews from
    // the outset.
    how.before = [] { setKey("mode", 1); };
    ScreenFace* b = openUpgrade(2, {{2, 3}}, 2000, how);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->namedNode("preview-book"), nullptr);
    EXPECT_EQ(b->namedNode("preview-cat"), nullptr);
    ASSERT_TRUE(tap("upgrade-do"));
    driver().step(200);
    // The upgrade from level 3 costs 700 of the 2000 coins, so reduced effects leave the purchase
    // itself unchanged.
    EXPECT_EQ(player()->GetCoin(), 1300);
    // The popups are closed in the reverse of the order they opened, the upgrade before the detail
    // beneath it.
    ASSERT_TRUE(tap("upgrade-close"));
    ASSERT_TRUE(tap("detail-close"));
    EXPECT_TRUE(b->openPopups().empty());
    // The same three nodes that each run one action in the test above run none here, even after
    // the popups have closed.
    for (const char* still : {"light", "title", "light-bar"})
        EXPECT_EQ(b->namedNode(still)->getNumberOfRunningActions(), 0) << still;
}
