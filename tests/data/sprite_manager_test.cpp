/*
 * Tests SpriteManager, which turns the catalogue's tables into counts, durations and hidden
 * sprites added to a parent node, with each dance card's level in UserOptions choosing the normal
 * or gold look. The first fixture writes tiny sheets and pictures into an asset root of its own,
 * so that names and paths can be checked without the artwork; the second walks through the
 * generated asset tree. Both save and restore the card levels and empty the shared frame and
 * texture caches around each test. A sheet has to be loaded before its frames are asked for.
 */
#include "data/SpriteManager.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "data/SpriteCatalogue.h"
#include "data/UserOptions.h"
#include "engine/AutoreleasePool.h"
#include "engine/FileUtils.h"
#include "engine/Image.h"
#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/Ref.h"
#include "engine/Sprite.h"
#include "engine/SpriteFrame.h"
#include "engine/SpriteFrameCache.h"
#include "engine/Texture2D.h"
#include "engine/TextureCache.h"
#include "tests/support/TestSandbox.h"

namespace fs = std::filesystem;

namespace {

// Returns the SpriteManager, not the SpriteCatalogue; the latter's static functions are called by
// class name in this file.
SpriteManager* catalogue() { return SpriteManager::getInstance(); }

// Rounds, because many durations have no exact float: 0.04f is slightly below 0.04, and cutting
// off 39.999999 would give 39 ms.
int ms(float seconds) { return static_cast<int>(std::lround(seconds * 1000.0)); }

// A frame table summed two ways: the total catches a wrong value, the weighted sum
// (each duration times its 1-based frame number) a value in the wrong place.
struct Timing {
    int count;
    int totalMs;
    // For 40, 40, 150 this is 1 x 40 + 2 x 40 + 3 x 150 = 570. In the order 150, 40, 40 the total
    // would still be 230 but the weighted sum only 350.
    int weightedMs;
};

// The callable takes an index from 0 and returns seconds, which lets motions, book, menu and
// effects share this code. Each frame is rounded before it is added, so float errors do not build
// up over a long motion.
template <typename Duration>
Timing timingOf(int count, Duration duration) {
    Timing t{count, 0, 0};
    for (int i = 0; i < count; ++i) {
        t.totalMs += ms(duration(i));
        t.weightedMs += (i + 1) * ms(duration(i));
    }
    return t;
}

void expectTiming(const Timing& actual, const Timing& expected) {
    EXPECT_EQ(actual.count, expected.count);
    EXPECT_EQ(actual.totalMs, expected.totalMs);
    EXPECT_EQ(actual.weightedMs, expected.weightedMs);
}

// Motions below 0 have no gold version and repeat their normal values under gold: raising the
// cards to level 10 must change nothing for them. Card 23 is the row where the two differ.
struct MotionRow {
    int id;
    Timing normal;
    Timing gold;
};

// Summed from the artists' tables.
const MotionRow kMotionRows[] = {
    {-5, {3, 230, 570}, {3, 230, 570}},
    {-4, {13, 1130, 7960}, {13, 1130, 7960}},
    {-3, {14, 1280, 9520}, {14, 1280, 9520}},
    {-2, {15, 1250, 9800}, {15, 1250, 9800}},
    {-1, {8, 600, 2520}, {8, 600, 2520}},
    {0, {45, 2990, 69450}, {45, 2990, 69450}},
    {1, {47, 2950, 70960}, {47, 2950, 70960}},
    {2, {31, 2250, 35490}, {31, 2250, 35490}},
    {3, {55, 2930, 79940}, {55, 2930, 79940}},
    {4, {21, 2150, 26390}, {21, 2150, 26390}},
    {5, {33, 2270, 38810}, {33, 2270, 38810}},
    {6, {36, 2460, 45190}, {36, 2460, 45190}},
    {7, {22, 1700, 19900}, {22, 1700, 19900}},
    {8, {13, 810, 5260}, {13, 810, 5260}},
    {9, {26, 1650, 23220}, {26, 1650, 23220}},
    {10, {60, 3280, 101540}, {60, 3280, 101540}},
    {11, {26, 1730, 21180}, {26, 1730, 21180}},
    {12, {27, 2010, 28210}, {27, 2010, 28210}},
    {13, {10, 820, 4630}, {10, 820, 4630}},
    {14, {44, 3200, 71600}, {44, 3200, 71600}},
    {15, {25, 1770, 21810}, {25, 1770, 21810}},
    {16, {43, 2750, 58700}, {43, 2750, 58700}},
    {17, {23, 1170, 15000}, {23, 1170, 15000}},
    {18, {62, 2960, 88200}, {62, 2960, 88200}},
    {19, {63, 3560, 92080}, {63, 3560, 92080}},
    {20, {12, 1000, 6460}, {12, 1000, 6460}},
    {21, {16, 1600, 13600}, {16, 1600, 13600}},
    {22, {12, 960, 6000}, {12, 960, 6000}},
    {23, {13, 910, 6370}, {25, 1570, 19290}},
};

// Dance card levels are the player's; each test starts from level 0 and puts them back.
class SpriteManagerTest : public ::testing::Test {
protected:
    // The levels are saved before setAllLevels() overwrites them. The caches are emptied once the
    // new asset root is in use, so that no frame or texture from an earlier root can satisfy a
    // test.
    void SetUp() override {
        for (int id = 0; id < kDanceCardCount; ++id) savedLevels[id] = UserOptions::getInstance()->getDanceCard(id);
        setAllLevels(0);
        dir = sandbox.useOwnAssetRoot();
        purge();
        layer.reset(engine::Node::create());
    }
    // Lets go of the node with its sprites, empties the caches for the next test and only then
    // writes back the saved levels.
    void TearDown() override {
        layer.reset();
        purge();
        for (int id = 0; id < kDanceCardCount; ++id) UserOptions::getInstance()->setDanceCard(id, savedLevels[id]);
    }

    // Covers the cards from id 0 upwards; the motions with negative ids have no level.
    static void setAllLevels(int level) {
        for (int id = 0; id < kDanceCardCount; ++id) UserOptions::getInstance()->setDanceCard(id, level);
    }
    static void setLevel(int id, int level) { UserOptions::getInstance()->setDanceCard(id, level); }
    // Clears the loaded frames, the textures and the record of missing assets together, so that a
    // later missingAssetCount() speaks only of what was asked for since.
    static void purge() {
        engine::SpriteFrameCache::getInstance()->removeSpriteFrames();
        engine::TextureCache::getInstance()->removeAllTextures();
        engine::resetMissingAssets();
    }

    // Returns void because ASSERT_TRUE needs that. On failure it leaves only this function, and
    // the calling test goes on.
    void writePicture(const std::string& path) {
        fs::create_directories(fs::path(dir + "/" + path).parent_path());
        // 8 x 8 is also the frame size that writeSheet() puts into its sheets.
        engine::Image picture(8, 8);
        picture.fill(0x00ff00ff);
        ASSERT_TRUE(picture.savePNG(dir + "/" + path));
    }

    // A sheet in the property-list format holding the named 8 x 8 frames.
    void writeSheet(const std::string& path, const std::vector<std::string>& frameNames) {
        // The folder is joined to "sheet.png" without a separator, so it must end in a slash. The
        // picture goes next to the sheet because textureFileName below holds a bare file name.
        std::string folder = engine::FileUtils::directoryOf(path);
        writePicture(folder + "sheet.png");
        std::ofstream out(dir + "/" + path);
        out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict><key>frames</key><dict>\n";
        // The frames all cover the same square of one picture: these tests tell frames apart by
        // name, not by what they show.
        for (const std::string& name : frameNames)
            out << "<key>" << name << "</key><dict><key>frame</key><string>{{0,0},{8,8}}</string>"
                << "<key>offset</key><string>{0,0}</string><key>rotated</key><false/>"
                << "<key>sourceSize</key><string>{8,8}</string></dict>\n";
        out << "</dict><key>metadata</key><dict><key>format</key><integer>2</integer>"
            << "<key>textureFileName</key><string>sheet.png</string></dict></dict></plist>\n";
    }

    // The sprite was made from the frame of that name and added as the catalogue promises.
    void expectPlaced(engine::Sprite* sprite, const std::string& frameName, const engine::Vec2& point, int z) {
        // The two ASSERTs come first because the lines after them use the pointers. A sprite
        // without a frame is possible when its name is not loaded, so the frame is checked apart
        // from the sprite and the message lists the missing names.
        ASSERT_NE(sprite, nullptr);
        ASSERT_NE(sprite->getSpriteFrame(), nullptr) << "missing: " << engine::missingAssetNames();
        EXPECT_EQ(sprite->getSpriteFrame()->getName(), frameName);
        EXPECT_FALSE(sprite->isVisible());
        EXPECT_EQ(sprite->getParent(), layer.get());
        EXPECT_EQ(sprite->getLocalZOrder(), z);
        EXPECT_EQ(sprite->getPosition(), point);
    }

    // One slot for each card id from 0 to kDanceCardCount - 1, filled in SetUp() and written back
    // in TearDown().
    int savedLevels[kDanceCardCount] = {};
    testing_support::TestSandbox sandbox{"sprites"};
    // Root of this test's assets; the helpers add a slash and the relative path.
    std::string dir;
    // Parent of the sprites under test, kept alive by this reference until TearDown().
    engine::RefPtr<engine::Node> layer;
};

TEST_F(SpriteManagerTest, EveryMotionsCountAndDurationsAtNormalAndGoldLevel) {
    // 9 is the last normal level and 10 the first gold one.
    for (int level : {9, 10}) {
        setAllLevels(level);
        for (const MotionRow& c : kMotionRows) {
            SCOPED_TRACE("motion " + std::to_string(c.id) + " level " + std::to_string(level));
            // Asked for again at each level, since card 23 has 13 frames at level 9 and 25 at
            // level 10.
            int count = catalogue()->getMotionCnt(c.id);
            expectTiming(timingOf(count, [&](int i) { return catalogue()->getTimeMotion(c.id, i); }),
                         level > 9 ? c.gold : c.normal);
        }
    }
}

TEST_F(SpriteManagerTest, CardTwentyThreeReadsTheLevelAtEachCall) {
    setLevel(23, 9);
    EXPECT_EQ(catalogue()->getMotionCnt(23), 13);
    EXPECT_FLOAT_EQ(catalogue()->getTimeMotion(23, 0), 0.07f);
    setLevel(23, 10);
    EXPECT_EQ(catalogue()->getMotionCnt(23), 25);
    EXPECT_FLOAT_EQ(catalogue()->getTimeMotion(23, 0), 0.05f);
    // Going back down matters: a look remembered from the gold calls would still give 25 here.
    setLevel(23, 9);
    EXPECT_EQ(catalogue()->getMotionCnt(23), 13);
}

// The time comes from the table and not from the digits in the name: card 4's last frame is named
// 200 and lasts 0.4 s, card 20's third gold frame is named 40 and lasts 0.07 s. Motion -2 counts
// its 15 played frames, not the 16 in its sheet.
TEST_F(SpriteManagerTest, DurationsRuleWhereTheNamesDisagree) {
    EXPECT_FLOAT_EQ(catalogue()->getTimeMotion(4, 20), 0.4f);
    setLevel(20, 10);
    EXPECT_FLOAT_EQ(catalogue()->getTimeMotion(20, 2), 0.07f);
    EXPECT_EQ(catalogue()->getMotionCnt(-2), 15);
}

// One frame with the sheet and name it must come from at the given level. For motions below 0 the
// level is not used.
struct FrameRow {
    int id;
    int level;
    int frame;
    const char* sheet;
    const char* name;
};

// Levels 9 and 10 test the limit itself, while 0, 1, 3, 11 and 12 show that the look holds further
// away from it. Cards 10 and 18 share the code TW, so their rows also show that each is read from
// its own sheet.
const FrameRow kFrameRows[] = {
    {3, 9, 0, "SceneDance/Shuffle/4Crab/Nor/CrabNor.plist", "1dance_CR_50.png"},
    {3, 10, 0, "SceneDance/Shuffle/4Crab/Gold/CrabGold.plist", "01dance_CR_G_50.png"},
    {0, 0, 0, "SceneDance/Shuffle/1RR/Nor/RRNor.plist", "01dance_RR_50.png"},
    {0, 12, 44, "SceneDance/Shuffle/1RR/Gold/RRGold.plist", "45dance_RR_G_90.png"},
    {4, 1, 20, "SceneDance/Shuffle/5Slide/Nor/SlideNor.plist", "21dance_SL_200.png"},
    {4, 10, 20, "SceneDance/Shuffle/5Slide/Gold/SlideGold.plist", "21dance_SL_G_200.png"},
    {20, 9, 2, "SceneDance/etc/21Cossack/Nor/CONor.plist", "03dance_CO_70.png"},
    {20, 10, 2, "SceneDance/etc/21Cossack/Gold/COGold.plist", "03dance_CO_G_40.png"},
    {13, 3, 4, "SceneDance/Krocha/14JumpingHill/Nor/JumpingHillNor.plist", "5dance_JU_100_.png"},
    {13, 11, 4, "SceneDance/Krocha/14JumpingHill/Gold/JumpingHillGold.plist", "5dance_JU_G_100_.png"},
    {8, 0, 7, "SceneDance/Krocha/9GStep/Nor/GStepNor.plist", "8dance_GS_40.png"},
    {8, 0, 8, "SceneDance/Krocha/9GStep/Nor/GStepNor.plist", "09dance_GS_60.png"},
    {8, 10, 8, "SceneDance/Krocha/9GStep/Gold/GStepGold.plist", "09dance_GS_G_60.png"},
    {9, 10, 0, "SceneDance/Krocha/10Bump/Gold/BumpGold.plist", "1dance_BU_G_120.png"},
    {10, 0, 0, "SceneDance/Krocha/11Twist/Nor/TwistNor.plist", "1dance_TW_50.png"},
    {18, 0, 0, "SceneDance/Waacking/19Twirl/Nor/TwirlNor.plist", "01dance_TW_40.png"},
    {23, 9, 12, "SceneDance/mellowbun/24Tambourine/Nor/TambourineNor.plist", "13dance_TD_70.png"},
    {23, 10, 24, "SceneDance/mellowbun/24Tambourine/Gold/TambourineGold.plist", "25dance_TD_G_50.png"},
    {-5, 0, 2, "SceneGame/danceError.plist", "03dance_error_150.png"},
    {-4, 0, 0, "SceneDance/basic_rhythm/1/basicRhythm1.plist", "01dance_B1_80.png"},
    {-3, 0, 13, "SceneDance/basic_rhythm/2/basicRhythm2.plist", "14dance_B2_80.png"},
    {-2, 0, 14, "SceneDance/basic_rhythm/3/basicRhythm3.plist", "15dance_B3_70.png"},
    {-1, 0, 7, "SceneDance/basic_rhythm/4/basicRhythm4.plist", "08dance_B4_30.png"},
};

TEST_F(SpriteManagerTest, MotionFramesComeFromTheSheetOfTheCurrentLookHiddenAtZEleven) {
    for (const FrameRow& c : kFrameRows) {
        SCOPED_TRACE(std::string(c.name) + " level " + std::to_string(c.level));
        // Frames are found by name, so one left from an earlier row could let this row pass
        // without its own sheet being read.
        purge();
        // The level is set before loadSprite(), which uses it to choose the sheet. Negative ids
        // are not cards and must not reach setDanceCard().
        if (c.id >= 0) setLevel(c.id, c.level);
        // The sheet exists only under the expected path, so loadSprite() has to pick exactly this
        // one for the frame to be found.
        writeSheet(c.sheet, {c.name});
        catalogue()->loadSprite(c.id);
        engine::Vec2 point(360, 500);
        expectPlaced(catalogue()->getSpMotion(c.id, c.frame, layer.get(), point), c.name, point,
                     SpriteManager::kMotionZOrder);
        // Also fails if loading asked for some other file that was not written.
        EXPECT_EQ(engine::missingAssetCount(), 0) << engine::missingAssetNames();
    }
}

// loadSprite() and getSpMotion() each read the level when called. Here the normal sheet is loaded,
// the card then rises to 10, and the gold name is not among the loaded frames. A caller whose card
// passes level 9 therefore has to load again before it asks for frames.
TEST_F(SpriteManagerTest, FramesFollowTheLevelAtTheirOwnCall) {
    writeSheet("SceneDance/Shuffle/4Crab/Nor/CrabNor.plist", {"1dance_CR_50.png"});
    catalogue()->loadSprite(3);
    setLevel(3, 10);
    // Keeps the expected complaint about the missing frame out of the test output; the sink is
    // reset before the last check.
    engine::setLogSink([](const std::string&) {});
    engine::Sprite* sprite = catalogue()->getSpMotion(3, 0, layer.get(), engine::Vec2());
    // A missing frame still gives a sprite, only one without a frame, and its name is recorded as
    // missing.
    EXPECT_EQ(sprite->getSpriteFrame(), nullptr);
    engine::setLogSink(nullptr);
    EXPECT_NE(engine::missingAssetNames().find("01dance_CR_G_50.png"), std::string::npos);
}

TEST_F(SpriteManagerTest, BookPreviewsAreImageFiles) {
    EXPECT_EQ(catalogue()->getBookMotionCnt(), 22);
    EXPECT_EQ(catalogue()->getBookCatMotionCnt(), 22);
    // Both preview sets use the same times, hence the same three numbers twice.
    expectTiming(timingOf(22, [](int i) { return catalogue()->getBookTimeMotion(i); }), {22, 1780, 20950});
    expectTiming(timingOf(22, [](int i) { return catalogue()->getBookCatTimeMotion(i); }), {22, 1780, 20950});

    // Only the files for the two frames requested below are written: index 0 is file 1, index 21
    // is file 22.
    writePicture("SceneDanceList/1book_dance_80.png");
    writePicture("SceneDanceList/catDance/22book_dance_120.png");
    engine::Vec2 point(200, 300);
    for (engine::Sprite* sprite : {catalogue()->getSpBookMotion(0, layer.get(), point),
                                   catalogue()->getSpBookCatMotion(21, layer.get(), point)}) {
        // These sprites come from single files, so the texture is checked here where the other
        // tests look at the sprite frame.
        ASSERT_NE(sprite->getTexture(), nullptr);
        EXPECT_FALSE(sprite->isVisible());
        EXPECT_EQ(sprite->getParent(), layer.get());
        EXPECT_EQ(sprite->getLocalZOrder(), SpriteManager::kMotionZOrder);
        EXPECT_EQ(sprite->getPosition(), point);
    }
    // The texture's key is the path relative to the asset root, which shows that the file with the
    // tabled name was used.
    EXPECT_EQ(catalogue()->getSpBookMotion(0, layer.get(), point)->getTexture()->getKey(),
              "SceneDanceList/1book_dance_80.png");
    EXPECT_EQ(engine::missingAssetCount(), 0) << engine::missingAssetNames();
}

TEST_F(SpriteManagerTest, MenuMascotFrames) {
    EXPECT_EQ(catalogue()->getMenuMotionCnt(), 13);
    expectTiming(timingOf(13, [](int i) { return catalogue()->getMenuTimeMotion(i); }), {13, 1240, 8720});
    // First and last frame only; 13 frames make 12 the highest index.
    writeSheet("SceneMenu/mainChar/mainChar.plist", {"1main_dance_80.png", "13main_dance_80.png"});
    // The test loads the menu sheet itself, as the sprites are then found by frame name. Motions
    // have loadSprite() for this step.
    engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile("SceneMenu/mainChar/mainChar.plist");
    engine::Vec2 point(100, 900);
    expectPlaced(catalogue()->getSpMenuMotion(0, layer.get(), point), "1main_dance_80.png", point,
                 SpriteManager::kMotionZOrder);
    expectPlaced(catalogue()->getSpMenuMotion(12, layer.get(), point), "13main_dance_80.png", point,
                 SpriteManager::kMotionZOrder);
}

// Expected timing of one effect as SpriteManager reports it, with the play rate already applied.
struct EffectRow {
    int type;
    Timing played;  // type 0 plays at 0.7 of its tabled durations
};

// Type 0 is tabled at 1570 ms, and 0.7 x 1570 = 1099. The totals of the other types equal their
// tabled ones.
const EffectRow kEffectRows[] = {
    {0, {22, 1099, 12152}}, {1, {22, 1480, 16780}}, {2, {29, 2170, 32630}},
    {3, {28, 2140, 30780}}, {4, {6, 480, 1700}},    {5, {7, 390, 1540}},
    {6, {6, 380, 1460}},    {7, {20, 1130, 12350}}, {8, {4, 210, 540}},
};

TEST_F(SpriteManagerTest, EffectCountsAndPlayedDurations) {
    for (const EffectRow& c : kEffectRows) {
        SCOPED_TRACE(c.type);
        int count = catalogue()->getEffectCnt(c.type);
        expectTiming(timingOf(count, [&](int i) { return catalogue()->getTimeEffect(c.type, i); }), c.played);
    }
    // The scaling applies to single frames: 0.7 x 50 ms gives 0.035 s, while type 1 keeps its 130
    // ms.
    EXPECT_FLOAT_EQ(catalogue()->getTimeEffect(0, 0), 0.035f);
    EXPECT_FLOAT_EQ(catalogue()->getTimeEffect(1, 14), 0.13f);
    EXPECT_EQ(catalogue()->getEffectCnt(9), 0);
    EXPECT_EQ(catalogue()->getEffectCnt(-1), 0);
}

struct EffectFrameCase {
    int type;
    int frame;
    const char* name;
};

// Includes both sides of the joint in type 2, where frame 17 is the last shared picture and frame
// 18 starts the success pictures at 1 again.
const EffectFrameCase kEffectFrameCases[] = {
    {0, 0, "1gacha_card_efffect_50.png"}, {1, 21, "22gift_effect_30.png"},
    {2, 17, "18upgrade_common_80.png"},   {2, 18, "1upgrade_success_80.png"},
    {3, 18, "1upgrade_fail_90.png"},      {3, 27, "10upgrade_fail_20.png"},
    {4, 2, "fever_text_4_60.png"},        {5, 6, "7successtext_40.png"},
    {6, 5, "6failtext_100.png"},          {7, 4, "5-1card_effect_60.png"},
    {7, 8, "9card_effect_60.png"},        {7, 19, "14card_effect_60.png"},
    {8, 0, "5-0card_effect_60.png"},      {8, 3, "8-0card_effect_60.png"},
};

TEST_F(SpriteManagerTest, EffectFramesAreAddedHiddenAtTheCallersZOrder) {
    std::vector<std::string> names;
    for (const EffectFrameCase& c : kEffectFrameCases) names.push_back(c.name);
    // One sheet holds the names of all types, so this test says nothing about which real sheet a
    // frame belongs to; the asset tree test loads the real ones.
    writeSheet("Effects/all.plist", names);
    engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile("Effects/all.plist");
    // The z order goes up by one with each row, so a fixed value inside getSpEffect() would fail
    // from the second row on at the latest.
    int z = 200;
    for (const EffectFrameCase& c : kEffectFrameCases) {
        SCOPED_TRACE(c.name);
        // Type and frame serve as coordinates, which gives each sprite a position of its own.
        engine::Vec2 point(float(c.type), float(c.frame));
        expectPlaced(catalogue()->getSpEffect(c.type, c.frame, layer.get(), point, z), c.name, point, z);
        ++z;
    }
}

// The generated asset tree holds every frame the catalogue names, in the sheet it names.
class SpriteManagerAssetTreeTest : public ::testing::Test {
protected:
    // The levels are saved but not changed, because the motion test sets each card's level itself.
    // This fixture has no sandbox and leaves the asset root as it finds it.
    void SetUp() override {
        for (int id = 0; id < kDanceCardCount; ++id) savedLevels[id] = UserOptions::getInstance()->getDanceCard(id);
        layer.reset(engine::Node::create());
        purge();
    }
    void TearDown() override {
        layer.reset();
        purge();
        // Objects waiting in the autorelease pool are freed only when it is cleared. These tests
        // create sprites by the hundred, so they are not left to the next test.
        engine::AutoreleasePool::getInstance()->clear();
        for (int id = 0; id < kDanceCardCount; ++id) UserOptions::getInstance()->setDanceCard(id, savedLevels[id]);
    }
    static void purge() {
        engine::SpriteFrameCache::getInstance()->removeSpriteFrames();
        engine::TextureCache::getInstance()->removeAllTextures();
        engine::resetMissingAssets();
    }
    // For sprites made from a picture file, which have no sprite frame to look at; the width rules
    // out an empty picture. The sprite itself must not be null.
    static bool drawsSomething(engine::Sprite* sprite) {
        return sprite->getTexture() != nullptr && sprite->getContentSize().width > 0;
    }

    int savedLevels[kDanceCardCount] = {};
    engine::RefPtr<engine::Node> layer;
};

TEST_F(SpriteManagerAssetTreeTest, EveryMotionFrameIsInItsSheetAtBothLooks) {
    // One level for each look: 0 is normal and 10 is gold.
    for (int level : {0, 10}) {
        for (int id = SpriteCatalogue::kFirstMotionId; id <= SpriteCatalogue::kLastMotionId; ++id) {
            SCOPED_TRACE("motion " + std::to_string(id) + " level " + std::to_string(level));
            // Emptying the caches for each motion forces its frames to come from the sheet that
            // loadSprite() reads for it, not from one loaded earlier.
            purge();
            if (id >= 0) UserOptions::getInstance()->setDanceCard(id, level);
            catalogue()->loadSprite(id);
            for (int i = 0; i < catalogue()->getMotionCnt(id); ++i)
                EXPECT_NE(catalogue()->getSpMotion(id, i, layer.get(), engine::Vec2())->getSpriteFrame(), nullptr) << i;
            EXPECT_EQ(engine::missingAssetCount(), 0) << engine::missingAssetNames();
            // Drops the sprites of this motion, which would otherwise pile up on the layer through
            // both levels.
            layer->removeAllChildren();
        }
    }
}

TEST_F(SpriteManagerAssetTreeTest, EveryBookMenuAndEffectFrameExists) {
    for (int i = 0; i < catalogue()->getBookMotionCnt(); ++i) {
        EXPECT_TRUE(drawsSomething(catalogue()->getSpBookMotion(i, layer.get(), engine::Vec2()))) << i;
        EXPECT_TRUE(drawsSomething(catalogue()->getSpBookCatMotion(i, layer.get(), engine::Vec2()))) << i;
    }
    // Book pictures load from their own files, but menu and effect frames are looked up by name,
    // so their sheets must be loaded before the loops ask for them.
    engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(SpriteCatalogue::menuSheet());
    for (int i = 0; i < catalogue()->getMenuMotionCnt(); ++i)
        EXPECT_NE(catalogue()->getSpMenuMotion(i, layer.get(), engine::Vec2())->getSpriteFrame(), nullptr) << i;
    // An effect's frame names do not say which sheet they are in, so all effect sheets are loaded
    // first. This relies on each name being in only one sheet, which the catalogue's tests check.
    for (const SpriteCatalogue::EffectSheet& sheet : SpriteCatalogue::effectSheets())
        engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(sheet.path);
    for (int type = 0; type < SpriteCatalogue::kEffectTypeCount; ++type)
        for (int i = 0; i < catalogue()->getEffectCnt(type); ++i)
            EXPECT_NE(catalogue()->getSpEffect(type, i, layer.get(), engine::Vec2(), 200)->getSpriteFrame(), nullptr)
                << type << " " << i;
    // Covers everything requested since SetUp(), the sheets themselves included.
    EXPECT_EQ(engine::missingAssetCount(), 0) << engine::missingAssetNames();
}

}  // namespace
