/*
 * Renders popups off-screen at two canvas sizes and saves each as a PNG. Every shot is read back
 * from disk, so a file that fails to load or has the wrong width fails the test. The pictures
 * themselves are left for a person to judge, since no reference image is compared.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/FileUtils.h"
#include "engine/Image.h"
#include "tests/ui/PopupTestScreen.h"

using namespace engine;

namespace {

std::string shotPath(const std::string& name) {
    std::string dir = std::string(ZIBBO_TEST_BINARY_DIR) + "/screenshots/popups/";
    FileUtils::createDirectories(dir);
    return dir + name;
}

class PopupScreenshotsTest : public PopupScreenTest {
protected:
    // An ASSERT failing here leaves only this helper; the test goes on to the next shot.
    void shoot(const std::string& name) {
        const std::string path = shotPath(name);
        ASSERT_TRUE(driver->screenshot(path));
        Image image;
        ASSERT_TRUE(image.loadFromFile(path)) << path;
        EXPECT_EQ(image.width(), int(driver->canvasSize().width));
    }
};

TEST_F(PopupScreenshotsTest, MessageTutorialAndRewardPopups) {
    for (auto [w, h, suffix] : {std::tuple{1080.0f, 1920.0f, ""}, std::tuple{1536.0f, 2048.0f, "_3x4"}}) {
        start(w, h, DriverRenderer::OffScreen);
        screen->showPopupMsg(true, "Disco theme collected.");
        driver->step(2);
        shoot(std::string("message") + suffix + ".png");
        screen->showPopupMsg(false, "");

        screen->showPopupTutorial(true);
        driver->step(2);
        shoot(std::string("tutorial_step0") + suffix + ".png");
        // Storing 4 before the popup is shown again makes the second shot differ from step 0.
        setKey("tutorialFrame", 4);
        screen->showPopupTutorial(true);
        driver->step(2);
        shoot(std::string("tutorial_step4") + suffix + ".png");
        screen->showPopupTutorial(false);

        ASSERT_TRUE(screen->setCheckTutorialReward());
        driver->step(20);
        shoot(std::string("reward") + suffix + ".png");
        EXPECT_EQ(driver->missingAssetCount(), 0) << driver->missingAssetNames();
    }
}

}  // namespace
