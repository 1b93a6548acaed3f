/*
 * Checks how a gauge turns a value into a cropped picture and a position. The fixture writes a 200
 * x 40 PNG to a private asset root, and most tests take a gauge from makeGauge, change its value
 * and read the geometry back. The sprite is centred on its position, so a narrower crop must also
 * shift x to keep the left edge still.
 */
#include "ui/Progress.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/AutoreleasePool.h"
#include "engine/FileUtils.h"
#include "engine/Image.h"
#include "engine/Ref.h"
#include "engine/TextureCache.h"
#include "tests/support/TestSandbox.h"

namespace {

// A 200 x 40 gauge picture in an asset root of its own.
class ProgressTest : public ::testing::Test {
protected:
    void SetUp() override {
        const std::string root = sandbox.useOwnAssetRoot();
        engine::Image picture(200, 40);
        picture.fill(0xff0000ff);
        ASSERT_TRUE(picture.savePNG(root + "bar.png"));
    }

    // A full gauge standing at (300, 400), as the screens place it on its background.
    Progress* makeGauge() {
        // A null gauge is passed back because ASSERT macros cannot be used in a function that
        // returns a value; callers assert on it instead.
        Progress* gauge = Progress::create("bar.png");
        if (gauge == nullptr) return nullptr;
        gauge->setPosition(300, 400);
        // The position has to be set first, since initProgress takes the start point from where
        // the sprite stands.
        gauge->initProgress(100);
        return gauge;
    }

    testing_support::TestSandbox sandbox{"progress"};
};

TEST_F(ProgressTest, ANewGaugeHoldsZeros) {
    Progress* gauge = Progress::create("bar.png");
    ASSERT_NE(gauge, nullptr);
    EXPECT_EQ(gauge->getMax(), 0.0);
    EXPECT_EQ(gauge->getCur(), 0.0);
    EXPECT_EQ(gauge->getStartX(), 0.0f);
    EXPECT_EQ(gauge->getStartY(), 0.0f);
    EXPECT_EQ(gauge->getContentSize(), engine::Size(200, 40));
}

TEST_F(ProgressTest, AMissingPictureGivesNoGauge) { EXPECT_EQ(Progress::create("missing.png"), nullptr); }

TEST_F(ProgressTest, InitProgressTakesTheFullGaugeFromTheSprite) {
    Progress* gauge = makeGauge();
    ASSERT_NE(gauge, nullptr);
    EXPECT_EQ(gauge->getMax(), 100.0);
    EXPECT_EQ(gauge->getStartX(), 300.0f);
    EXPECT_EQ(gauge->getStartY(), 400.0f);
}

// One value given to setCur, with the stored value, width and centre x expected from it.
struct CurCase {
    double value;
    double storedCur;
    float width;
    float x;
};

// Left edge of the full gauge: 300 - 200 / 2 = 200.
const CurCase kCurCases[] = {
    {100, 100, 200, 300},
    {50, 50, 100, 250},
    {0, 0, 0, 200},
    {-5, 0, 0, 200},
    {150, 150, 300, 350},  // no upper limit: wider than the picture
    {12.5, 12.5, 25, 212.5f},
};

// Width is 200 * value / 100 and x is the left edge plus half the width: 50 gives 100 and 200 + 50
// = 250. One gauge runs through all rows, so no result may depend on the previous crop.
TEST_F(ProgressTest, SetCurCutsThePictureFromTheRightKeepingTheLeftEdge) {
    Progress* gauge = makeGauge();
    ASSERT_NE(gauge, nullptr);
    for (const CurCase& c : kCurCases) {
        SCOPED_TRACE(c.value);
        gauge->setCur(c.value);
        EXPECT_EQ(gauge->getCur(), c.storedCur);
        EXPECT_EQ(gauge->getTextureRect(), engine::Rect(0, 0, c.width, 40));
        EXPECT_EQ(gauge->getContentSize(), engine::Size(c.width, 40));
        EXPECT_EQ(gauge->getPosition(), engine::Vec2(c.x, 400));
        EXPECT_FLOAT_EQ(gauge->getBoundingBox().getMinX(), 200.0f);
    }
}

TEST_F(ProgressTest, TheQuotientIsTakenInDoubleBeforeTheWidth) {
    Progress* gauge = makeGauge();
    ASSERT_NE(gauge, nullptr);
    gauge->setCur(100.0 / 3.0);
    // The comparison is exact, so the order of rounding matters: divide in double, narrow to
    // float, then multiply.
    float expected = 200.0f * static_cast<float>((100.0 / 3.0) / 100.0);
    EXPECT_EQ(gauge->getContentSize().width, expected);
}

TEST_F(ProgressTest, SetStartPosMovesTheGaugeAtTheNextSetCur) {
    Progress* gauge = makeGauge();
    ASSERT_NE(gauge, nullptr);
    gauge->setCur(50);
    gauge->setStartPos(engine::Vec2(360, 100));
    EXPECT_EQ(gauge->getPosition(), engine::Vec2(250, 400));
    EXPECT_EQ(gauge->getStartX(), 360.0f);
    // The same value again must still reposition the gauge: 360 - 100 + 50 = 310.
    gauge->setCur(50);
    EXPECT_EQ(gauge->getPosition(), engine::Vec2(310, 100));
}

TEST_F(ProgressTest, AGaugeWithoutAMaximumStaysEmpty) {
    Progress* gauge = Progress::create("bar.png");
    ASSERT_NE(gauge, nullptr);
    gauge->setPosition(300, 400);
    // The maximum is still 0 here, so a plain 30 / 0 would be infinite and spoil width and
    // position.
    gauge->setCur(30);
    EXPECT_EQ(gauge->getCur(), 30.0);
    EXPECT_EQ(gauge->getContentSize().width, 0.0f);
    EXPECT_FALSE(std::isnan(gauge->getPositionX()));
}

TEST_F(ProgressTest, TheHeightStaysThatOfThePicture) {
    Progress* gauge = makeGauge();
    ASSERT_NE(gauge, nullptr);
    // Emptying the gauge first shows that 75 is measured against the full 200, giving 150, and not
    // against the current zero width.
    gauge->setCur(0);
    gauge->setCur(75);
    EXPECT_EQ(gauge->getContentSize(), engine::Size(150, 40));
}

}  // namespace
