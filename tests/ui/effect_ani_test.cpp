/*
 * Checks the frame player that shows one sprite at a time, each for its own duration. The fixture
 * fills the player's public arrays with hidden sprites, and the tests drive it by hand through
 * start, update and stop, then read its fields and the sprites' visibility. Time passes only
 * through the values given to update, so the tests need no clock or screen. Many of these values
 * are binary fractions, so that their sums compare exactly.
 */
#include "ui/EffectAni.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/AutoreleasePool.h"
#include "engine/Node.h"
#include "engine/Ref.h"
#include "engine/Sprite.h"

namespace {

// An owner with a layer of hidden frames, as the catalogue leaves them.
class EffectAniTest : public ::testing::Test {
protected:
    // The player is put in its idle state before fill() writes to it; an init() after fill() would
    // wipe the frames and durations again.
    void SetUp() override {
        layer.reset(engine::Node::create());
        player.init();
    }
    // No sandbox clears the autorelease pool here, so it is done by hand once the layer has let go
    // of its sprites.
    void TearDown() override {
        layer.reset();
        engine::AutoreleasePool::getInstance()->clear();
    }

    void fill(int count, float duration) {
        player.count = count;
        for (int i = 0; i < count; ++i) {
            engine::Sprite* sprite = engine::Sprite::create();
            sprite->setVisible(false);
            layer->addChild(sprite);
            player.frames[i] = sprite;
            player.durations[i] = duration;
        }
    }

    // Visibility of the first n frames: "#" shown, "." hidden, "-" null.
    std::string shown(int n) const {
        std::string out;
        for (int i = 0; i < n; ++i) out += player.frames[i] == nullptr ? '-' : player.frames[i]->isVisible() ? '#' : '.';
        return out;
    }

    engine::RefPtr<engine::Node> layer;
    EffectAni player;
};

TEST_F(EffectAniTest, InitIsIdleAndKeepsTheCount) {
    fill(4, 0.05f);
    player.current = 2;
    player.elapsed = 0.3f;
    player.mark = 1;
    player.finished = true;
    player.init();
    for (int i = 0; i < EffectAni::kMaxFrames; ++i) {
        EXPECT_EQ(player.frames[i], nullptr);
        EXPECT_EQ(player.durations[i], 0.0f);
    }
    EXPECT_EQ(player.current, -1);
    EXPECT_EQ(player.elapsed, 0.0f);
    EXPECT_EQ(player.mark, 0);
    EXPECT_FALSE(player.finished);
    // The count is the one field set above that init() leaves alone, even though the arrays it
    // describes are now empty.
    EXPECT_EQ(player.count, 4);
    EXPECT_FALSE(player.isRunning());
}

TEST_F(EffectAniTest, StartShowsNothingUntilTheFirstUpdate) {
    fill(3, 0.05f);
    player.start();
    EXPECT_TRUE(player.isRunning());
    EXPECT_EQ(shown(3), "...");
    player.update(0.01f);
    EXPECT_EQ(shown(3), "#..");
}

TEST_F(EffectAniTest, AdvancesAtMostOneFramePerUpdateAndDropsTheOvershoot) {
    fill(4, 0.05f);
    player.start();
    const char* expected[] = {"#...", ".#..", "..#.", "...#"};
    player.update(0.01f);
    for (int step = 0; step < 4; ++step) {
        SCOPED_TRACE(step);
        EXPECT_EQ(player.current, step);
        EXPECT_EQ(shown(4), expected[step]);
        // 0.1 s is twice a frame's 0.05 s, yet the player moves on by one frame and starts the
        // next from zero instead of carrying the rest over.
        player.update(0.1f);
    }
    EXPECT_TRUE(player.finished);
}

TEST_F(EffectAniTest, AFrameStaysUntilItsTimeIsStrictlyExceeded) {
    fill(2, 0.25f);
    player.start();
    player.update(0.125f);
    player.update(0.125f);  // exactly 0.25 s: still frame 0
    EXPECT_EQ(player.current, 0);
    EXPECT_EQ(player.elapsed, 0.25f);
    player.update(0.0625f);
    EXPECT_EQ(player.current, 1);
    EXPECT_EQ(player.elapsed, 0.0f);
    EXPECT_EQ(shown(2), ".#");
}

TEST_F(EffectAniTest, EachFrameKeepsItsOwnDuration) {
    fill(3, 0.0f);
    player.durations[0] = 0.125f;
    player.durations[1] = 0.375f;
    player.durations[2] = 0.125f;
    player.start();
    // Durations are 8, 24 and 8 steps of 1/64 s. Frame 0 counts the updates that bring its time to
    // 1/64 up to 8/64, and the ninth exceeds it. That update already counts for frame 1, whose
    // time restarts at zero, so frame 1 gets 1 + 24 and frame 2 gets 1 + 8.
    int updatesOnFrame[3] = {};
    while (!player.finished) {
        player.update(1.0f / 64);
        if (!player.finished) ++updatesOnFrame[player.current];
    }
    // Frame 0 shows from the first update; a later frame from the update that advanced to it.
    EXPECT_EQ(updatesOnFrame[0], 8);
    EXPECT_EQ(updatesOnFrame[1], 25);
    EXPECT_EQ(updatesOnFrame[2], 9);
}

TEST_F(EffectAniTest, ANullFrameEndsTheVisibilityPass) {
    fill(3, 0.05f);
    player.frames[2]->setVisible(true);  // beyond the null frame: left as it is
    // Kept aside because the slot is about to be cleared; the layer still holds the sprite, so its
    // visibility can be read later.
    engine::Sprite* second = player.frames[1];
    player.frames[1] = nullptr;
    player.start();
    player.update(0.01f);
    EXPECT_EQ(shown(3), "#-#");
    EXPECT_FALSE(second->isVisible());
    player.stop();
    EXPECT_EQ(shown(3), ".-#");
}

TEST_F(EffectAniTest, FinishedKeepsTheLastFrameUpAndFurtherUpdatesChangeNothing) {
    fill(2, 0.05f);
    player.start();
    player.update(0.01f);
    player.update(0.1f);
    player.update(0.1f);
    EXPECT_TRUE(player.finished);
    // When finished, current equals the count, one past the last frame, while frame 1 stays
    // visible.
    EXPECT_EQ(player.current, 2);
    EXPECT_EQ(shown(2), ".#");
    player.update(0.1f);
    EXPECT_EQ(player.current, 2);
    EXPECT_EQ(player.elapsed, 0.0f);
    EXPECT_EQ(shown(2), ".#");
}

TEST_F(EffectAniTest, StopHidesAllFramesAndLeavesFinishedForStartToClear) {
    fill(3, 0.05f);
    player.start();
    player.update(0.01f);
    for (int i = 0; i < 3; ++i) player.update(0.1f);
    player.mark = 1;
    ASSERT_TRUE(player.finished);
    player.stop();
    EXPECT_EQ(shown(3), "...");
    EXPECT_EQ(player.current, -1);
    EXPECT_EQ(player.elapsed, 0.0f);
    EXPECT_EQ(player.mark, 0);
    EXPECT_TRUE(player.finished);
    player.start();
    EXPECT_FALSE(player.finished);
}

TEST_F(EffectAniTest, StartRestartsARunningPlayerFromFrameZero) {
    fill(3, 0.05f);
    player.start();
    player.update(0.01f);
    player.update(0.1f);
    ASSERT_EQ(shown(3), ".#.");
    player.start();
    // This update must hide frame 1 as well as show frame 0, since the earlier run left frame 1
    // up.
    player.update(0.01f);
    EXPECT_EQ(shown(3), "#..");
}

TEST_F(EffectAniTest, MarkIsTheOwnersAlone) {
    fill(2, 0.05f);
    player.mark = 1;
    player.start();
    player.update(0.1f);
    EXPECT_EQ(player.mark, 1);
}

TEST_F(EffectAniTest, AnIdlePlayerIgnoresUpdates) {
    fill(2, 0.05f);
    player.update(0.1f);
    EXPECT_EQ(player.current, -1);
    EXPECT_EQ(shown(2), "..");
}

TEST_F(EffectAniTest, AFullThirtyFramePlayerFinishesWithoutReadingPastItsArrays) {
    fill(EffectAni::kMaxFrames, 0.01f);
    player.count = EffectAni::kMaxFrames + 5;  // an owner's mistake must not reach past the arrays
    player.start();
    int updates = 0;
    while (!player.finished && updates < 100) {
        player.update(0.02f);
        ++updates;
    }
    EXPECT_TRUE(player.finished);
    // The first update already adds its 0.02 s, which exceeds 0.01 s, so it advances at once. One
    // update per frame follows, and the five frames beyond the arrays add none.
    EXPECT_EQ(updates, EffectAni::kMaxFrames);
    player.stop();
    EXPECT_EQ(shown(EffectAni::kMaxFrames), std::string(EffectAni::kMaxFrames, '.'));
}

}  // namespace
