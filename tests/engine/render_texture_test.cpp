/*
 * Draws nodes into an in-memory picture and checks its pixels, the files saved from it and its use
 * as a node in a scene. A picture is made either by begin or beginWithClear, visitNode and end, or
 * by renderRunningScene, which captures what the director is running. After that the image can be
 * read, saved or shown. Pixel checks turn canvas y into a row counted from the top.
 */
#include <gtest/gtest.h>

#include "engine/Layer.h"
#include "engine/RenderTexture.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "engine/Texture2D.h"
#include "engine/render/SdlOffscreenRenderer.h"
#include "tests/engine/PictureFixture.h"

using namespace engine;
using namespace testpics;

namespace {

// Sends saved files to a folder under the fixture's own path. FileUtils is shared by the whole
// process, so the former writable path is kept and put back after each test.
class RenderTextureTest : public PictureFixture {
protected:
    void SetUp() override {
        PictureFixture::SetUp();
        savedWritable_ = FileUtils::getInstance()->getWritablePath();
        FileUtils::getInstance()->setWritablePath(path("writable"));
        writePicture("red.png", solid(8, 8, RED));
    }
    void TearDown() override {
        FileUtils::getInstance()->setWritablePath(savedWritable_);
        PictureFixture::TearDown();
    }
    std::string savedWritable_;
};

}  // namespace

TEST_F(RenderTextureTest, DrawsNodesWhereTheyStandAndSavesAPng) {
    Node* parent = Node::create();
    // The parent's (4, 2) plus the sprite's (6, 6) puts the sprite's bottom left corner at (10,
    // 8), although only the sprite is visited.
    parent->setPosition(4, 2);
    Sprite* sprite = Sprite::create("red.png");
    sprite->setAnchorPoint(Vec2(0, 0));
    sprite->setPosition(6, 6);
    parent->addChild(sprite);

    RenderTexture* target = RenderTexture::create(32, 24);
    target->begin();
    target->visitNode(sprite);  // the parent's move applies
    target->end();
    const Image& picture = target->getImage();
    ASSERT_EQ(picture.width(), 32);
    ASSERT_EQ(picture.height(), 24);
    // Canvas (10..18, 8..16), y up; rows of the picture run top down.
    EXPECT_EQ(hex(picture.pixel(10, 23 - 8)), hex(RED));
    // x 17 and y 15 are the last covered column and row; the next two checks step one pixel
    // outside, where the picture keeps its clear colour.
    EXPECT_EQ(hex(picture.pixel(17, 23 - 15)), hex(RED));
    EXPECT_EQ(hex(picture.pixel(9, 23 - 8)), hex(CLEAR));
    EXPECT_EQ(hex(picture.pixel(10, 23 - 16)), hex(CLEAR));

    // A bare file name is resolved against the writable path.
    ASSERT_TRUE(target->saveToFile("shot.png"));
    Image saved;
    ASSERT_TRUE(saved.loadFromFile(path("writable/shot.png")));
    EXPECT_EQ(saved.width(), 32);
    // Row 15 is 23 - 8, the same corner pixel as checked in memory.
    EXPECT_EQ(hex(saved.pixel(10, 15)), hex(RED));
}

TEST_F(RenderTextureTest, TheRunningSceneBecomesTheSharePicture) {
    Scene* scene = Scene::create();
    scene->addChild(LayerColor::create(Color4B(0, 0, 255, 255)));
    Sprite* sprite = Sprite::create("red.png");
    sprite->setPosition(100, 100);
    scene->addChild(sprite);
    Director::getInstance()->runWithScene(scene);
    Size win = Director::getInstance()->getWinSize();

    RenderTexture* shot = RenderTexture::create(int(win.width), int(win.height));
    shot->setPosition(win.width / 2, win.height / 2);
    ASSERT_TRUE(shot->renderRunningScene());
    // A full path is taken as it stands, so this lands in the same folder as a bare name would.
    std::string file = FileUtils::getInstance()->getWritablePath() + "/imageNameToSave.png";
    ASSERT_TRUE(shot->saveToFile(file));
    Image saved;
    ASSERT_TRUE(saved.loadFromFile(path("writable/imageNameToSave.png")));
    EXPECT_EQ(saved.width(), int(win.width));
    EXPECT_EQ(saved.height(), int(win.height));
    // The sprite covers 96..104 both ways; row height - 100 is y 99, inside it.
    EXPECT_EQ(hex(saved.pixel(100, saved.height() - 100)), hex(RED));
    EXPECT_EQ(hex(saved.pixel(10, 10)), hex(BLUE));
}

// The share picture is drawn by the renderer on show from the device copies it
// holds: a picture it has let go of is not read from its file again, the pixels are
// those a renderer of its own draws, and the screen's next frame is as before.
TEST_F(RenderTextureTest, TheSharePictureComesFromTheShownRenderersOwnCopies) {
    writePicture("glass.png", solid(16, 16, 0x00FF0080));
    SdlOffscreenRenderer screen;
    Director* director = Director::getInstance();
    director->setRenderer(&screen);
    Scene* scene = Scene::create();
    scene->addChild(LayerColor::create(Color4B(0, 0, 255, 255)));
    Sprite* red = Sprite::create("red.png");
    red->setPosition(100, 100);
    // Scaled to 28 points, the red square covers 86..114 and the half-transparent glass overlaps
    // it at x 96..112, so the comparison takes in scaling and blending.
    red->setScale(3.5f);
    scene->addChild(red);
    Sprite* glass = Sprite::create("glass.png");
    glass->setPosition(104, 98);
    scene->addChild(glass);
    director->runWithScene(scene);
    // One frame gives the screen renderer its device copies, after which the file pictures release
    // their pixels. The check on Released below makes sure the test starts from that state.
    director->mainLoop(1.0f / 60);
    Image before;
    ASSERT_TRUE(screen.readFrame(before));
    ASSERT_EQ(red->getTexture()->getPixelState(), PixelState::Released);
    Size win = director->getWinSize();

    // The reference picture must be drawn while the files still exist, because a separate renderer
    // cannot use the copies the screen holds.
    RenderTexture* own = RenderTexture::create(int(win.width), int(win.height));
    own->begin();
    own->visitNode(scene);
    own->end();
    const Image& drawnApart = own->getImage();
    // The files go: a picture read again now would fail and draw nothing.
    ASSERT_EQ(std::remove(path("red.png").c_str()), 0);
    ASSERT_EQ(std::remove(path("glass.png").c_str()), 0);

    RenderTexture* shot = RenderTexture::create(int(win.width), int(win.height));
    ASSERT_TRUE(shot->renderRunningScene());
    EXPECT_EQ(red->getTexture()->getPixelState(), PixelState::Released) << "not read from its file again";
    EXPECT_EQ(glass->getTexture()->getPixelState(), PixelState::Released);
    EXPECT_EQ(missingAssetCount(), 0);
    const Image& shared = shot->getImage();
    ASSERT_EQ(shared.width(), drawnApart.width());
    ASSERT_EQ(shared.height(), drawnApart.height());
    // Differences are counted rather than asserted one by one, so a failure reports how many
    // pixels are off.
    int differing = 0;
    for (int y = 0; y < shared.height(); ++y)
        for (int x = 0; x < shared.width(); ++x) differing += shared.pixel(x, y) != drawnApart.pixel(x, y);
    EXPECT_EQ(differing, 0);
    // Column 88 is inside the red square but left of the glass, which starts at 96, so the red is
    // unblended.
    EXPECT_EQ(hex(shared.pixel(88, shared.height() - 88)), hex(RED));

    // Another frame on the same renderer shows whether the capture left its canvas or state
    // altered.
    director->mainLoop(1.0f / 60);
    Image after;
    ASSERT_TRUE(screen.readFrame(after));
    ASSERT_EQ(after.width(), before.width());
    int changed = 0;
    for (int y = 0; y < after.height(); ++y)
        for (int x = 0; x < after.width(); ++x) changed += after.pixel(x, y) != before.pixel(x, y);
    EXPECT_EQ(changed, 0) << "the screen draws on as before";
    // The renderer is local to this test, so the director must let go of it before it is
    // destroyed.
    director->setRenderer(nullptr);
}

TEST_F(RenderTextureTest, ShowsItsPictureWhenPlacedInAScene) {
    RenderTexture* target = RenderTexture::create(8, 8);
    // Clearing alone, with no node visited, already makes a full picture.
    target->beginWithClear(Color4B(0, 255, 0, 255));
    target->end();
    // The 8x8 picture is centred on its position and covers 16..24 both ways: 16 and 23 are its
    // outermost pixels, 24 is already outside.
    target->setPosition(20, 20);
    SdlOffscreenRenderer renderer;
    renderNode(renderer, target, Size(40, 40));
    Image frame;
    ASSERT_TRUE(renderer.readFrame(frame));
    EXPECT_EQ(hex(frame.pixel(16, 39 - 16)), hex(GREEN));
    EXPECT_EQ(hex(frame.pixel(23, 39 - 23)), hex(GREEN));
    EXPECT_EQ(hex(frame.pixel(24, 39 - 20)), hex(BLACK));
    // A second picture replaces the first.
    target->beginWithClear(Color4B(255, 0, 0, 255));
    target->end();
    renderNode(renderer, target, Size(40, 40));
    ASSERT_TRUE(renderer.readFrame(frame));
    EXPECT_EQ(hex(frame.pixel(20, 19)), hex(RED));
}

TEST_F(RenderTextureTest, FailuresAreLoggedAndNothingBreaks) {
    RenderTexture* target = RenderTexture::create(16, 16);
    EXPECT_FALSE(target->saveToFile("early.png"));  // nothing drawn yet
    target->visitNode(Sprite::create("red.png"));    // outside begin/end
    EXPECT_FALSE(target->renderRunningScene());     // no scene
    // An empty begin and end gives the target a picture, so the next two saves fail because of
    // their paths and not for want of something to save.
    target->begin();
    target->end();
    EXPECT_FALSE(target->saveToFile(path("no/such/dir/shot.png")));
    EXPECT_FALSE(target->saveToFile(""));
    // Zero, negative and oversized dimensions still yield an object, and the usual sequence of
    // calls must run through on it; only the save reports failure.
    for (auto size : {std::pair<int, int>{0, 0}, {-5, 10}, {100000, 10}}) {
        RenderTexture* bad = RenderTexture::create(size.first, size.second);
        ASSERT_NE(bad, nullptr);
        bad->begin();
        bad->visitNode(Sprite::create("red.png"));
        bad->end();
        EXPECT_FALSE(bad->saveToFile("bad.png")) << size.first;
    }
    // This is a lower bound: the test pins down that failures are logged, not the exact number of
    // messages.
    EXPECT_GE(logged("RenderTexture: "), 5);
}
