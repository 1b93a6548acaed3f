/*
 * Checks how a view maps a device frame in pixels to a canvas in design points. Each test sets the
 * frame size first and applies the design size after it, because the fitting rule reads the
 * frame's shape to choose which side to hold fixed. From these two the view derives the canvas
 * size and the scale, which the conversions and the edge test then rely on. Unusable input must
 * leave a usable view and a log line.
 */
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "engine/GLView.h"
#include "engine/Log.h"

using namespace engine;

namespace {

// The game's fitting rule: narrower than 9:16 keeps the width, else the height.
void fitDesign(GLView& view) {
    // Read back from the view, not taken from the caller, so the division below works on the
    // clamped size and its height is at least 1.
    Size frame = view.getFrameSize();
    // 1080x2400 gives 0.45, so the width stays 720 and the height grows to 1600. 1536x2048 gives
    // 0.75, so the height stays 1280 and the width grows to 960. Exactly 0.5625 falls to
    // FixedHeight, where both sides match the design.
    ResolutionPolicy policy =
        0.5625f > frame.width / frame.height ? ResolutionPolicy::FixedWidth : ResolutionPolicy::FixedHeight;
    view.setDesignResolutionSize(720, 1280, policy);
}

class GLViewTest : public ::testing::Test {
protected:
    void SetUp() override {
        setLogSink([this](const std::string& line) { logLines.push_back(line); });
    }
    void TearDown() override { setLogSink(nullptr); }
    std::vector<std::string> logLines;
};

}  // namespace

TEST_F(GLViewTest, DevicesFitTheDesignWithoutCuttingOrStretching) {
    struct Case {
        float frameW, frameH;
        ResolutionPolicy policy;
        float canvasW, canvasH;
    };
    // The free side follows from the frame's ratio: held sideways, 1280 * 1920 / 1080 is about
    // 2275.56.
    const Case cases[] = {
        {1080, 1920, ResolutionPolicy::FixedHeight, 720, 1280},   // exactly 9:16
        {720, 1280, ResolutionPolicy::FixedHeight, 720, 1280},
        {1536, 2048, ResolutionPolicy::FixedHeight, 960, 1280},   // 3:4 tablet
        {1080, 2400, ResolutionPolicy::FixedWidth, 720, 1600},    // 9:20 phone
        {1440, 3200, ResolutionPolicy::FixedWidth, 720, 1600},
        {1920, 1080, ResolutionPolicy::FixedHeight, 2275.5557f, 1280},  // held sideways
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(int(c.frameW)) + "x" + std::to_string(int(c.frameH)));
        GLView view;
        view.setFrameSize(c.frameW, c.frameH);
        fitDesign(view);
        EXPECT_EQ(view.getResolutionPolicy(), c.policy);
        EXPECT_NEAR(view.getCanvasSize().width, c.canvasW, 0.01);
        EXPECT_NEAR(view.getCanvasSize().height, c.canvasH, 0.01);
        // One even scale: the canvas has the frame's shape.
        EXPECT_NEAR(view.getCanvasSize().width * view.getScale(), c.frameW, 0.05);
        EXPECT_NEAR(view.getCanvasSize().height * view.getScale(), c.frameH, 0.05);
        // Neither side may drop below the design, or part of the layout would be cut off.
        EXPECT_GE(view.getCanvasSize().width, 720);
        EXPECT_GE(view.getCanvasSize().height, 1280);
    }
}

TEST_F(GLViewTest, FramePixelsAndCanvasPointsConvertBothWays) {
    GLView view;
    view.setFrameSize(1080, 2400);
    fitDesign(view);  // canvas 720x1600, 1.5 pixels per point
    struct Case {
        Vec2 pixel, point;
    };
    // Pixels count down from the top, canvas points up from the bottom. For the last case x is 150
    // / 1.5 = 100 and y is (2400 - 2250) / 1.5 = 100.
    const Case cases[] = {
        {{0, 0}, {0, 1600}},        // top left pixel is the canvas' top left
        {{1080, 2400}, {720, 0}},   // bottom right
        {{540, 1200}, {360, 800}},  // centre
        {{150, 2250}, {100, 100}},
    };
    for (const Case& c : cases) {
        Vec2 point = view.frameToCanvas(c.pixel);
        EXPECT_NEAR(point.x, c.point.x, 1e-3);
        EXPECT_NEAR(point.y, c.point.y, 1e-3);
        // Starts from the expected point, not the computed one, so two opposite errors cannot
        // cancel out.
        Vec2 back = view.canvasToFrame(c.point);
        EXPECT_NEAR(back.x, c.pixel.x, 1e-3);
        EXPECT_NEAR(back.y, c.pixel.y, 1e-3);
    }
}

TEST_F(GLViewTest, InsideCanvasIncludesTheEdgesOnly) {
    GLView view;
    view.setFrameSize(1080, 1920);
    fitDesign(view);
    EXPECT_TRUE(view.isInsideCanvas(Vec2(0, 0)));
    EXPECT_TRUE(view.isInsideCanvas(Vec2(720, 1280)));
    EXPECT_FALSE(view.isInsideCanvas(Vec2(-0.5f, 10)));
    EXPECT_FALSE(view.isInsideCanvas(Vec2(10, 1280.5f)));
    EXPECT_FALSE(view.isInsideCanvas(Vec2(std::numeric_limits<float>::quiet_NaN(), 10)));
}

TEST_F(GLViewTest, UnusableFrameSizesAreClampedAndLogged) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    struct Case {
        float w, h, expectW, expectH;
        bool logs;
    };
    // Each side is clamped by itself: a bad width leaves a good height alone. Not a number becomes
    // 1, infinity the maximum.
    const Case cases[] = {
        {1, 1, 1, 1, false},
        {10000, 10000, 10000, 10000, false},
        {0, 0, 1, 1, true},
        {-5, 1920, 1, 1920, true},
        {nan, 100, 1, 100, true},
        {1080, inf, 1080, GLView::MAX_FRAME_SIDE, true},
        {100000, 50, GLView::MAX_FRAME_SIDE, 50, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
        // Lines from the case before would make a silent clamp look logged.
        logLines.clear();
        GLView view;
        view.setFrameSize(c.w, c.h);
        fitDesign(view);
        EXPECT_EQ(view.getFrameSize(), Size(c.expectW, c.expectH));
        EXPECT_EQ(!logLines.empty(), c.logs);
        Size canvas = view.getCanvasSize();
        EXPECT_TRUE(std::isfinite(canvas.width) && std::isfinite(canvas.height));
        EXPECT_GT(view.getScale(), 0);
    }
}

TEST_F(GLViewTest, UnusableDesignSizesAreIgnored) {
    GLView view;
    view.setFrameSize(1536, 2048);
    view.setDesignResolutionSize(720, 1280, ResolutionPolicy::FixedHeight);
    // Both bad calls ask for FixedWidth, so a call that refused the size but still took the policy
    // would show up below.
    view.setDesignResolutionSize(0, 1280, ResolutionPolicy::FixedWidth);
    view.setDesignResolutionSize(720, std::numeric_limits<float>::infinity(), ResolutionPolicy::FixedWidth);
    EXPECT_EQ(view.getDesignResolutionSize(), Size(720, 1280));
    EXPECT_EQ(view.getResolutionPolicy(), ResolutionPolicy::FixedHeight);
    EXPECT_EQ(logLines.size(), 2u);
}
