/*
 * Exercises the parts of UserOptions that need no launch or save file: number formatting, string
 * reversal, the numbered column fragments and the limits of the record in memory. The fragment and
 * record tests share one UserOptions instance, so whatever a test leaves there is seen by the
 * next. RecordTest therefore resets the tables and the reward name after each test, and the
 * fragment test reads the current column number instead of assuming one.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <string>

#include "data/UserOptions.h"

namespace {

// The buffer starts full of 'x', so addComma has to write its own terminator; text that relied on
// zeroed memory would come back with junk behind it.
std::string comma(double value, int decimals) {
    char out[256];
    std::memset(out, 'x', sizeof out);
    UserOptions::addComma(value, out, decimals);
    return out;
}

TEST(AddComma, GroupsIntegerDigitsByThree) {
    struct Case {
        double value;
        int decimals;
        const char* text;
    };
    // Rounding comes before grouping, so 999999.5 gains a digit and a comma and reads 1,000,000.
    // Negative values get no commas. 123456.25 with one decimal gives .2 because an exact tie goes
    // to the even digit.
    const Case cases[] = {
        {0, 0, "0"},
        {7, 0, "7"},
        {999, 0, "999"},
        {999.4, 0, "999"},
        {1000, 0, "1,000"},
        {12345, 0, "12,345"},
        {123456, 0, "123,456"},
        {1234567, 0, "1,234,567"},
        {999999.5, 0, "1,000,000"},
        {-5000, 0, "-5000"},
        {-1, 0, "-1"},
        {1234.5, 1, "1,234.5"},
        {999.5, 1, "999.5"},
        {1000, 1, "1,000.0"},
        {123456.25, 1, "123,456.2"},
        {1e15, 0, "1,000,000,000,000,000"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(comma(c.value, c.decimals), c.text) << c.value << " decimals " << c.decimals;
    }
}

TEST(AddComma, AbsurdValuesStayInsideTheBuffer) {
    // The last 16 bytes are a guard zone behind the 256 that addComma may use. Written out in
    // full, 1e300 would need 301 digits and 100 commas.
    char out[256 + 16];
    std::memset(out, '#', sizeof out);
    UserOptions::addComma(1e300, out, 0);
    EXPECT_LT(std::strlen(out), 256u);
    for (size_t i = 256; i < sizeof out; ++i) EXPECT_EQ(out[i], '#') << i;
    EXPECT_EQ(comma(std::numeric_limits<double>::quiet_NaN(), 0).find(','), std::string::npos);
    EXPECT_EQ(comma(std::numeric_limits<double>::infinity(), 1), "inf");
}

TEST(Reverse, ReversesInPlace) {
    char odd[] = "abcde";
    UserOptions::reverse(odd);
    EXPECT_STREQ(odd, "edcba");
    char even[] = "1234";
    UserOptions::reverse(even);
    EXPECT_STREQ(even, "4321");
    char empty[] = "";
    UserOptions::reverse(empty);
    EXPECT_STREQ(empty, "");
}

// Takes the number behind the first underscore; stoi stops at the space, so ",int1_12 = 0" gives
// 12.
int columnNumber(const std::string& fragment) {
    size_t underscore = fragment.find('_');
    return std::stoi(fragment.substr(underscore + 1));
}

TEST(UpdateFragments, NumberColumnsFromTheCursors) {
    UserOptions* options = UserOptions::getInstance();
    std::string first = options->getDBDouble1(1234);
    // The cursors keep counting between calls, so the first fragment tells where they stand and
    // the second must be exactly one higher. Integers and doubles are numbered separately.
    int n = columnNumber(first);
    EXPECT_EQ(first, ",double1_" + std::to_string(n) + " = 1234.000000");
    EXPECT_EQ(options->getDBDouble1(0.5), ",double1_" + std::to_string(n + 1) + " = 0.500000");
    std::string integer = options->getDBInt1(0);
    int m = columnNumber(integer);
    EXPECT_EQ(integer, ",int1_" + std::to_string(m) + " = 0");
    EXPECT_EQ(options->getDBInt1(-7), ",int1_" + std::to_string(m + 1) + " = -7");
}

class RecordTest : public ::testing::Test {
protected:
    UserOptions* options = UserOptions::getInstance();
    void TearDown() override {
        options->initItems();
        options->initDanceCard();
        options->initTikoCard();
        options->setRewardName("");
    }
};

// The last valid indices are 23 for dance cards, 15 for items and 75 for Tiko cards. Entry 0 is
// set first to show that the rejected writes did not land there.
TEST_F(RecordTest, IndicesOutsideTheTablesReadZeroAndWriteNothing) {
    options->setDanceCard(0, 5);
    EXPECT_EQ(options->getDanceCard(-1), 0);
    EXPECT_EQ(options->getDanceCard(24), 0);
    options->setDanceCard(24, 9);
    options->setItem(16, 9);
    options->setItem(-1, 9);
    options->setTikoCard(76, 9);
    EXPECT_EQ(options->getItem(16), 0);
    EXPECT_EQ(options->getTikoCard(76), 0);
    EXPECT_EQ(options->getDanceCard(0), 5);
}

// Slot 0 is set from the start, which gives 1. Slots 5 and 75 add one each, whatever their value,
// and the -1 in slot 6 adds nothing: 3.
TEST_F(RecordTest, TikoCardTotalCountsOnlyEntriesAboveZero) {
    EXPECT_EQ(options->getTikoCardTotal(), 1);
    options->setTikoCard(5, 1);
    options->setTikoCard(6, -1);
    options->setTikoCard(75, 3);
    EXPECT_EQ(options->getTikoCardTotal(), 3);
}

TEST_F(RecordTest, RewardNameKeepsAtMost255Bytes) {
    std::string longName(300, 'a');
    options->setRewardName(longName.c_str());
    EXPECT_EQ(std::string(options->getRewardName()), std::string(255, 'a'));
    options->setRewardName("Tiko");
    EXPECT_STREQ(options->getRewardName(), "Tiko");
    options->setRewardName(nullptr);
    EXPECT_STREQ(options->getRewardName(), "");
}

TEST_F(RecordTest, RewardNameIsNotCutInsideACharacter) {
    // 254 ASCII bytes, then a three-byte Hangul syllable that would straddle the limit.
    std::string name = std::string(254, 'a') + "\xED\x8B\xB0" + "b";
    // 254 + 3 bytes would pass the limit of 255, so the whole syllable goes and 254 bytes stay.
    // Below, 252 + 3 fits exactly and just the "b" is dropped.
    options->setRewardName(name.c_str());
    EXPECT_EQ(std::string(options->getRewardName()), std::string(254, 'a'));
    std::string fits = std::string(252, 'a') + "\xED\x8B\xB0" + "b";
    options->setRewardName(fits.c_str());
    EXPECT_EQ(std::string(options->getRewardName()), std::string(252, 'a') + "\xED\x8B\xB0");
}

}  // namespace
