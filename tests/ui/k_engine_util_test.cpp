/*
 * Checks the digit count, distance and tap helpers at the values where a simple version would go
 * wrong.
 */
#include <gtest/gtest.h>

#include <climits>

#include "ui/kEngineUtil.h"

namespace {

struct CiphersCase {
    int n;
    int ciphers;
};

// INT_MIN is listed because it has no positive counterpart in an int.
const CiphersCase kCiphersCases[] = {
    {0, 1},  {9, 1},     {10, 2},   {99, 2},         {100, 3},     {1234, 4},
    {-1, 1}, {-50, 1},   {-12345, 1}, {INT_MIN, 1},  {999999999, 9}, {1000000000, 10},
    {INT_MAX, 10},
};

TEST(kEngineUtil, GetCiphersCountsDecimalDigitsAndNegativesAsOne) {
    for (const CiphersCase& c : kCiphersCases) EXPECT_EQ(kEngineUtil::GetCiphers(c.n), c.ciphers) << c.n;
}

TEST(kEngineUtil, GetLengthIsTheDistance) {
    EXPECT_FLOAT_EQ(kEngineUtil::GetLength({0, 0}, {30, 40}), 50.0f);
    EXPECT_FLOAT_EQ(kEngineUtil::GetLength({30, 40}, {0, 0}), 50.0f);
    EXPECT_FLOAT_EQ(kEngineUtil::GetLength({-3, 7}, {-3, 7}), 0.0f);
    EXPECT_FLOAT_EQ(kEngineUtil::GetLength({-360, -640}, {360, 640}), 1468.6048f);
}

// The first pair lies 2e19 apart, and the square of that, 4e38, is beyond a float's largest value.
// The second starts at 2 to the 24th, where neighbouring floats are 2 apart.
TEST(kEngineUtil, GetLengthKeepsPrecisionFarFromTheOrigin) {
    // Single precision would square 1e19 into infinity.
    EXPECT_FLOAT_EQ(kEngineUtil::GetLength({-1e19f, 0}, {1e19f, 0}), 2e19f);
    EXPECT_FLOAT_EQ(kEngineUtil::GetLength({16777216.0f, 0}, {16777218.0f, 0}), 2.0f);
}

TEST(kEngineUtil, ATouchThatMovedFiftyPointsIsNotATap) {
    EXPECT_FALSE(kEngineUtil::isTap({0, 0}, {30, 40}));
    // The limit itself is excluded: (30, 40) is exactly 50 away, while (30, 39.9) is about 49.9.
    EXPECT_TRUE(kEngineUtil::isTap({0, 0}, {30, 39.9f}));
    EXPECT_TRUE(kEngineUtil::isTap({100, 100}, {100, 100}));
}

}  // namespace
