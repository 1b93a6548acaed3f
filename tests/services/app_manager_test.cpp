/*
 * Feeds frame sizes to the shared AppManager and checks the canvas it derives: one side keeps its
 * 720 or 1280 design length, the other grows with the frame's shape, and the surplus is split into
 * two equal margins.
 */
#include <gtest/gtest.h>

#include "services/AppManager.h"

TEST(AppManagerTest, FitsDevicesOfEveryShape) {
    struct Case {
        float frameW, frameH;
        float canvasW, canvasH, marginLeft, marginBottom;
        bool fixedWidth;
    };
    // For 1536x2048 the height becomes 1280, the width 1536 * 1280 / 2048 = 960, and the surplus
    // 240 leaves 120 on each side.
    const Case cases[] = {
        {1080, 1920, 720, 1280, 0, 0, false},    // exactly 9:16
        {1536, 2048, 960, 1280, 120, 0, false},  // 3:4, wider: fixed height
        {1080, 2400, 720, 1600, 0, 160, true},   // 9:20, narrower: fixed width
        {720, 1440, 720, 1440, 0, 80, true},
    };
    for (const Case& c : cases) {
        AppManager* m = AppManager::getInstance();
        m->fitToFrame(c.frameW, c.frameH);
        SCOPED_TRACE(testing::Message() << c.frameW << "x" << c.frameH);
        EXPECT_FLOAT_EQ(m->canvasWidth, c.canvasW);
        EXPECT_FLOAT_EQ(m->canvasHeight, c.canvasH);
        EXPECT_FLOAT_EQ(m->marginLeft, c.marginLeft);
        EXPECT_FLOAT_EQ(m->marginRight, c.marginLeft);
        EXPECT_FLOAT_EQ(m->marginBottom, c.marginBottom);
        EXPECT_FLOAT_EQ(m->marginTop, c.marginBottom);
        EXPECT_EQ(m->isFixedWidth(), c.fixedWidth);
        EXPECT_FLOAT_EQ(m->canvasRatio, c.canvasW / c.canvasH);
    }
}
