/*
 * Checks how a coin bar lays itself out as its digits change, and how it behaves with a sparkle,
 * without one, and before it is built. The fixture sets the canvas metrics and gives the tests a
 * bare parent node. The tests then compare positions, scales and texture columns with the width
 * the label reports, so no font's pixel widths are written down here.
 */
#include "ui/CoinBar.h"

#include <gtest/gtest.h>

#include "engine/LabelBMFont.h"
#include "engine/Node.h"
#include "engine/Ref.h"
#include "engine/Sprite.h"
#include "services/AppManager.h"
#include "tests/support/TestSandbox.h"

using engine::Vec2;

namespace {

// A bar on a plain parent over the generated asset tree, on a wide canvas so the
// design margins show in every position.
class CoinBarTest : public ::testing::Test {
protected:
    void SetUp() override {
        // 1080 x 2304 is taller than 9:16: a canvas 720 wide becomes 1536 high, 256 more than the
        // design's 1280, so a bar that left out the bottom margin would miss its expected place.
        AppManager::getInstance()->fitToFrame(1080, 1920 * 1.2f);
        parent.reset(engine::Node::create());
    }
    // The sandbox does not put the canvas metrics back, so they are reset here for the tests that
    // follow in this process.
    void TearDown() override { AppManager::getInstance()->fitToFrame(720, 1280); }

    testing_support::TestSandbox sandbox{"coin_bar"};
    engine::RefPtr<engine::Node> parent;
};

// The collection's bar: another picture with a narrower end, no sparkle.
CoinBarLook collectionLook() {
    CoinBarLook look;
    look.barPicture = "SceneUpgrade/chpage_bar_coin.png";
    look.endWidth = 34;
    look.sparkleFormat = nullptr;
    look.z = 125;
    return look;
}

TEST_F(CoinBarTest, TheBarGrowsToTheRightWithTheDigitsAndItsEndFollows) {
    struct Case {
        double coins;
        const char* shown;
    };
    // Ordered from narrow to wide, because the loop expects no label to be narrower than the one
    // before it.
    const Case cases[] = {{0, "0"}, {999, "999"}, {1000, "1,000"}, {1234567, "1,234,567"}};
    CoinBar bar;
    bar.build(parent.get(), collectionLook());
    const AppManager* m = AppManager::getInstance();
    ASSERT_EQ(bar.icon()->getPosition(), Vec2(66 + m->marginLeft, 1116 + m->marginBottom));
    float lastWidth = -1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shown);
        bar.refresh(c.coins);
        EXPECT_EQ(bar.label()->getString(), c.shown);
        const float w = bar.label()->getContentSize().width;
        EXPECT_GT(w, 0);
        EXPECT_GE(w, lastWidth);
        lastWidth = w;
        const Vec2 icon = bar.icon()->getPosition();
        // The body is a single column stretched sideways, so its scale is its width in units. It
        // runs from icon.x to icon.x + kLabelIndent + w, which is also the right edge of a label
        // centred at icon.x + kLabelIndent + w / 2.
        EXPECT_FLOAT_EQ(bar.middle()->getScaleX(), w + CoinBar::kLabelIndent);
        EXPECT_FLOAT_EQ(bar.middle()->getBoundingBox().getMinX(), icon.x);
        EXPECT_NEAR(bar.end()->getBoundingBox().getMinX(), bar.middle()->getBoundingBox().getMaxX(), 0.01f);
        EXPECT_FLOAT_EQ(bar.end()->getPositionY(), icon.y);
        EXPECT_EQ(bar.label()->getPosition(), Vec2(icon.x + CoinBar::kLabelIndent + w / 2, icon.y));
    }
    // The body is the one column right after the end, the end the first columns, mirrored.
    EXPECT_FLOAT_EQ(bar.middle()->getTextureRect().origin.x, 34);
    EXPECT_FLOAT_EQ(bar.middle()->getTextureRect().size.width, 1);
    EXPECT_FLOAT_EQ(bar.end()->getTextureRect().origin.x, 0);
    EXPECT_FLOAT_EQ(bar.end()->getTextureRect().size.width, 34);
    EXPECT_TRUE(bar.end()->isFlipX());
    for (engine::Node* node : {static_cast<engine::Node*>(bar.middle()), static_cast<engine::Node*>(bar.end()),
                               static_cast<engine::Node*>(bar.icon()), static_cast<engine::Node*>(bar.label())})
        EXPECT_EQ(node->getLocalZOrder(), 125);
    EXPECT_EQ(bar.sparkle(), nullptr);
    // A look without a sparkle format has no sprite to animate, so this call must simply return.
    bar.startSparkle();
}

TEST_F(CoinBarTest, TheMenusBarSparklesOverItsIconAboveTheRest) {
    CoinBar bar;
    bar.build(parent.get());
    ASSERT_NE(bar.sparkle(), nullptr);
    EXPECT_EQ(bar.sparkle()->getPosition(), bar.icon()->getPosition());
    EXPECT_GT(bar.sparkle()->getLocalZOrder(), bar.icon()->getLocalZOrder());
    EXPECT_EQ(bar.sparkle()->getNumberOfRunningActions(), 0);
    bar.startSparkle();
    EXPECT_EQ(bar.sparkle()->getNumberOfRunningActions(), 1);
    // Drawn in insertion order at one depth: the icon covers the bar's left end.
    const auto& children = parent->getChildren();
    ASSERT_GE(children.size(), 3u);
    EXPECT_EQ(children[0], bar.middle());
    EXPECT_EQ(children[2], bar.icon());
}

TEST_F(CoinBarTest, ABarNotBuiltIgnoresRefreshes) {
    CoinBar bar;
    // There is no label or sprite yet, so these three calls must return without touching one.
    bar.refresh(42);
    bar.layout();
    bar.startSparkle();
    EXPECT_EQ(bar.label(), nullptr);
}

}  // namespace
