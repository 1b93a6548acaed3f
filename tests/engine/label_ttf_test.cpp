/*
 * Checks text drawn from TrueType fonts, from the layout of a LabelTTF through the picture it
 * renders to the pixels that end up in a frame. Small helpers search images for ink, so positions
 * are measured and compared with tolerances instead of matching exact bitmaps, which depend on
 * font rasterising. The fixture sets process-wide fallback fonts around each test and can run one
 * frame off screen. A last test goes through a whole application and the headless driver and
 * measures the saved screenshot.
 */
#include "engine/LabelTTF.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "engine/Application.h"
#include "engine/AutoreleasePool.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/GLView.h"
#include "engine/Image.h"
#include "engine/Layer.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/Texture2D.h"
#include "engine/render/SdlOffscreenRenderer.h"
#include "engine/testing/HeadlessDriver.h"
#include "text_test_support.h"
#include "text_touch_support.h"

using namespace engine;
using namespace texttest;

namespace {

const char* const kBlock = "\xE2\x96\x88";  // U+2588 FULL BLOCK: solid ink, easy to find

// Starts inside out, with left and top huge and right and bottom at -1, so the first pixel found
// sets all four edges through plain min and max. Both ends are inclusive: the width is right -
// left + 1. An empty box must not be measured.
struct InkBox {
    int left = 1 << 30, top = 1 << 30, right = -1, bottom = -1;  // image rows top down, inclusive
    bool empty() const { return right < 0; }
};

// Where pixels brighter than `threshold` in any channel lie.
InkBox findInk(const Image& image, int threshold = 128) {
    InkBox box;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            uint32_t p = image.pixel(x, y);
            // Pixels are packed as RGBA with red in the top byte. Alpha is left out because a
            // rendered frame is opaque in its background too; brightness is what tells ink from
            // black.
            int r = p >> 24, g = (p >> 16) & 0xFF, b = (p >> 8) & 0xFF;
            if (std::max(r, std::max(g, b)) < threshold) continue;
            box.left = std::min(box.left, x);
            box.right = std::max(box.right, x);
            box.top = std::min(box.top, y);
            box.bottom = std::max(box.bottom, y);
        }
    }
    return box;
}

bool columnsHaveInk(const Image& image, int x0, int x1) {
    // Looks at columns from x0 up to but not including x1, clamped to the image, so a run that
    // begins before or ends past the picture is still valid input. It goes by alpha, unlike
    // findInk, because a label's own picture is transparent where there is no ink.
    for (int x = std::max(0, x0); x < std::min(image.width(), x1); ++x)
        for (int y = 0; y < image.height(); ++y)
            if ((image.pixel(x, y) & 0xFF) > 128) return true;
    return false;
}

// Sets the fallback fonts before the scene starts and clears them after it is gone, so that text
// in other tests is not affected by them.
class LabelTTFTest : public RunningSceneTest {
protected:
    void SetUp() override {
        TextLayout::setFallbackFonts({kCjkFont, kThaiFont});
        resetMissingAssets();
        RunningSceneTest::SetUp();
    }
    void TearDown() override {
        RunningSceneTest::TearDown();
        TextLayout::setFallbackFonts({});
        resetMissingAssets();
    }
    Image drawFrame() {
        SdlOffscreenRenderer renderer;
        Director::getInstance()->setRenderer(&renderer);
        Director::getInstance()->mainLoop(1.0f / 60);
        // The renderer lives on this function's stack, so the Director must let go of it before
        // the return.
        Director::getInstance()->setRenderer(nullptr);
        Image frame;
        // This is an EXPECT because ASSERT does not compile in a function that returns a value.
        // After a failure the caller goes on with whatever the frame holds.
        EXPECT_TRUE(renderer.readFrame(frame));
        return frame;
    }
};

}  // namespace

TEST_F(LabelTTFTest, SizeFollowsTheTextOrTheBox) {
    LabelTTF* free = LabelTTF::create("Hello", kLatinFont, 30);
    const TextLayout& layout = free->getTextLayout();
    // Layout measures in fractions while the content size is rounded up to whole units, so the
    // text is never cut by rounding.
    EXPECT_EQ(free->getContentSize(), Size(std::ceil(layout.width), std::ceil(layout.height)));
    EXPECT_EQ(free->getAnchorPoint(), Vec2(0.5f, 0.5f));

    LabelTTF* boxed = LabelTTF::create("Hello", kLatinFont, 30, Size(400, 260), TextHAlignment::CENTER,
                                       TextVAlignment::CENTER);
    EXPECT_EQ(boxed->getContentSize(), Size(400, 260));
    // Only the text is drawn into the picture, not the empty box around it.
    ASSERT_NE(boxed->getTexture(), nullptr);
    EXPECT_LT(boxed->getTexture()->getPixelsWide(), 400);
    EXPECT_LT(boxed->getTexture()->getPixelsHigh(), 260);

    // A width of 0 means no wrapping, so the three words stay on one line, while the height of the
    // box still applies.
    LabelTTF* heightOnly = LabelTTF::create("one two three", kLatinFont, 16, Size(0, 420));
    EXPECT_EQ(heightOnly->getTextLayout().lines.size(), 1u);
    EXPECT_EQ(heightOnly->getContentSize().height, 420);
}

TEST_F(LabelTTFTest, DrawsAgainOnlyWhenSomethingChanged) {
    // Creating the label draws its picture once. Setting the same string or font size again costs
    // nothing, and colour and opacity are applied when the node is drawn, so they leave the
    // picture alone as well.
    LabelTTF* label = LabelTTF::create("0", kLatinFont, 22, Size(95, 100));
    int renders = label->getRenderCount();
    EXPECT_EQ(renders, 1);
    label->setString("0");
    label->setColor(Color3B(225, 225, 225));
    label->setOpacity(128);
    label->setFontSize(22);
    EXPECT_EQ(label->getRenderCount(), renders);
    label->setString("12");
    EXPECT_EQ(label->getRenderCount(), renders + 1);
    EXPECT_EQ(label->getString(), "12");
    label->setHorizontalAlignment(TextHAlignment::RIGHT);
    label->setDimensions(Size(120, 100));
    // One more for the string, one for the alignment and one for the dimensions. Changes are not
    // gathered up: two setters in a row render twice.
    EXPECT_EQ(label->getRenderCount(), renders + 3);
}

TEST_F(LabelTTFTest, EmptyTextHasTheBoxAndNoPicture) {
    LabelTTF* label = LabelTTF::create("", kKoreanFont, 30, Size(402, 500));
    EXPECT_EQ(label->getContentSize(), Size(402, 500));
    // Code that uses the texture has to expect null here, both for a label created empty and for
    // one emptied later.
    EXPECT_EQ(label->getTexture(), nullptr);
    label->setString("next");
    EXPECT_NE(label->getTexture(), nullptr);
    label->setString("");
    EXPECT_EQ(label->getTexture(), nullptr);
}

TEST_F(LabelTTFTest, MissingOrBrokenFontIsLoggedOnceAndDrawsNothing) {
    TempDir dir;
    dir.write("fonts/broken.ttf", "\x00\x01\x00\x00 not really a font");
    std::string savedRoot = FileUtils::getInstance()->getAssetRoot();
    FileUtils::getInstance()->setAssetRoot(dir.path);
    LogCapture log;
    for (const char* font : {"fonts/JELLEE-ROMAN-missing.ttf", "fonts/broken.ttf"}) {
        LabelTTF* label = LabelTTF::create("Best Score 0", font, 18, Size(720, 100));
        // Two further strings make three attempts per font, yet the log below must not grow with
        // them.
        label->setString("Best Score 10");
        label->setString("Best Score 20");
        scene->addChild(label);
        EXPECT_EQ(label->getTexture(), nullptr);
        EXPECT_EQ(label->getContentSize(), Size(720, 100));
        EXPECT_FALSE(label->getTextLayout().fontLoaded);
    }
    Image frame = drawFrame();
    // With a threshold of 1, any pixel that is not fully black would count as ink.
    EXPECT_TRUE(findInk(frame, 1).empty());
    EXPECT_EQ(log.count("fonts/JELLEE-ROMAN-missing.ttf"), 1);
    EXPECT_EQ(log.count("fonts/broken.ttf"), 2);  // why, and the missing-asset line
    EXPECT_EQ(missingAssetCount(), 2);
    FileUtils::getInstance()->setAssetRoot(savedRoot);
}

// The label drawn by the off-screen renderer: its block glyph lands where the
// alignments put it, tinted by the node's colour.
TEST_F(LabelTTFTest, AlignmentsPlaceTheTextInItsBox) {
    struct Case {
        TextHAlignment h;
        TextVAlignment v;
        float expectLeftGap, expectTopGap;  // share of the free space left of / above the ink
    } cases[] = {
        {TextHAlignment::LEFT, TextVAlignment::TOP, 0, 0},
        {TextHAlignment::CENTER, TextVAlignment::CENTER, 0.5f, 0.5f},
        {TextHAlignment::RIGHT, TextVAlignment::BOTTOM, 1, 1},
    };
    for (const Case& c : cases) {
        // Labels left from the previous case would add their ink to the box found for this one.
        scene->removeAllChildren();
        LabelTTF* label = LabelTTF::create(kBlock, kLatinFont, 40, Size(300, 200), c.h, c.v);
        label->setAnchorPoint(Vec2(0, 0));
        label->setPosition(Vec2(100, 500));
        label->setColor(Color3B(255, 0, 0));
        scene->addChild(label);
        Image frame = drawFrame();
        InkBox ink = findInk(frame);
        ASSERT_FALSE(ink.empty());
        // The box spans canvas x 100..400 and y 500..700, that is image rows 580..780.
        int boxLeft = 100, boxTop = 1280 - 700;
        int inkWidth = ink.right - ink.left + 1, inkHeight = ink.bottom - ink.top + 1;
        float freeX = 300.0f - inkWidth, freeY = 200.0f - inkHeight;
        // The expected gap is a share of the room left over. If the ink were 20 wide, 280 would be
        // free and centring would expect 140, give or take 0.15 * 280 + 4 = 46, so left (0) and
        // right (280) cannot be mistaken for it. The slack is there because lines are aligned, not
        // ink, and a glyph need not fill its line.
        EXPECT_NEAR(ink.left - boxLeft, c.expectLeftGap * freeX, 0.15f * freeX + 4) << int(c.h);
        EXPECT_NEAR(ink.top - boxTop, c.expectTopGap * freeY, 0.15f * freeY + 12) << int(c.v);
        uint32_t centre = frame.pixel((ink.left + ink.right) / 2, (ink.top + ink.bottom) / 2);
        // The mask drops alpha and compares the colour alone.
        EXPECT_EQ(centre & 0xFFFFFF00u, 0xFF000000u) << std::hex << centre;  // red, tinted
    }
}

TEST_F(LabelTTFTest, LinesAreAlignedWithinTheBox) {
    LabelTTF* label = LabelTTF::create(std::string(kBlock) + "\n" + kBlock + kBlock + kBlock, kLatinFont, 30,
                                       Size(300, 0), TextHAlignment::RIGHT);
    const Image& picture = label->getTexture()->getImage();
    // Both lines end at the right edge of the picture.
    float line = label->getTextLayout().lineHeight;
    // Pixels are sorted into lines by row: those above one line height belong to the single block,
    // the rest to the three blocks.
    InkBox first, second;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            if ((picture.pixel(x, y) & 0xFF) > 128) {
                InkBox& b = y < line ? first : second;
                b.left = std::min(b.left, x);
                b.right = std::max(b.right, x);
            }
    ASSERT_FALSE(first.empty());
    ASSERT_FALSE(second.empty());
    EXPECT_NEAR(first.right, second.right, 2);
    // Equal right edges alone would also hold for two lines of the same length; the shorter line
    // starting further right shows that it was really moved.
    EXPECT_GT(first.left, second.left + 20);
}

TEST_F(LabelTTFTest, EveryScriptDrawsInkForEachRun) {
    LabelTTF* label = LabelTTF::create("Aa 한글 カナ 漢字 繁體 ไทย Việt", kKoreanFont, 30);
    const TextLayout& layout = label->getTextLayout();
    EXPECT_EQ(layout.missingGlyphs, 0);
    ASSERT_EQ(layout.lines.size(), 1u);
    const Image& picture = label->getTexture()->getImage();
    for (const TextRun& run : layout.lines[0].runs) {
        // Spaces have a width but no ink, so a run that is just a space cannot be checked this
        // way.
        if (run.text == " ") continue;
        // Layout positions serve directly as picture columns because this label has no box and its
        // single line starts at the left edge. A run without ink would mean that its font was
        // chosen but its glyphs never reached the picture.
        EXPECT_TRUE(columnsHaveInk(picture, int(run.x), int(run.x + run.width))) << run.text << " " << run.fontPath;
    }
}

TEST_F(LabelTTFTest, TextTallerThanTheBoxIsCutToIt) {
    std::string many;
    // Thirty lines of 30 unit text need far more than the 100 units of height given.
    for (int i = 0; i < 30; ++i) many += "line\n";
    LabelTTF* label = LabelTTF::create(many, kLatinFont, 30, Size(200, 100), TextHAlignment::CENTER,
                                       TextVAlignment::CENTER);
    EXPECT_FALSE(label->getTextLayout().fits);
    ASSERT_NE(label->getTexture(), nullptr);
    EXPECT_LE(label->getTexture()->getPixelsHigh(), 100);
    EXPECT_EQ(label->getContentSize(), Size(200, 100));

    // A runaway text without a box stays within a bounded picture.
    std::string long_(20000, 'W');
    LabelTTF* runaway = LabelTTF::create(long_, kLatinFont, 30);
    ASSERT_NE(runaway->getTexture(), nullptr);
    EXPECT_LE(runaway->getTexture()->getPixelsWide(), 4096);
}

TEST_F(LabelTTFTest, OpacityAndParentFadeReachTheGlyphs) {
    Node* parent = Node::create();
    parent->setOpacity(128);
    scene->addChild(parent);
    LabelTTF* label = LabelTTF::create(kBlock, kLatinFont, 60);
    label->setPosition(Vec2(360, 640));
    parent->addChild(label);
    Image frame = drawFrame();
    // White ink at opacity 128 ends up near 128, right at the default threshold, where rounding
    // down to 127 would make it vanish. The lower value keeps it visible.
    InkBox ink = findInk(frame, 40);
    ASSERT_FALSE(ink.empty());
    uint32_t centre = frame.pixel((ink.left + ink.right) / 2, (ink.top + ink.bottom) / 2);
    int red = centre >> 24;
    // The label itself is fully opaque, so the result is 255 * 128 / 255 = 128; a fade that
    // stopped at the parent would leave 255.
    EXPECT_NEAR(red, 128, 3);
}

namespace {

// A minimal application: a white layer, added first so that it lies behind, and a two-line message
// in mixed scripts centred on (360, 640).
struct MessageApp : Application {
    bool applicationDidFinishLaunching() override {
        Director* director = Director::getInstance();
        director->getOpenGLView()->setDesignResolutionSize(720, 1280, ResolutionPolicy::FixedWidth);
        Scene* scene = Scene::create();
        LabelTTF* message = LabelTTF::create("카드를 강화할까요?\nไทย 日本語", kKoreanFont, 30, Size(400, 260),
                                             TextHAlignment::CENTER, TextVAlignment::CENTER);
        message->setColor(Color3B(96, 62, 34));
        message->setPosition(Vec2(360, 640));
        scene->addChild(LayerColor::create(Color4B(255, 255, 255, 255)));
        scene->addChild(message);
        director->runWithScene(scene);
        return true;
    }
    void applicationDidEnterBackground() override {}
    void applicationWillEnterForeground() override {}
};

}  // namespace

TEST(LabelTTFDriverTest, ScreenshotShowsTheMessageInItsBox) {
    Director::getInstance()->reset();
    TextLayout::setFallbackFonts({kCjkFont, kThaiFont});
    TempDir dir;
    {
        // The application and the driver live in this inner block so that both are gone before the
        // fallback fonts are cleared.
        MessageApp app;
        HeadlessDriver driver;
        ASSERT_TRUE(driver.start(app, 1080, 2400));
        driver.step();
        ASSERT_TRUE(driver.screenshot(dir.file("shot.png")));
        EXPECT_EQ(driver.missingAssetCount(), 0);
        Size canvas = driver.canvasSize();
        Image shot;
        ASSERT_TRUE(shot.loadFromFile(dir.file("shot.png")));
        // Dark ink on white, all of it inside the 400 x 260 box around the centre.
        int inkLeft = shot.width(), inkRight = -1, inkTop = shot.height(), inkBottom = -1;
        for (int y = 0; y < shot.height(); ++y)
            for (int x = 0; x < shot.width(); ++x)
                if ((shot.pixel(x, y) >> 24) < 160) {
                    inkLeft = std::min(inkLeft, x), inkRight = std::max(inkRight, x);
                    inkTop = std::min(inkTop, y), inkBottom = std::max(inkBottom, y);
                }
        // Without this check a blank screenshot would carry its starting values into the
        // comparisons below.
        ASSERT_GE(inkRight, 0);
        // Screenshot pixels are divided by these factors to get canvas units, so the checks do not
        // depend on the size of the picture.
        float sx = shot.width() / canvas.width, sy = shot.height() / canvas.height;
        // The message sits 640 above the bottom edge, while image rows count from the top. On a
        // canvas 1600 high its middle would be at 960.
        float midX = canvas.width / 2, midY = canvas.height - 640;
        EXPECT_GE(inkLeft / sx, midX - 200);
        EXPECT_LE(inkRight / sx, midX + 200);
        EXPECT_GE(inkTop / sy, midY - 130);
        EXPECT_LE(inkBottom / sy, midY + 130);
        // Two lines, centred: about as much room above the ink as below it.
        EXPECT_NEAR(inkTop / sy - (midY - 130), (midY + 130) - inkBottom / sy, 20);
    }
    TextLayout::setFallbackFonts({});
}
