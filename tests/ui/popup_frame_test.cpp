/*
 * Runs the popup shade, the message popup and the tutorial popup on a small test screen under the
 * headless driver, with real taps and back keys. A test sets the screen's static table row first,
 * then starts or restarts the screen, which reads the row while it initialises; the fixture puts
 * the row back afterwards. Results are read from the popup's nodes, the screen's counters, the
 * recorded sounds and the stored keys. Those keys hold a tutorial's current step, or -1 once it is
 * over, and whether its reward was granted, so they carry progress from one screen to the next.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/AudioEngine.h"
#include "engine/LabelTTF.h"
#include "engine/Sprite.h"
#include "engine/Texture2D.h"
#include "engine/TextureCache.h"
#include "engine/actions/Actions.h"
#include "tests/ui/PopupTestScreen.h"
#include "ui/PopupShade.h"
#include "ui/RewardPopupMark.h"

using namespace engine;

namespace {

struct Device {
    float width, height;
};
// 9:16, a 3:4 tablet (margin left 120) and a tall 9:20 phone (margin bottom 160).
const Device kDevices[] = {{1080, 1920}, {1536, 2048}, {1080, 2400}};

// Compares with the cached texture itself, so a picture of equal size or content does not pass.
// The null check keeps a sprite without a texture from matching a picture that was never loaded.
bool shows(const Sprite* sprite, const std::string& picture) {
    Texture2D* texture = TextureCache::getInstance()->textureForKey(picture);
    return texture != nullptr && sprite->getTexture() == texture;
}

float leftOf(const Node* n) { return n->getBoundingBox().getMinX(); }
float rightOf(const Node* n) { return n->getBoundingBox().getMaxX(); }
float bottomOf(const Node* n) { return n->getBoundingBox().getMinY(); }
float topOf(const Node* n) { return n->getBoundingBox().getMaxY(); }

// The one button of a popup menu, in the screen's space.
Rect buttonBox(Menu* menu) {
    Node* item = menu->getChildren().front();
    Rect box = item->getBoundingBox();
    box.origin = box.origin + menu->getPosition();
    return box;
}

// Counts over the sounds recorded so far. start() makes a new driver, and a test that keeps one
// driver has to call clearAudioEvents between its cases.
int playCount(const HeadlessDriver& driver, const std::string& path) {
    int n = 0;
    for (const AudioEvent& e : driver.audioEvents())
        if (e.kind == AudioEvent::PlayEffect && e.path == path) ++n;
    return n;
}

// Looks only at the screen's direct children, and gives null when no reward popup is open, which
// several tests rely on.
Node* rewardPopupOn(Node* screen) {
    for (Node* child : screen->getChildren())
        if (child->getName() == kRewardPopupName) return child;
    return nullptr;
}

}  // namespace

class PopupFrameTest : public PopupScreenTest {};

TEST_F(PopupFrameTest, ShadeCoversTheCanvasAtEveryDevice) {
    for (Device d : kDevices) {
        start(d.width, d.height);
        AppManager* m = AppManager::getInstance();
        Sprite* shade = createPopupShade();
        EXPECT_TRUE(shows(shade, kPopupShadePicture));
        // The scale is the canvas size over 70, so the edge checks below hold only for a picture
        // of at least 70 units each way. On the 3:4 tablet the canvas is 960 wide: the scale is
        // about 13.7 and the centre lies at 360 + 120 = 480.
        EXPECT_FLOAT_EQ(shade->getScaleX(), m->canvasWidth / 70);
        EXPECT_FLOAT_EQ(shade->getScaleY(), m->canvasHeight / 70);
        EXPECT_EQ(shade->getPosition(), Vec2(360 + m->marginLeft, 640 + m->marginBottom));
        EXPECT_LE(leftOf(shade), 0);
        EXPECT_LE(bottomOf(shade), 0);
        EXPECT_GE(rightOf(shade), m->canvasWidth);
        EXPECT_GE(topOf(shade), m->canvasHeight);
    }
}

TEST_F(PopupFrameTest, ShowAnimationGrowsThePopupAndFadesTheShadeIn) {
    start(1536, 2048);
    Layer* popup = Layer::create();
    Sprite* shade = createPopupShade();
    screen->addChild(shade, 120);
    screen->addChild(popup, 125);
    UserOptions* options = UserOptions::getInstance();
    options->setActionPopup(shade, popup);
    // The start values are set by the call itself, before a frame runs; otherwise the popup would
    // be drawn once at full size.
    EXPECT_FLOAT_EQ(popup->getScale(), 0.5f);
    EXPECT_EQ(shade->getOpacity(), 0);
    // it grows out of the middle of the screen: the centre never moves
    const Vec2 centre(AppManager::getInstance()->canvasWidth / 2, AppManager::getInstance()->canvasHeight / 2);
    auto centreOnScreen = [&] {
        return popup->convertToWorldSpace(Vec2(popup->getContentSize().width / 2, popup->getContentSize().height / 2));
    };
    EXPECT_NEAR(centreOnScreen().x, centre.x, 0.01f);
    driver->step(6);  // 0.1 s: the first scale and the fade are done
    EXPECT_NEAR(popup->getScale(), 1.07f, 0.001f);
    EXPECT_EQ(shade->getOpacity(), 255);
    // Eight frames are about 0.133 s, a little more than the 0.12 s this part takes, so the scale
    // has settled.
    driver->step(8);  // 0.12 s more: back to its size, where it was placed
    EXPECT_FLOAT_EQ(popup->getScale(), 1.0f);
    EXPECT_NEAR(popup->convertToWorldSpace(Vec2()).x, 0, 0.01f);
    EXPECT_NEAR(popup->convertToWorldSpace(Vec2()).y, 0, 0.01f);
    EXPECT_NEAR(centreOnScreen().y, centre.y, 0.01f);

    // The form without a shade restarts the same popup's growth from half size.
    options->setActionPopup(popup);
    EXPECT_FLOAT_EQ(popup->getScale(), 0.5f);
}

// The record only remembers the last shade and popup shown: once they are gone,
// closed or gone with their screen, it names nothing rather than freed memory.
TEST_F(PopupFrameTest, TheLastPopupShownIsForgottenWhenItGoes) {
    start();
    UserOptions* options = UserOptions::getInstance();
    // The two rounds share one screen at first: the popup closed by hand comes first, and the
    // round that replaces the screen adds its nodes to that same screen.
    for (bool withTheScreen : {false, true}) {
        SCOPED_TRACE(withTheScreen ? "the screen replaced" : "the popup closed");
        Layer* popup = Layer::create();
        Sprite* shade = createPopupShade();
        screen->addChild(shade, 120);
        screen->addChild(popup, 125);
        options->setActionPopup(shade, popup);
        driver->step(1);
        // Confirms that the record was filled, since the null checks at the end would also pass if
        // it had never been set.
        ASSERT_EQ(options->getPopupShade(), shade);
        ASSERT_EQ(options->getPopupLayer(), popup);
        if (withTheScreen) {
            restartScreen();
        } else {
            shade->removeFromParentAndCleanup(true);
            popup->removeFromParentAndCleanup(true);
            driver->step(1);
        }
        EXPECT_EQ(options->getPopupShade(), nullptr);
        EXPECT_EQ(options->getPopupLayer(), nullptr);
    }
}

// The message popup's z-orders by screen: {shade and box, OK, text}.
struct MsgRow {
    const char* screens;
    int shadeZ, buttonZ, textZ;
};
const MsgRow kMsgRows[] = {{"game screen, dance card book", 300, 301, 301}, {"character collection", 125, 126, 125}};

TEST_F(PopupFrameTest, MessagePopupAtEachScreensZOrdersAndDevice) {
    for (const MsgRow& row : kMsgRows) {
        for (Device d : kDevices) {
            SCOPED_TRACE(std::string(row.screens) + " " + std::to_string(int(d.width)) + "x" + std::to_string(int(d.height)));
            // These must be set before start(), because the screen hands them to the message popup
            // while it initialises.
            PopupTestScreen::msgZ[0] = row.shadeZ;
            PopupTestScreen::msgZ[1] = row.buttonZ;
            PopupTestScreen::msgZ[2] = row.textZ;
            start(d.width, d.height);
            AppManager* m = AppManager::getInstance();
            const int before = screen->getChildrenCount();
            screen->showPopupMsg(true, "Disco theme collected.");
            PopupMsg& msg = screen->popupMsg;
            ASSERT_TRUE(msg.isShowing());
            EXPECT_TRUE(screen->getIsPopupShowing());
            EXPECT_EQ(msg.getShade()->getLocalZOrder(), row.shadeZ);
            EXPECT_EQ(msg.getBox()->getLocalZOrder(), row.shadeZ);
            EXPECT_EQ(msg.getMenu()->getLocalZOrder(), row.buttonZ);
            EXPECT_EQ(msg.getLabel()->getLocalZOrder(), row.textZ);
            EXPECT_TRUE(shows(msg.getBox(), PopupMsg::kBoxPicture));
            EXPECT_EQ(msg.getBox()->getPosition(), Vec2(360 + m->marginLeft, 632 + m->marginBottom));
            // The button sits 132 below the box's centre, at 500 in design units; on the 9:20
            // phone that is 500 + 160 = 660.
            EXPECT_EQ(msg.getMenu()->getPosition(), Vec2(m->canvasWidth * 0.5f, 632 + m->marginBottom - 132));
            LabelTTF* label = msg.getLabel();
            EXPECT_EQ(label->getString(), "Disco theme collected.");
            EXPECT_EQ(label->getFontName(), "fonts/NanumGothicExtraBold.ttf");
            EXPECT_EQ(label->getFontSize(), 30);
            EXPECT_EQ(label->getDimensions(), Size(400, 260));
            EXPECT_EQ(label->getHorizontalAlignment(), TextHAlignment::CENTER);
            EXPECT_EQ(label->getVerticalAlignment(), TextVAlignment::CENTER);
            EXPECT_EQ(label->getColor(), Color3B(96, 62, 34));
            EXPECT_EQ(label->getPosition(), msg.getBox()->getPosition());

            tapWorld(centreOf(msg.getMenu()));
            EXPECT_FALSE(msg.isShowing());
            EXPECT_EQ(screen->msgCloses, 1);
            EXPECT_EQ(msg.getShade(), nullptr);
            // The count is back to what it was before the popup opened, so no node of the popup
            // stays behind on the screen.
            EXPECT_EQ(screen->getChildrenCount(), before);
            EXPECT_EQ(playCount(*driver, "sound/click.mp3"), 0);  // OK closes without a sound
            EXPECT_EQ(driver->missingAssetCount(), 0) << driver->missingAssetNames();
        }
    }
}

TEST_F(PopupFrameTest, SecondShowKeepsTheFirstTextAndHidingAClosedPopupDoesNothing) {
    start();
    const int before = screen->getChildrenCount();
    screen->showPopupMsg(false, "");
    EXPECT_FALSE(screen->popupMsg.isShowing());
    EXPECT_EQ(screen->getChildrenCount(), before);

    screen->showPopupMsg(true, "first");
    const int open = screen->getChildrenCount();
    // A show while the popup is open is ignored: the text stays and no second set of nodes is
    // added.
    screen->showPopupMsg(true, "second");
    EXPECT_EQ(screen->popupMsg.getLabel()->getString(), "first");
    EXPECT_EQ(screen->getChildrenCount(), open);
    screen->showPopupMsg(false, "");
    screen->showPopupMsg(false, "");
    EXPECT_EQ(screen->getChildrenCount(), before);
    EXPECT_EQ(screen->msgCloses, 0);  // hiding is not the OK button
}

TEST_F(PopupFrameTest, ScreenButtonsAreDeadWhileAPopupShows) {
    start();
    const Vec2 button = PopupTestScreen::kContentButton;
    tapDesign(button.x, button.y);
    EXPECT_EQ(screen->contentPresses, 1);

    // Opened between frames, each popup is drawn once before a finger can reach it.
    screen->showPopupMsg(true, "hello");
    driver->step(1);
    tapDesign(button.x, button.y);
    EXPECT_EQ(screen->contentPresses, 1);
    tapWorld(centreOf(screen->popupMsg.getMenu()));
    // The same point works again after OK, which shows that the touch blocker went with the popup.
    tapDesign(button.x, button.y);
    EXPECT_EQ(screen->contentPresses, 2);

    screen->showPopupTutorial(true);
    driver->step(1);
    tapDesign(button.x, button.y);
    EXPECT_EQ(screen->contentPresses, 2);
    tapWorld(centreOf(screen->popupTutorial.getSkipMenu()));
    EXPECT_FALSE(screen->getIsPopupShowing());
    tapDesign(button.x, button.y);
    EXPECT_EQ(screen->contentPresses, 3);
}

// Was: a finger landing in the frame a popup opened, before its first draw, pressed
// the screen's button beneath it: the touch blocker, never drawn yet, was asked last.
TEST_F(PopupFrameTest, AFingerInTheFrameAPopupOpensDoesNotReachTheButtonBeneath) {
    start();
    const Vec2 button = PopupTestScreen::kContentButton;
    // No frame is stepped between the show and the tap, and that is the point of this test; a step
    // here would turn it into the case already checked above.
    screen->showPopupMsg(true, "hello");
    tapDesign(button.x, button.y);
    EXPECT_EQ(screen->contentPresses, 0);
    EXPECT_TRUE(screen->getIsPopupShowing());
    // Goes through the popup's own close, the path of its OK button, without needing a tap.
    screen->callBackPopupMsgClose(nullptr);
    driver->step(1);

    screen->showPopupTutorial(true);
    tapDesign(button.x, button.y);
    EXPECT_EQ(screen->contentPresses, 0);
    EXPECT_TRUE(screen->popupTutorial.isShowing());
    tapWorld(centreOf(screen->popupTutorial.getSkipMenu()));
    tapDesign(button.x, button.y);
    EXPECT_EQ(screen->contentPresses, 1);
}

TEST_F(PopupFrameTest, TutorialFrameLayoutAtEveryDevice) {
    for (Device d : kDevices) {
        SCOPED_TRACE(std::to_string(int(d.width)) + "x" + std::to_string(int(d.height)));
        start(d.width, d.height);
        AppManager* m = AppManager::getInstance();
        // No page is ever turned in this loop, so each round opens on step 0, whose box is the
        // three-line picture and whose text is number 0.
        screen->showPopupTutorial(true);
        PopupTutorial& t = screen->popupTutorial;
        ASSERT_TRUE(t.isShowing());
        Layer* layer = t.getLayer();
        EXPECT_EQ(layer->getParent(), screen);
        EXPECT_EQ(layer->getLocalZOrder(), 500);

        // Shade and box share z-order 0, so insertion order decides which is drawn first. The
        // shade must be the first child, or it would darken the box.
        Sprite* shade = dynamic_cast<Sprite*>(layer->getChildren().front());
        ASSERT_NE(shade, nullptr);
        EXPECT_TRUE(shows(shade, kPopupShadePicture));
        EXPECT_EQ(shade->getOpacity(), 180);
        EXPECT_EQ(shade->getLocalZOrder(), 0);

        Sprite* box = t.getBox();
        EXPECT_TRUE(shows(box, "SceneTutorial/tutorial_box_3line.png"));
        EXPECT_EQ(box->getLocalZOrder(), 0);
        EXPECT_FLOAT_EQ(leftOf(box), m->marginLeft + 29);
        EXPECT_FLOAT_EQ(box->getPositionY(), 640 + m->marginBottom);

        Sprite* tiko = t.getTiko();
        EXPECT_TRUE(shows(tiko, "SceneTutorial/tutorial_tiko01.png"));
        EXPECT_EQ(tiko->getLocalZOrder(), 110);
        EXPECT_FLOAT_EQ(leftOf(tiko), m->marginLeft + 37);
        EXPECT_FLOAT_EQ(bottomOf(tiko), bottomOf(box) + 14);

        Rect skip = buttonBox(t.getSkipMenu());
        EXPECT_EQ(t.getSkipMenu()->getLocalZOrder(), 125);
        // Both buttons are aligned by their right edge to the 720-wide design area, not to the
        // canvas. On the tablet Skip ends at 120 + 720 - 50 = 790, although the canvas goes on to
        // 960.
        EXPECT_FLOAT_EQ(skip.getMaxX(), m->marginLeft + 720 - 50);
        EXPECT_FLOAT_EQ(skip.getMinY(), topOf(box) + 10);
        Rect next = buttonBox(t.getNextMenu());
        EXPECT_EQ(t.getNextMenu()->getLocalZOrder(), 125);
        EXPECT_FLOAT_EQ(next.getMaxX(), m->marginLeft + 720 - 37);
        EXPECT_FLOAT_EQ(next.getMaxY(), bottomOf(box) - 13);
        EXPECT_NE(t.getSkipMenu(), t.getNextMenu());

        LabelTTF* label = t.getLabel();
        EXPECT_EQ(label->getLocalZOrder(), 110);
        EXPECT_EQ(label->getPosition(), Vec2(m->marginLeft + 446, box->getPositionY() + 7));
        EXPECT_EQ(label->getDimensions(), Size(402, 500));
        EXPECT_EQ(label->getFontSize(), 30);
        EXPECT_EQ(label->getColor(), Color3B(96, 62, 34));
        EXPECT_EQ(label->getString(), ResourceMap::getInstance()->getStr("eLocalizeTutorialMenu0"));
        EXPECT_EQ(driver->missingAssetCount(), 0) << driver->missingAssetNames();
    }
}

// The number is step / 4 + 1 in whole numbers: steps 0 to 3 give 01, 4 to 7 give 02, and 8 gives
// 03. It needs no screen, so it runs without the fixture.
TEST(TutorialTikoPicture, OnePictureForEveryFourSteps) {
    const char* expected[] = {"01", "01", "01", "01", "02", "02", "02", "02", "03"};
    for (int step = 0; step <= 8; ++step)
        EXPECT_EQ(tutorialTikoPicture(step), std::string("SceneTutorial/tutorial_tiko") + expected[step] + ".png") << step;
}

// A second plan beside the test screen's own: pages that do not start at 0, a key
// and a reward of their own.
TutorialPlan pagesPlan() {
    TutorialPlan plan;
    plan.key = "tutorialPages";
    plan.textKeyFormat = "eLocalizeTutorialMenu%d";
    // The gap from 1 to 3 shows that Next follows this list rather than adding one to the step.
    // Step 4 is also the first with the second mascot picture.
    plan.steps = {1, 3, 4};
    plan.boxPicture = [](int step) {
        return step == 1 ? "SceneTutorial/tutorial_box_2line.png"
                         : step == 3 ? "SceneTutorial/tutorial_box_4line.png" : "SceneTutorial/tutorial_box_3line.png";
    };
    plan.rewardKey = "tutorialReward2";
    plan.rewardSlot = 62;
    return plan;
}

TEST_F(PopupFrameTest, APlansPagesShowTheirTextsBoxesMascotsAndHighlightsThenGrantItsCharacter) {
    PopupTestScreen::tutorial = pagesPlan();
    start(1080, 2400);
    // An unset key reads as 0, which is not a page of this plan, so the first page is stored
    // before the popup opens.
    setKey("tutorialPages", 1);
    screen->showPopupTutorial(true);
    PopupTutorial& t = screen->popupTutorial;
    struct Page {
        int step;
        const char* box;
        const char* tiko;
        // The value stored under the plan's key once Next is tapped on this page: 1 becomes 3, 3
        // becomes 4, and the last page leaves -1.
        int after;
    };
    const Page pages[] = {{1, "SceneTutorial/tutorial_box_2line.png", "SceneTutorial/tutorial_tiko01.png", 3},
                          {3, "SceneTutorial/tutorial_box_4line.png", "SceneTutorial/tutorial_tiko01.png", 4},
                          {4, "SceneTutorial/tutorial_box_3line.png", "SceneTutorial/tutorial_tiko02.png", -1}};
    for (const Page& page : pages) {
        SCOPED_TRACE(page.step);
        // Must stop the test if the popup is gone, because the getters below would then have no
        // nodes to give.
        ASSERT_TRUE(t.isShowing());
        EXPECT_EQ(key("tutorialPages"), page.step);
        EXPECT_TRUE(shows(t.getBox(), page.box));
        EXPECT_TRUE(shows(t.getTiko(), page.tiko));
        EXPECT_EQ(t.getTiko()->getLocalZOrder(), 110);
        std::string textKey = "eLocalizeTutorialMenu" + std::to_string(page.step);
        EXPECT_EQ(t.getLabel()->getString(), ResourceMap::getInstance()->getStr(textKey.c_str()));
        EXPECT_EQ(screen->highlighted.back(), page.step);
        tapWorld(centreOf(t.getNextMenu()));
        EXPECT_EQ(key("tutorialPages"), page.after);
    }
    EXPECT_FALSE(t.isShowing());
    EXPECT_EQ(t.getLayer(), nullptr);
    EXPECT_EQ(screen->highlighted, std::vector<int>({1, 3, 4}));
    EXPECT_EQ(screen->tutorialEnds, 1);
    EXPECT_EQ(playCount(*driver, "sound/click.mp3"), 3);
    EXPECT_EQ(key("tutorialFrame"), 0);  // no other plan's key moved
    // finishing grants the plan's character
    EXPECT_EQ(UserOptions::getInstance()->getTikoCard(62), 1);
    EXPECT_EQ(key("tutorialReward2"), 1);
    Node* popup = rewardPopupOn(screen);
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->getLocalZOrder(), 120);
    // The popup is raised by the bottom margin, 160 on this 9:20 device.
    EXPECT_EQ(popup->getPosition(), Vec2(0, 160));
    EXPECT_STREQ(UserOptions::getInstance()->getRewardName(), "Tutorial completed(1/4)");
    EXPECT_EQ(UserOptions::getInstance()->getRewardIndex(), 62);
    EXPECT_EQ(screen->rewardCounts, std::vector<int>({1}));
    EXPECT_EQ(driver->missingAssetCount(), 0) << driver->missingAssetNames();
}

TEST_F(PopupFrameTest, SkipAtStepZeroGrantsNothing) {
    start();
    screen->showPopupTutorial(true);
    tapWorld(centreOf(screen->popupTutorial.getSkipMenu()));
    EXPECT_FALSE(screen->popupTutorial.isShowing());
    // Skipping ends the tutorial for good just as finishing does: -1 is stored and the end
    // callback runs. Only the reward is left out.
    EXPECT_EQ(key("tutorialFrame"), -1);
    EXPECT_EQ(screen->tutorialEnds, 1);
    EXPECT_EQ(UserOptions::getInstance()->getTikoCard(61), 0);
    EXPECT_EQ(key("tutorialReward1"), 0);
    EXPECT_EQ(rewardPopupOn(screen), nullptr);
    EXPECT_TRUE(screen->rewardCounts.empty());
    // The frame's own plan does not set clickOnSkip, so this also fixes its default: Skip clicks.
    EXPECT_EQ(playCount(*driver, "sound/click.mp3"), 1);
    // a closed tutorial does not open again
    EXPECT_FALSE(screen->popupTutorial.isPending());
}

TEST_F(PopupFrameTest, RewardIsGrantedOnceAndNeverAgainAfterTheGameInformationReset) {
    start();
    // The frame's plan has the steps 0, 2 and 4, so this takes three taps on Next. The third one
    // closes the popup and ends the loop.
    auto finishTutorial = [&] {
        screen->showPopupTutorial(true);
        while (screen->popupTutorial.isShowing()) tapWorld(centreOf(screen->popupTutorial.getNextMenu()));
    };
    finishTutorial();
    ASSERT_EQ(screen->rewardCounts, std::vector<int>({1}));
    Node* first = rewardPopupOn(screen);
    ASSERT_NE(first, nullptr);
    backKey();  // the popup closes
    ASSERT_EQ(rewardPopupOn(screen), nullptr);

    // replayed, as the settings popup's game-information button replays every tutorial
    setKey("tutorialFrame", 0);
    // A marker text: if the replay granted again, the caption would be written over it.
    UserOptions::getInstance()->setRewardName("unchanged");
    finishTutorial();
    EXPECT_EQ(key("tutorialFrame"), -1);
    EXPECT_EQ(screen->rewardCounts, std::vector<int>({1}));
    EXPECT_EQ(rewardPopupOn(screen), nullptr);
    EXPECT_STREQ(UserOptions::getInstance()->getRewardName(), "unchanged");
    EXPECT_FALSE(screen->setCheckTutorialReward());
    // The end callback runs on both passes, so it must not be taken as a sign that a reward was
    // given.
    EXPECT_EQ(screen->tutorialEnds, 2);
}

// Every tutorial of the frame: key, pages, texts, reward and where its reward popup goes.
struct TutorialRow {
    const char* key;
    const char* textKeyFormat;
    std::vector<int> steps;
    const char* rewardKey;
    int slot;
    int rewardPopupZ;
    bool clickOnSkip;
};
// Order matters. The four rows with a reward are granted one after another, and the layout test
// picks rows 4 and 5 by index. Each list of steps begins with 0 because a key not yet stored reads
// as 0. A row without a reward has a null key and slot -1.
const TutorialRow kTutorialRows[] = {
    {"tutorialMenu", "eLocalizeTutorialMenu%d", {0, 1, 2, 3, 4, 6}, "tutorialReward0", 60, 120, true},
    {"tutorialUpgrade", "eLocalizeTutorialIUpgrade%d", {0, 1}, "tutorialReward1", 61, 200, false},
    {"tutorialUpgradeGetCard", "eLocalizeTutorialIGetTikoCard%d", {0, 1, 2}, "tutorialReward2", 62, 200, false},
    {"tutorialDanceList", "eLocalizeTutorialIGetDanceCard%d", {0, 1}, "tutorialReward3", 63, 500, true},
    {"tutorialItemSelect", "eLocalizeTutorialItemSelect%d", {0, 1}, nullptr, -1, 0, false},
    {"tutorialGamePlay", "eLocalizeTutorialIPlay%d", {0}, nullptr, -1, 0, false},
    {"tutorialDanceCardInput", "eLocalizeTutorialIDanceCard%d", {0}, nullptr, -1, 0, false},
};

TutorialPlan planOf(const TutorialRow& row) {
    TutorialPlan plan;
    plan.key = row.key;
    plan.textKeyFormat = row.textKeyFormat;
    plan.steps = row.steps;
    // One box picture serves all steps, since the tests built on these rows do not look at which
    // box is shown.
    plan.boxPicture = [](int) { return "SceneTutorial/tutorial_box_4line.png"; };
    plan.rewardKey = row.rewardKey;
    plan.rewardSlot = row.slot;
    plan.clickOnSkip = row.clickOnSkip;
    return plan;
}

// Finished in table order, the four rewards count up: (1/4), (2/4), (3/4), (4/4).
TEST_F(PopupFrameTest, EveryTutorialFinishesThroughItsStepsAndGrantsItsSlot) {
    start();
    int granted = 0;
    for (const TutorialRow& row : kTutorialRows) {
        SCOPED_TRACE(row.key);
        PopupTestScreen::tutorial = planOf(row);
        PopupTestScreen::rewardPopupZ = row.rewardPopupZ;
        // The new screen copies in the plan and z-order set above and starts with empty counters,
        // while the stored reward keys live on. That is why its list holds a single count, and why
        // that count climbs from row to row.
        restartScreen();
        screen->showPopupTutorial(true);
        for (int step : row.steps) {
            ASSERT_TRUE(screen->popupTutorial.isShowing());
            EXPECT_EQ(key(row.key), step);
            char text[64];
            // Builds the text key the way the plan's format describes, for example
            // eLocalizeTutorialMenu6 for the last page of the first row, which jumps from 4 to 6.
            std::snprintf(text, sizeof text, row.textKeyFormat, step);
            EXPECT_EQ(screen->popupTutorial.getLabel()->getString(), ResourceMap::getInstance()->getStr(text));
            backKey();  // the back key is Next
        }
        EXPECT_FALSE(screen->popupTutorial.isShowing());
        EXPECT_EQ(key(row.key), -1);
        // Each back key was taken by the open tutorial, so none reached the screen's own action.
        EXPECT_EQ(screen->ownBackActions, 0);
        Node* popup = rewardPopupOn(screen);
        if (!row.rewardKey) {
            EXPECT_EQ(popup, nullptr);
            EXPECT_TRUE(screen->rewardCounts.empty());
            continue;
        }
        ++granted;
        EXPECT_EQ(key(row.rewardKey), 1);
        EXPECT_EQ(UserOptions::getInstance()->getTikoCard(row.slot), 1);
        ASSERT_NE(popup, nullptr);
        EXPECT_EQ(popup->getLocalZOrder(), row.rewardPopupZ);
        EXPECT_EQ(screen->rewardCounts, std::vector<int>({granted}));
        EXPECT_EQ(std::string(UserOptions::getInstance()->getRewardName()),
                  "Tutorial completed(" + std::to_string(granted) + "/4)");
        EXPECT_EQ(UserOptions::getInstance()->getRewardIndex(), row.slot);
    }
    EXPECT_EQ(granted, 4);
    EXPECT_EQ(driver->missingAssetCount(), 0) << driver->missingAssetNames();
}

TEST_F(PopupFrameTest, SkipSoundFollowsTheTutorialsRow) {
    start();
    for (const TutorialRow& row : kTutorialRows) {
        PopupTestScreen::tutorial = planOf(row);
        restartScreen();
        // The driver is shared by the rows, so without this the clicks of earlier rows would be
        // counted again.
        driver->clearAudioEvents();
        screen->showPopupTutorial(true);
        tapWorld(centreOf(screen->popupTutorial.getSkipMenu()));
        EXPECT_EQ(key(row.key), -1) << row.key;
        EXPECT_EQ(playCount(*driver, "sound/click.mp3"), row.clickOnSkip ? 1 : 0) << row.key;
        EXPECT_EQ(rewardPopupOn(screen), nullptr) << row.key;
    }
}

// The caption counts the granted rewards, this one included, and not the slot's place in a fixed
// order. With rewards 0 and 3 granted before, reward 1 becomes the third and reads 3/4.
TEST_F(PopupFrameTest, CaptionCountsTheRewardsAlreadyGranted) {
    struct Case {
        std::vector<const char*> grantedBefore;
        const char* caption;
    };
    const Case cases[] = {
        {{}, "Tutorial completed(1/4)"},
        {{"tutorialReward0", "tutorialReward3"}, "Tutorial completed(3/4)"},
        {{"tutorialReward0", "tutorialReward2", "tutorialReward3"}, "Tutorial completed(4/4)"},
    };
    for (const Case& c : cases) {
        // Each case needs a start without reward keys: the case before it left tutorialReward1
        // set, and a reward already granted makes the check return false.
        start();
        for (const char* k : c.grantedBefore) setKey(k, 1);
        EXPECT_TRUE(screen->setCheckTutorialReward());
        EXPECT_STREQ(UserOptions::getInstance()->getRewardName(), c.caption);
        EXPECT_EQ(key("tutorialReward1"), 1);
    }
}

TEST_F(PopupFrameTest, OwnLayoutAndBoxHeightOfTheGameScreensTutorials) {
    start(1080, 2400);
    TutorialPlan plan = planOf(kTutorialRows[4]);
    plan.boxY = 232;
    plan.textSize = [](int step) { return step == 1 ? 28.0f : 30.0f; };
    PopupTestScreen::tutorial = plan;
    restartScreen();
    screen->showPopupTutorial(true);
    // The plan's height replaces the usual 640, and the margin is still added: 232 + 160 = 392.
    EXPECT_FLOAT_EQ(screen->popupTutorial.getBox()->getPositionY(), 232 + 160);
    EXPECT_EQ(screen->popupTutorial.getLabel()->getFontSize(), 30);
    // Turns to step 1, where the plan's size function gives 28 instead of 30, so the size is asked
    // for again on each page.
    backKey();
    EXPECT_EQ(screen->popupTutorial.getLabel()->getFontSize(), 28);
    screen->showPopupTutorial(false);

    // the how-to-play page: only Next, placed by the screen; no text or mascot refresh
    plan = planOf(kTutorialRows[5]);
    // The plan builds the popup's content itself. It takes its button from createNextButton, so
    // the tap still goes through the popup's own Next and stores -1 after the single page.
    plan.buildOwnLayout = [](PopupTutorial& popup, int) {
        Menu* next = Menu::create(popup.createNextButton());
        next->setPosition(designPos(360, 200));
        popup.getLayer()->addChild(next, 125);
    };
    PopupTestScreen::tutorial = plan;
    restartScreen();
    const size_t refreshes = screen->highlighted.size();
    screen->showPopupTutorial(true);
    ASSERT_TRUE(screen->popupTutorial.isShowing());
    EXPECT_EQ(screen->popupTutorial.getLabel(), nullptr);
    EXPECT_EQ(screen->popupTutorial.getSkipMenu(), nullptr);
    // With its own layout the popup does not call the refresh callback, so the screen is not told
    // to highlight anything.
    EXPECT_EQ(screen->highlighted.size(), refreshes);
    tapDesign(360, 200);
    EXPECT_FALSE(screen->popupTutorial.isShowing());
    EXPECT_EQ(key("tutorialGamePlay"), -1);
}

TEST_F(PopupFrameTest, BackKeyClosesTheTopPopupInTheScreensOrder) {
    start();
    // nothing open: the screen's own back action
    backKey();
    EXPECT_EQ(screen->ownBackActions, 1);
    EXPECT_FALSE(UserOptions::getInstance()->getShowExit());

    // message over tutorial: the message first, then the tutorial as Next
    screen->showPopupTutorial(true);
    // The message opens last but lies lower, at z-order 300 against the tutorial's 500. It still
    // takes the back key first, so the drawing depth does not decide.
    screen->showPopupMsg(true, "hello");
    backKey();
    EXPECT_FALSE(screen->popupMsg.isShowing());
    EXPECT_TRUE(screen->popupTutorial.isShowing());
    EXPECT_EQ(key("tutorialFrame"), 0);
    backKey();
    EXPECT_TRUE(screen->popupTutorial.isShowing());
    // One press moves a single page on, from step 0 to step 2, the next in the plan's list.
    EXPECT_EQ(key("tutorialFrame"), 2);
    EXPECT_EQ(screen->ownBackActions, 1);
    EXPECT_EQ(screen->msgCloses, 1);  // the back key is the message's OK
    EXPECT_FALSE(UserOptions::getInstance()->getShowExit());

    // the update ends on the frame the key is handled
    const int updates = screen->updates;
    // This press turns the tutorial from step 2 to step 4. The screen's update returns as soon as
    // the popup stack has handled the key, before it counts, so the counter stands still for that
    // frame.
    backKey();
    EXPECT_EQ(screen->updates, updates);
    driver->step(1);
    EXPECT_EQ(screen->updates, updates + 1);
}

// The received-character popup stands on the stack of the screen it is added over,
// like the screen's own popups: the one opened last takes the back key.
TEST_F(PopupFrameTest, ReceivedCharacterPopupTakesTheBackKeyFromThePopupsBeneathIt) {
    start();
    screen->showPopupMsg(true, "under the reward");
    // Grants the reward directly, without playing the tutorial, so that its popup opens on top of
    // the message.
    screen->setCheckTutorialReward();
    ASSERT_NE(rewardPopupOn(screen), nullptr);
    // The names are listed in the order of opening, so the last one is the popup that gets the
    // next back key.
    EXPECT_EQ(screen->popupStack().openNames(), (std::vector<std::string>{"message", "reward"}));
    backKey();
    EXPECT_EQ(rewardPopupOn(screen), nullptr);
    EXPECT_TRUE(screen->popupMsg.isShowing());
    EXPECT_EQ(screen->ownBackActions, 0);
    EXPECT_TRUE(UserOptions::getInstance()->getCheckRewardThemeMsg());
    EXPECT_FALSE(UserOptions::getInstance()->getShowExit());
    backKey();
    EXPECT_FALSE(screen->popupMsg.isShowing());
    EXPECT_FALSE(screen->popupStack().isAnyOpen());
    backKey();
    EXPECT_EQ(screen->ownBackActions, 1);
}

namespace {
// The reward popup's largest sheet and its box: what used to be decoded at the finishing tap.
const char* const kRewardSheetPicture = "SceneTutorial/rewardPopup/rewardBack2.png";
const char* const kRewardBoxPicture = "SceneTutorial/rewardPopup/tutorial_box.png";

// Resident and Released both count as loaded; a texture the cache knows but that is in another
// state does not. Released is the state a sheet reaches once its device copy has been made.
bool inMemory(const char* picture) {
    Texture2D* texture = TextureCache::getInstance()->textureForKey(picture);
    return texture && (texture->getPixelState() == PixelState::Resident ||
                       texture->getPixelState() == PixelState::Released);
}
}  // namespace

// The reward popup's pictures decode while the last page shows and join the caches
// (device copies made between frames), so the finishing tap opens the popup on the
// very textures already in memory instead of decoding its sheets then.
TEST_F(PopupFrameTest, TheLastPageDecodesTheRewardPopupsPicturesBeforeTheFinishingTap) {
    PopupTestScreen::tutorial = pagesPlan();
    // Uses the off-screen renderer rather than the null one that start() takes by default, because
    // the test follows the sheet as far as its device copy.
    start(720, 1280, DriverRenderer::OffScreen);
    setKey("tutorialPages", 1);
    screen->showPopupTutorial(true);
    PopupTutorial& t = screen->popupTutorial;
    tapWorld(centreOf(t.getNextMenu()));
    EXPECT_FALSE(t.isRewardPopupPrepared()) << "not before the last page";
    EXPECT_FALSE(inMemory(kRewardSheetPicture));
    tapWorld(centreOf(t.getNextMenu()));
    ASSERT_EQ(key("tutorialPages"), 4);
    EXPECT_TRUE(t.isRewardPopupPrepared());
    // Decoding takes an unknown number of frames, so the test steps until the sheet arrives. The
    // limit of 600 lets a failure end in the assertion below instead of an endless loop.
    for (int frame = 0; frame < 600 && !inMemory(kRewardSheetPicture); ++frame) driver->step(1);
    ASSERT_TRUE(inMemory(kRewardSheetPicture)) << "handed to the caches while the page shows";
    ASSERT_TRUE(inMemory(kRewardBoxPicture));
    Texture2D* sheet = TextureCache::getInstance()->textureForKey(kRewardSheetPicture);
    // A large sheet: its copy goes a few bands of rows a frame.
    for (int frame = 0; frame < 300 && sheet->getPixelState() != PixelState::Released; ++frame) driver->step(1);
    EXPECT_EQ(sheet->getPixelState(), PixelState::Released) << "its device copy made between frames";

    tapWorld(centreOf(t.getNextMenu()));
    ASSERT_NE(rewardPopupOn(screen), nullptr);
    // The same texture object must still be under that key. A different one would mean that the
    // sheet had been loaded a second time at the tap.
    EXPECT_EQ(TextureCache::getInstance()->textureForKey(kRewardSheetPicture), sheet) << "the popup draws that one";
    // Opening the popup uses up the preparation, so nothing is left waiting for a second one.
    EXPECT_FALSE(t.isRewardPopupPrepared());
    driver->step(2);
    EXPECT_EQ(driver->missingAssetCount(), 0) << driver->missingAssetNames();
}

// Skipping the last page opens no popup: what was decoded for it goes back to its
// files; and a tutorial whose character was granted before decodes nothing for it.
TEST_F(PopupFrameTest, TheRewardPopupsPicturesGoWhenNoPopupWillOpen) {
    PopupTestScreen::tutorial = pagesPlan();
    start(720, 1280, DriverRenderer::OffScreen);
    // Opens the tutorial straight on its last page, which is where the preparation begins.
    setKey("tutorialPages", 4);
    screen->showPopupTutorial(true);
    PopupTutorial& t = screen->popupTutorial;
    ASSERT_TRUE(t.isRewardPopupPrepared());
    // Waits for the pictures to arrive first, so that the skip has something loaded to let go of;
    // the second part below skips without this wait.
    for (int frame = 0; frame < 600 && !inMemory(kRewardSheetPicture); ++frame) driver->step(1);
    ASSERT_TRUE(inMemory(kRewardSheetPicture));
    tapWorld(centreOf(t.getSkipMenu()));
    EXPECT_EQ(rewardPopupOn(screen), nullptr);
    EXPECT_FALSE(t.isRewardPopupPrepared());
    EXPECT_FALSE(inMemory(kRewardSheetPicture)) << "let go of after the skip";
    EXPECT_FALSE(inMemory(kRewardBoxPicture));

    // Skipping before the workers finished drops their pixels unseen.
    setKey("tutorialPages", 4);
    screen->showPopupTutorial(true);
    ASSERT_TRUE(t.isRewardPopupPrepared());
    tapWorld(centreOf(t.getSkipMenu()));
    EXPECT_FALSE(t.isRewardPopupPrepared());
    // Gives workers that finish late a few frames to hand over their pixels, which must not bring
    // the sheet into the cache.
    driver->step(3);
    EXPECT_FALSE(inMemory(kRewardSheetPicture));

    // Only the reward key differs from the earlier rounds; the tutorial opens on the same last
    // page but prepares nothing.
    setKey("tutorialReward2", 1);
    setKey("tutorialPages", 4);
    screen->showPopupTutorial(true);
    EXPECT_FALSE(t.isRewardPopupPrepared()) << "granted before: no popup to come";
    screen->showPopupTutorial(false);
}
