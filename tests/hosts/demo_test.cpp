#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "engine/FileUtils.h"
#include "engine/Image.h"
#include "engine/testing/HeadlessDriver.h"
#include "hosts/desktop/DemoAssets.h"
#include "hosts/desktop/DemoScene.h"
#include "hosts/desktop/DesktopProgram.h"

using namespace engine;

// The demo runs its ten-second round through the driver on the three reference
// devices: every picture it names exists, the button fades to the second page and
// back, the back key returns, and the screen is not blank.
TEST(DemoTest, ARoundOfTheDemoOnEachDevice) {
    for (Size frame : {Size(1080, 1920), Size(1536, 2048), Size(1080, 2400)}) {
        SCOPED_TRACE(frame.width);
        HeadlessDriver driver;
        DesktopProgram program = makeDemoProgram();
        ASSERT_TRUE(driver.start(*program.app, frame.width, frame.height));
        auto pageAfter = [&](float seconds) {
            while (driver.framesStepped() * driver.dt() < seconds - 1e-3f) {
                program.autoplay->beforeFrame(driver.framesStepped(), driver.framesStepped() * driver.dt());
                driver.step();
            }
            DemoScene* demo = driver.runningLayer<DemoScene>();
            return demo ? int(demo->getPage()) : -1;
        };
        EXPECT_EQ(pageAfter(3.9f), DemoScene::MAIN);
        EXPECT_EQ(pageAfter(6.0f), DemoScene::SECOND);
        EXPECT_EQ(pageAfter(9.0f), DemoScene::MAIN);
        Image screen;
        ASSERT_TRUE(driver.readScreen(screen));
        EXPECT_EQ(Size(float(screen.width()), float(screen.height())), driver.canvasSize());
        EXPECT_NE(screen.pixel(screen.width() / 2, 40), 0x000000FFu);
        EXPECT_EQ(driver.missingAssetCount(), 0) << driver.missingAssetNames();
    }
}

TEST(DemoTest, TheBackKeyLeavesTheSecondPage) {
    HeadlessDriver driver;
    DesktopProgram program = makeDemoProgram();
    driver.start(*program.app);
    driver.backKey();  // on the main page: nothing to leave
    driver.step(40);
    EXPECT_EQ(driver.runningLayer<DemoScene>()->getPage(), DemoScene::MAIN);
    driver.tap(DemoScene::buttonPoint());
    driver.step(40);
    ASSERT_EQ(driver.runningLayer<DemoScene>()->getPage(), DemoScene::SECOND);
    driver.backKey();
    driver.step(40);
    EXPECT_EQ(driver.runningLayer<DemoScene>()->getPage(), DemoScene::MAIN);
    EXPECT_TRUE(driver.logContains("demo: back key"));
}

// A bad TMPDIR costs the demo its pictures (logged), never the program.
TEST(DemoTest, ABadTmpdirLeavesThePicturesOutInsteadOfEndingTheProgram) {
    const char* before = std::getenv("TMPDIR");
    std::string saved = before ? before : "";
    setenv("TMPDIR", "/no/such/zibbo/tmpdir", 1);
    std::string root = FileUtils::getInstance()->getAssetRoot();
    {
        DemoAssets assets;
        EXPECT_FALSE(assets.prepare());
        EXPECT_TRUE(assets.root().empty());
    }
    EXPECT_EQ(FileUtils::getInstance()->getAssetRoot(), root);
    if (before) setenv("TMPDIR", saved.c_str(), 1);
    if (!before) unsetenv("TMPDIR");
}
