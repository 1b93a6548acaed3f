/*
 * Checks a gauge that reveals part of a sprite according to a percentage, either as a clockwise
 * sweep or as a bar. The fixture writes a red picture and places the timer; the pixel tests set a
 * percentage, draw through the offscreen renderer and look at chosen points. The last two tests
 * use a recording renderer instead, since they ask about draw calls and vertices rather than
 * colours.
 */
#include <gtest/gtest.h>

#include "engine/ProgressTimer.h"
#include "engine/Sprite.h"
#include "engine/render/RecordingRenderer.h"
#include "engine/render/SdlOffscreenRenderer.h"
#include "tests/engine/PictureFixture.h"

using namespace engine;
using namespace testpics;

namespace {

// A 20x20 gauge centred on a 64x48 canvas: it covers x 22..42, y 14..34 and its
// quarters are sampled at their middles.
class ProgressTimerTest : public PictureFixture {
protected:
    void SetUp() override {
        PictureFixture::SetUp();
        // The picture has to be on disk before the sprite is created from its name.
        writePicture("gauge.png", solid(20, 20, RED));
        timer_ = ProgressTimer::create(Sprite::create("gauge.png"));
        timer_->setPosition(32, 24);
    }

    // Which quarters show red: top right, bottom right, bottom left, top left.
    std::string quarters() {
        renderNode(renderer_, timer_, Size(64, 48));
        Image frame;
        EXPECT_TRUE(renderer_.readFrame(frame));
        // Image rows run top down while the canvas has y up, so y 29 is read from row 47 - 29 =
        // 18.
        auto red = [&](int x, int y) { return frame.pixel(x, 47 - y) == RED ? '#' : '.'; };
        return {red(37, 29), red(37, 19), red(27, 19), red(27, 29)};
    }

    SdlOffscreenRenderer renderer_;
    ProgressTimer* timer_ = nullptr;
};

}  // namespace

TEST_F(ProgressTimerTest, RadialSweepsClockwiseFromTwelve) {
    struct Case {
        float percentage;
        // 150 and -5 lie outside the range and must look like 100 and 0.
        const char* expected;
    } cases[] = {{0, "...."}, {25, "#..."}, {50, "##.."}, {75, "###."}, {100, "####"}, {150, "####"}, {-5, "...."}};
    for (const auto& c : cases) {
        timer_->setPercentage(c.percentage);
        EXPECT_EQ(quarters(), c.expected) << c.percentage;
    }
    // The last case set -5, so a stored 0 shows that the value itself is clamped, not just the
    // drawing.
    EXPECT_EQ(timer_->getPercentage(), 0);
}

TEST_F(ProgressTimerTest, ReverseSweepsCounterClockwise) {
    timer_->setReverseDirection(true);
    struct Case {
        float percentage;
        const char* expected;
    } cases[] = {{25, "...#"}, {50, "..##"}, {75, ".###"}, {100, "####"}};
    for (const auto& c : cases) {
        timer_->setPercentage(c.percentage);
        EXPECT_EQ(quarters(), c.expected) << c.percentage;
    }
}

TEST_F(ProgressTimerTest, ASmallSweepIsAWedgeNextToTwelve) {
    // 12.5% of 360 degrees is 45. The first point lies about 16 degrees past twelve, inside the
    // wedge; the last lies about 75 degrees past it, outside.
    timer_->setPercentage(12.5f);  // from 12 to half past one
    renderNode(renderer_, timer_, Size(64, 48));
    Image frame;
    ASSERT_TRUE(renderer_.readFrame(frame));
    EXPECT_EQ(hex(frame.pixel(34, 47 - 32)), hex(RED));    // just right of twelve
    EXPECT_EQ(hex(frame.pixel(30, 47 - 32)), hex(BLACK));  // just left of it
    EXPECT_EQ(hex(frame.pixel(41, 47 - 26)), hex(BLACK));  // near three o'clock
}

TEST_F(ProgressTimerTest, BarGrowsFromItsMidpoint) {
    timer_->setType(ProgressTimerType::Bar);
    // Midpoint x 0 with change along x only fills from the left edge: 50% covers x 22..32, the two
    // left quarters.
    timer_->setMidpoint(Vec2(0, 0.5f));
    timer_->setBarChangeRate(Vec2(1, 0));
    timer_->setPercentage(50);
    EXPECT_EQ(quarters(), "..##");
    timer_->setReverseDirection(true);
    EXPECT_EQ(quarters(), "##..");
    timer_->setReverseDirection(false);
    // With y up, midpoint y 0 is the bottom edge, so the same 50% now fills the lower half.
    timer_->setMidpoint(Vec2(0.5f, 0));
    timer_->setBarChangeRate(Vec2(0, 1));
    EXPECT_EQ(quarters(), ".##.");
}

TEST_F(ProgressTimerTest, DrawsTheSpritesTextureInOneCallWithItsLook) {
    RecordingRenderer recorder;
    // Opacity is set on the sprite and the tint on the timer; both must reach the vertices.
    timer_->getSprite()->setOpacity(128);
    timer_->setColor(Color3B(255, 0, 0));
    timer_->setPercentage(60);
    renderNode(recorder, timer_, Size(64, 48));
    ASSERT_EQ(recorder.drawCalls(), 1);
    const auto& draw = recorder.draws()[0];
    EXPECT_EQ(draw.texture, timer_->getSprite()->getTexture());
    EXPECT_EQ(draw.blend, BlendMode::Alpha);
    EXPECT_EQ(draw.indexCount % 3, 0);
    for (const Vertex& v : draw.vertices) {
        EXPECT_EQ(v.color.a, 128);
        EXPECT_EQ(v.color.g, 0);
        EXPECT_GE(v.u, 0);
        EXPECT_LE(v.u, 1);
    }
    EXPECT_EQ(timer_->getContentSize(), Size(20, 20));
}

TEST_F(ProgressTimerTest, NoSpriteOrAMissingPictureDrawsNothing) {
    RecordingRenderer recorder;
    ProgressTimer* none = ProgressTimer::create(nullptr);
    none->setPercentage(100);
    renderNode(recorder, none, Size(64, 48));
    EXPECT_EQ(recorder.drawCalls(), 0);
    ProgressTimer* lost = ProgressTimer::create(Sprite::create("nowhere.png"));
    lost->setPercentage(100);
    renderNode(recorder, lost, Size(64, 48));
    EXPECT_EQ(recorder.drawCalls(), 0);
    // Only the named picture counts as missing; a null sprite is not an asset failure.
    EXPECT_EQ(missingAssetCount(), 1);
}
