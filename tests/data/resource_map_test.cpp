/*
 * Tests which language ResourceMap settles on, which texts and picture paths follow from it, and
 * what the card lookups return. The fixture's tests write "lan" and "lanSub" through UserDefault
 * or fake the device language, call loadData(), then compare a few texts with the LangTable
 * constants. The settings, the device override and the text map are all reached through shared
 * static accessors, so a test sets its language and loads before it reads a text. The card tests
 * at the end call static functions with plain numbers and need no fixture.
 */
#include "data/ResourceMap.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "engine/DeviceLanguage.h"
#include "engine/FileUtils.h"
#include "engine/Log.h"
#include "engine/UserDefault.h"
#include "lang_test_support.h"
#include "tests/support/TestSandbox.h"

namespace {

// Means "not set" in both directions: store() skips lanSub when given it, and reads pass it as the
// default, so getting -99 back shows that nothing is stored. It has to differ from each value the
// tests store, -1 included.
constexpr int kAbsent = -99;

// Each test starts with an empty settings file in a directory of its own.
class ResourceMapTest : public ::testing::Test {
protected:
    // Fixes the device language so that results do not depend on the machine; the first-start
    // tests override it again before they load.
    void SetUp() override { engine::DeviceLanguage::setOverride("en", "US"); }
    static engine::UserDefault* defaults() { return engine::UserDefault::getInstance(); }
    static ResourceMap* texts() { return ResourceMap::getInstance(); }
    static void store(int lan, int lanSub = kAbsent) {
        defaults()->setIntegerForKey("lan", lan);
        if (lanSub != kAbsent) defaults()->setIntegerForKey("lanSub", lanSub);
    }
    // The loaded table is recognised by one text that differs in every language.
    static std::string textOf(const LangTable& table, const std::string& key) {
        return langtest::textsOf(table)[key];
    }
    // Three keys stand for the whole table; the key is added to the message so that a failure
    // names the text that differs.
    static void expectTable(const LangTable& table) {
        for (const char* key : {"eLocalizeMsgExitMsg", "eLocalizeTutorialMenu0", "eLocalizeTikoname27"})
            EXPECT_STREQ(texts()->getStr(key), textOf(table, key).c_str()) << key;
    }

private:
    // As a member it is built before SetUp() and destroyed after TearDown(), so the settings calls
    // of a test fall within its lifetime.
    testing_support::TestSandbox sandbox_{"lang"};
};

// Only for lan 3 does lanSub count: absent or 0 gives kLangCH, 1 gives kLangCH2, and 2 or -1 fall
// back to kLangUS. Codes without a table, such as 4, 8 or 1000, also get kLangUS.
TEST_F(ResourceMapTest, StoredLanguagePicksItsTableAndPictureFolder) {
    struct Case {
        int lan;
        int lanSub;
        const LangTable* table;
        // Code 0 has no folder of its own, so its picture lies directly in localizedImg/; the
        // other rows put a folder in between.
        const char* picture;
    };
    const std::vector<Case> cases = {
        {0, kAbsent, &kLangKR, "localizedImg/setting_title.png"},
        {1, kAbsent, &kLangUS, "localizedImg/US/setting_title.png"},
        {2, kAbsent, &kLangJP, "localizedImg/JP/setting_title.png"},
        {3, kAbsent, &kLangCH, "localizedImg/CH/setting_title.png"},
        {3, 0, &kLangCH, "localizedImg/CH/setting_title.png"},
        {3, 1, &kLangCH2, "localizedImg/CH2/setting_title.png"},
        {3, 2, &kLangUS, "localizedImg/US/setting_title.png"},
        {3, -1, &kLangUS, "localizedImg/US/setting_title.png"},
        {4, kAbsent, &kLangUS, "localizedImg/US/setting_title.png"},
        {5, kAbsent, &kLangSP, "localizedImg/SP/setting_title.png"},
        {6, kAbsent, &kLangFR, "localizedImg/FR/setting_title.png"},
        {7, 1, &kLangIT, "localizedImg/IT/setting_title.png"},  // the sub-code only matters for Chinese
        {8, kAbsent, &kLangUS, "localizedImg/US/setting_title.png"},
        {15, kAbsent, &kLangUS, "localizedImg/US/setting_title.png"},
        {16, kAbsent, &kLangVT, "localizedImg/VT/setting_title.png"},
        {17, kAbsent, &kLangTI, "localizedImg/TI/setting_title.png"},
        {18, kAbsent, &kLangUS, "localizedImg/US/setting_title.png"},
        {1000, kAbsent, &kLangUS, "localizedImg/US/setting_title.png"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("lan " + std::to_string(c.lan) + " lanSub " + std::to_string(c.lanSub));
        // Goes back to what the settings file holds. A lanSub left in memory by an earlier row
        // would otherwise reach a row that stores none.
        defaults()->reload();
        store(c.lan, c.lanSub);
        texts()->loadData();
        expectTable(*c.table);
        // The code is reported as stored even when the texts fell back: for 1000 the table is
        // kLangUS, yet this gives 1000 and not 1.
        EXPECT_EQ(texts()->getNowLan(), c.lan);
        EXPECT_EQ(texts()->getLocalizedImg("setting_title"), c.picture);
        EXPECT_EQ(defaults()->getIntegerForKey("lan", kAbsent), c.lan);  // a stored choice is never rewritten
    }
}

// The match is exact: "ko" gives 0 but "KO" gives 1, the value for unknown codes and for an empty
// one.
TEST_F(ResourceMapTest, DeviceLanguagesMapToGameCodes) {
    struct Case {
        const char* iso;
        int code;
    };
    for (Case c : std::vector<Case>{{"ko", 0}, {"en", 1}, {"ja", 2}, {"zh", 3}, {"es", 5}, {"fr", 6}, {"it", 7},
                                    {"de", 1}, {"vi", 1}, {"th", 1}, {"pt", 1}, {"", 1}, {"KO", 1}}) {
        // The quotes make the empty code visible in a failure message.
        EXPECT_EQ(ResourceMap::languageForDevice(c.iso), c.code) << "'" << c.iso << "'";
    }
}

TEST_F(ResourceMapTest, FirstStartOnAGermanDeviceStoresEnglish) {
    engine::DeviceLanguage::setOverride("de", "DE");
    // With nothing stored the code is worked out from the device, here "de" to 1.
    EXPECT_EQ(texts()->getNowLan(), 1);
    EXPECT_EQ(defaults()->getIntegerForKey("lan", kAbsent), kAbsent);  // asking writes nothing
    // Loading is the step that settles a first start: it writes the derived code, and from then on
    // the stored value decides.
    texts()->loadData();
    expectTable(kLangUS);
    EXPECT_EQ(defaults()->getIntegerForKey("lan", kAbsent), 1);
    defaults()->reload();  // and it was flushed to the file
    EXPECT_EQ(defaults()->getIntegerForKey("lan", kAbsent), 1);
}

TEST_F(ResourceMapTest, FirstStartOnAChineseDeviceIsTraditionalWhateverTheRegion) {
    engine::DeviceLanguage::setOverride("zh", "CN");
    texts()->loadData();
    EXPECT_EQ(defaults()->getIntegerForKey("lan", kAbsent), 3);
    // The default is 0, so this passes whether loadData() wrote 0 or left the key out; both mean
    // kLangCH.
    EXPECT_EQ(defaults()->getIntegerForKey("lanSub", 0), 0);
    expectTable(kLangCH);
    EXPECT_EQ(texts()->getLocalizedImg("book_title_1"), "localizedImg/CH/book_title_1.png");
}

// Here lan is missing but lanSub is already 1. The device supplies 3, the stored 1 then selects
// kLangCH2; resetting lanSub on a first start would break this.
TEST_F(ResourceMapTest, FirstStartKeepsAStoredChineseVariant) {
    engine::DeviceLanguage::setOverride("zh", "TW");
    defaults()->setIntegerForKey("lanSub", 1);
    texts()->loadData();
    expectTable(kLangCH2);
    EXPECT_EQ(texts()->getLocalizedImg("book_title_1"), "localizedImg/CH2/book_title_1.png");
}

// A negative lan is treated as missing and overwritten: "ko" gives 0, which replaces the -1.
TEST_F(ResourceMapTest, NegativeStoredCodeCountsAsFirstStart) {
    engine::DeviceLanguage::setOverride("ko", "KR");
    store(-1);
    texts()->loadData();
    expectTable(kLangKR);
    EXPECT_EQ(defaults()->getIntegerForKey("lan", kAbsent), 0);
    EXPECT_EQ(texts()->getLocalizedImg("game_icon_banana"), "localizedImg/game_icon_banana.png");
}

// Without any loadData(), the path must be worked out at each call, first from the device and then
// from the stored 2. A folder remembered from the first call would still give FR at the end.
TEST_F(ResourceMapTest, PicturesFollowTheStoredSettingBeforeAnyLoad) {
    engine::DeviceLanguage::setOverride("fr", "FR");
    EXPECT_EQ(texts()->getLocalizedImg("setting_btn_mode"), "localizedImg/FR/setting_btn_mode.png");
    store(2);
    EXPECT_EQ(texts()->getLocalizedImg("setting_btn_mode"), "localizedImg/JP/setting_btn_mode.png");
}

// Since load() keeps the first text of a key, the texts of the old language would survive here if
// loadData() did not drop them first.
TEST_F(ResourceMapTest, SwitchingLanguageReplacesEveryText) {
    store(0);
    texts()->loadData();
    expectTable(kLangKR);
    store(6);
    texts()->loadData();
    expectTable(kLangFR);
    EXPECT_EQ(texts()->size(), 181u);
}

TEST_F(ResourceMapTest, LoadingTwiceLeavesExactlyTheTablesKeys) {
    store(1);
    texts()->loadData();
    texts()->loadData();
    EXPECT_EQ(texts()->size(), 181u);
    // An unknown key gives an empty text, so a non-empty one shows that the key was loaded.
    for (const std::string& key : langtest::expectedKeys()) EXPECT_STRNE(texts()->getStr(key.c_str()), "") << key;
}

TEST_F(ResourceMapTest, FirstTextOfAKeyWins) {
    store(1);
    texts()->loadData();
    // This key already has its text from the table, so the call must change nothing.
    texts()->load("eLocalizeMsgExitMsg", "Something else");
    texts()->load("eLocalizeTestOnly", "first");
    texts()->load("eLocalizeTestOnly", "second");
    EXPECT_STREQ(texts()->getStr("eLocalizeMsgExitMsg"), "End game?");
    EXPECT_STREQ(texts()->getStr("eLocalizeTestOnly"), "first");
    texts()->loadData();  // and a reload forgets what the tables do not hold
    EXPECT_EQ(texts()->size(), 181u);
}

TEST_F(ResourceMapTest, UnknownKeyGivesEmptyTextAndALogLine) {
    store(1);
    texts()->loadData();
    // The sink is set after loadData(), so that only lines logged by getStr() are counted.
    std::vector<std::string> lines;
    engine::setLogSink([&lines](const std::string& line) { lines.push_back(line); });
    EXPECT_STREQ(texts()->getStr("eLocalizeNoSuchKey"), "");
    // The sink refers to the local vector, so it is removed before the ASSERT below, which can
    // leave the test early.
    engine::setLogSink(nullptr);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("eLocalizeNoSuchKey"), std::string::npos);
}

// Cards -1 to 23 have a title. Numbers outside give an empty string and not null, which
// EXPECT_STREQ tells apart.
TEST(ResourceMapCards, EnglishTitlesAsPrintedOnTheCards) {
    const std::vector<std::pair<int, const char*>> titles = {
        {-1, "RUNNING MAN"},      {0, "REVERSE\nRUNNING MAN"}, {1, "T STEP"},
        {2, "KICK"},              {3, "CRAB"},                 {4, "SLIDE"},
        {5, "SPIN"},              {6, "TURN"},                 {7, "T STEP HOPPING"},
        {8, "G STEP"},            {9, "BUMP"},                 {10, "TWIST"},
        {11, "CIRCLE STEP\n& CIRCLE TURN"},                    {12, "X STEP"},
        {13, "JUMPING HEEL"},     {14, "SCISSORS STEP"},       {15, "RUB STEP"},
        {16, "REVERSE STEP"},     {17, "EXTENSION"},           {18, "TWIRL"},
        {19, "POSE"},             {20, "COSSACK"},             {21, "FUNKY1"},
        {22, "FUNKY2"},           {23, "TAMBOURINE\nDANCE"},   {24, ""},
        {-2, ""},                 {1000, ""},
    };
    for (auto [card, title] : titles) EXPECT_STREQ(ResourceMap::getDancecardNameEn(card), title) << "card " << card;
}

// The rows sit at the edges of the ranges: SHUFFLE up to 7, KROCA from 8, WAACKING from 17, ETC
// from 20, MELLOWBUN from 23. Unlike a title, the folder is not empty for a high number: 500 still
// gives MELLOWBUN.
TEST(ResourceMapCards, StyleFolderByCard) {
    const std::vector<std::pair<int, const char*>> styles = {
        {-1, "SHUFFLE"},  {0, "SHUFFLE"},   {7, "SHUFFLE"},  {8, "KROCA"},  {16, "KROCA"},
        {17, "WAACKING"}, {19, "WAACKING"}, {20, "ETC"},     {22, "ETC"},   {23, "MELLOWBUN"},
        {24, "MELLOWBUN"}, {500, "MELLOWBUN"},
    };
    for (auto [card, style] : styles) EXPECT_STREQ(ResourceMap::getPathInfoDanceType(card), style) << "card " << card;
}

// Tiers change at 4, 7 and 10, and both lookups must agree. A negative level lands in the last
// tier: -1 gives L4, not L1.
TEST(ResourceMapCards, LevelTierFolderAndFont) {
    struct Case {
        int level;
        const char* folder;
        const char* font;
    };
    const std::vector<Case> tiers = {
        {-1, "L4", "fonts/card_Lv4.fnt"}, {0, "L1", "fonts/card_Lv1.fnt"},  {3, "L1", "fonts/card_Lv1.fnt"},
        {4, "L2", "fonts/card_Lv2.fnt"},  {6, "L2", "fonts/card_Lv2.fnt"},  {7, "L3", "fonts/card_Lv3.fnt"},
        {9, "L3", "fonts/card_Lv3.fnt"},  {10, "L4", "fonts/card_Lv4.fnt"}, {12, "L4", "fonts/card_Lv4.fnt"},
        {13, "L4", "fonts/card_Lv4.fnt"},
    };
    for (const Case& c : tiers) {
        EXPECT_STREQ(ResourceMap::getPathInfoDanceLv(c.level), c.folder) << "level " << c.level;
        EXPECT_STREQ(ResourceMap::getPathInfoDanceFont(c.level), c.font) << "level " << c.level;
    }
}

}  // namespace
