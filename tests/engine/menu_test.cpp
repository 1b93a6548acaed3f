/*
 * Drives menus with simulated fingers on a running scene and checks which item calls back, who
 * else sees the touch, and how draw order, clipping, visibility and scale change the hit. Buttons
 * append to two shared vectors, so a test reads its whole history of presses and the counts build
 * up through the test body. The picture tests extend the same fixture with PNG files in a
 * temporary asset root and read back rendered pixels to learn which picture an item shows.
 */
#include "engine/Menu.h"

#include <gtest/gtest.h>

#include "engine/FileUtils.h"
#include "engine/Image.h"
#include "engine/Log.h"
#include "engine/MenuItemImage.h"
#include "engine/TextureCache.h"
#include "engine/render/SdlOffscreenRenderer.h"
#include "text_test_support.h"

#include <string>
#include <vector>

#include "engine/AutoreleasePool.h"
#include "engine/Director.h"
#include "engine/Layer.h"
#include "engine/Scene.h"
#include "engine/ScrollView.h"
#include "text_touch_support.h"

using namespace engine;
using namespace texttest;

namespace {

class MenuTest : public RunningSceneTest {
protected:
    // A 100 x 60 button centred on the menu's origin, recording its presses.
    MenuItem* button(const std::string& name) {
        // The name is captured by value because the callback runs long after this call has
        // returned, while the vectors are reached through the fixture.
        MenuItem* item = MenuItem::create([this, name](Ref* sender) {
            pressed.push_back(name);
            senders.push_back(sender);
        });
        item->setContentSize(Size(100, 60));
        return item;
    }
    Menu* menuAt(Vec2 position, MenuItem* item) {
        Menu* menu = Menu::create(item, nullptr);
        menu->setPosition(position);
        scene->addChild(menu);
        return menu;
    }
    std::vector<std::string> pressed;
    // Raw pointers, compared for identity only; an entry here does not keep its item alive.
    std::vector<Ref*> senders;
};

}  // namespace

TEST_F(MenuTest, TapOnTheItemCallsBackWithTheItemAsSender) {
    MenuItem* ok = button("ok");
    menuAt(Vec2(360, 200), ok);
    // The button spans x 310 to 410 and y 170 to 230, so the second tap is one unit inside the
    // corner, the third exactly on it and the fourth one unit past the right edge. Three of the
    // four taps count.
    tap(Vec2(360, 200));
    tap(Vec2(409, 229));  // inside, near a corner
    tap(Vec2(410, 230));  // the corner itself counts
    tap(Vec2(411, 200));  // just outside
    EXPECT_EQ(pressed, (std::vector<std::string>{"ok", "ok", "ok"}));
    ASSERT_FALSE(senders.empty());
    EXPECT_EQ(senders[0], ok);
}

TEST_F(MenuTest, SelectedWhileTheFingerIsDownAndActivatedOnLiftInside) {
    MenuItem* ok = button("ok");
    menuAt(Vec2(360, 200), ok);
    Finger f(Vec2(350, 210));
    f.down();
    EXPECT_TRUE(ok->isSelected());
    EXPECT_TRUE(pressed.empty());
    f.moveTo(Vec2(600, 600));  // slides off: no longer selected
    EXPECT_FALSE(ok->isSelected());
    f.moveTo(Vec2(370, 190));  // and back on
    EXPECT_TRUE(ok->isSelected());
    f.up();
    EXPECT_FALSE(ok->isSelected());
    // One press for the whole gesture: neither sliding off nor coming back may have fired the
    // callback, only the lift.
    EXPECT_EQ(pressed.size(), 1u);

    // The next two gestures must leave the count at the one press made above.
    Finger away(Vec2(360, 200));
    away.down();
    away.moveTo(Vec2(360, 500));
    away.up();
    EXPECT_EQ(pressed.size(), 1u);  // lifted outside: nothing

    // A cancel over the item clears the selection as a lift does, but must not activate it.
    Finger cancelled(Vec2(360, 200));
    cancelled.down();
    cancelled.cancel();
    EXPECT_FALSE(ok->isSelected());
    EXPECT_EQ(pressed.size(), 1u);
}

TEST_F(MenuTest, MenuSwallowsTheTouchItHitsAndPassesTheRestOn) {
    TouchCountingLayer* layer = TouchCountingLayer::make();
    scene->addChild(layer);
    menuAt(Vec2(360, 200), button("ok"));
    // A swallowed touch has to hide its end from the layer as well as its beginning, so both
    // counters are checked. The later tap at (100, 900) misses the button's box and reaches the
    // layer even though the menu is still there.
    tap(Vec2(360, 200));
    EXPECT_EQ(layer->began, 0);
    EXPECT_EQ(layer->ended, 0);
    tap(Vec2(100, 900));
    EXPECT_EQ(layer->began, 1);
    EXPECT_EQ(layer->ended, 1);
    EXPECT_EQ(pressed.size(), 1u);
}

TEST_F(MenuTest, MenuGoesBeforeAScrollViewUnderIt) {
    Layer* content = Layer::create();
    content->setContentSize(Size(720, 3000));
    ScrollView* view = ScrollView::create(Size(720, 424), content);
    view->setDirection(ScrollViewDirection::VERTICAL);
    scene->addChild(view);
    Menu* menu = Menu::create(button("in-list"), nullptr);
    menu->setPosition(Vec2(360, 200));
    content->addChild(menu);
    tap(Vec2(360, 200));
    EXPECT_EQ(pressed.size(), 1u);
    // The tap lies inside both the button and the 720 x 424 view, so a view that had taken the
    // finger first could have started a drag.
    EXPECT_FALSE(view->isDragging());
}

TEST_F(MenuTest, ButtonScrolledOutOfAClippingViewCannotBePressed) {
    Layer* content = Layer::create();
    content->setContentSize(Size(720, 3000));
    ScrollView* view = ScrollView::create(Size(720, 424), content);
    view->setDirection(ScrollViewDirection::VERTICAL);
    view->setPosition(Vec2(0, 100));
    scene->addChild(view);
    Menu* menu = Menu::create(button("row"), nullptr);
    menu->setPosition(Vec2(360, 400));  // world y 500: straddles the view's top edge at y 524
    content->addChild(menu);
    // The button covers world y 470 to 530 and the view y 100 to 524. A tap at 520 is inside both,
    // while 528 is on the button only.
    tap(Vec2(360, 520));
    EXPECT_EQ(pressed.size(), 1u);
    tap(Vec2(360, 528));  // on the button, but above the view where it is clipped away
    EXPECT_EQ(pressed.size(), 1u);
    // The same point now counts, which shows that the clipping was what refused it and not the
    // button's own box.
    view->setClippingToBounds(false);
    tap(Vec2(360, 528));
    EXPECT_EQ(pressed.size(), 2u);
}

TEST_F(MenuTest, IgnoresTouchesWhenHiddenDisabledOrNotRunning) {
    MenuItem* ok = button("ok");
    Menu* menu = menuAt(Vec2(360, 200), ok);
    Node* parent = Node::create();
    scene->addChild(parent);

    // Each switch is put back before the next one is tried, so every tap is blocked by a single
    // cause.
    menu->setVisible(false);
    tap(Vec2(360, 200));
    menu->setVisible(true);
    menu->setEnabled(false);
    tap(Vec2(360, 200));
    menu->setEnabled(true);
    ok->setEnabled(false);
    tap(Vec2(360, 200));
    ok->setEnabled(true);
    ok->setVisible(false);
    tap(Vec2(360, 200));
    ok->setVisible(true);
    EXPECT_TRUE(pressed.empty());

    // Moved under a hidden parent.
    menu->retain();
    // The extra reference taken above carries the menu across the gap between its two parents;
    // without it, removal could drop the last reference before addChild takes a new one.
    menu->removeFromParent();
    // The new parent stays at its default position, so the button is still under (360, 200) and
    // the same tap point works.
    parent->addChild(menu);
    menu->release();
    parent->setVisible(false);
    tap(Vec2(360, 200));
    EXPECT_TRUE(pressed.empty());
    parent->setVisible(true);
    tap(Vec2(360, 200));
    EXPECT_EQ(pressed.size(), 1u);

    // Off the stage: not registered at all.
    Menu* loose = Menu::create(button("loose"), nullptr);
    loose->setPosition(Vec2(100, 100));
    // The tap falls on the loose menu's own position, so a wrong place is not the reason for its
    // silence.
    tap(Vec2(100, 100));
    EXPECT_EQ(pressed.size(), 1u);
    EXPECT_FALSE(Director::getInstance()->getTouchDispatcher()->hasDelegate(static_cast<TargetedTouchDelegate*>(loose)));
}

TEST_F(MenuTest, TheMenuDrawnOnTopIsAskedFirst) {
    Menu* below = menuAt(Vec2(360, 200), button("below"));
    Menu* above = Menu::create(button("above"), nullptr);
    above->setPosition(Vec2(360, 200));
    scene->addChild(above, 10);
    // Raised after it was added, yet still under the other menu's 10.
    below->setLocalZOrder(5);
    Director::getInstance()->mainLoop(1.0f / 60);  // drawing sets the order
    tap(Vec2(360, 200));
    // A single name also shows that the touch was not handed on to the lower menu after the upper
    // one took it.
    EXPECT_EQ(pressed, (std::vector<std::string>{"above"}));
}

TEST_F(MenuTest, ItemsInOneMenuHitByTheirOwnBoxes) {
    MenuItem* left = button("left");
    MenuItem* right = button("right");
    MenuItem* small = button("small");
    small->setScale(0.5f);
    Menu* menu = Menu::create(left, right, small, nullptr);
    // Alignment uses scaled widths: 100 + 20 + 100 + 20 + 50 makes 290, so the row starts at x
    // -145. The centres then fall at -145 + 50 = -95, -25 + 50 = 25 and 95 + 25 = 120.
    menu->alignItemsHorizontally(20);
    menu->setPosition(Vec2(360, 640));
    scene->addChild(menu);
    EXPECT_EQ(left->getPosition(), Vec2(-95, 0));
    EXPECT_EQ(right->getPosition(), Vec2(25, 0));
    EXPECT_EQ(small->getPosition(), Vec2(120, 0));
    tap(Vec2(360 - 95, 640));
    tap(Vec2(360 + 25, 640));
    // At half scale the box reaches 25 across and 15 up from its centre, so an offset of (24, 14)
    // is just inside. The next tap's offset of 30 would hit only if the full half-width of 50 were
    // used.
    tap(Vec2(360 + 120 + 24, 640 + 14));
    tap(Vec2(360 + 120 + 30, 640));  // inside the unscaled size only
    EXPECT_EQ(pressed, (std::vector<std::string>{"left", "right", "small"}));
}

TEST_F(MenuTest, CallbackMayRemoveTheMenu) {
    // Declared before the item because each needs the other: the callback captures this variable
    // by reference and it is filled in once the menu exists.
    Menu* menu = nullptr;
    MenuItem* close = MenuItem::create([&](Ref*) {
        pressed.push_back("close");
        // This runs while the menu is still handling the touch, so the menu and the item have to
        // outlive their own removal until the callback has returned.
        menu->removeFromParent();
    });
    close->setContentSize(Size(80, 80));
    menu = menuAt(Vec2(600, 1100), close);
    tap(Vec2(600, 1100));
    EXPECT_EQ(pressed.size(), 1u);
    Director::getInstance()->mainLoop(1.0f / 60);  // the pool lets go of them here
    // The same spot again, to check that the removed menu no longer receives touches.
    tap(Vec2(600, 1100));
    EXPECT_EQ(pressed.size(), 1u);
}

TEST_F(MenuTest, ItemRemovedWhileHeldIsNotActivated) {
    MenuItem* ok = button("ok");
    menuAt(Vec2(360, 200), ok);
    Finger f(Vec2(360, 200));
    f.down();
    ok->removeFromParent();
    // Removal gave up the menu's reference and this gives up the pool's, so the test no longer
    // holds the item. Do not read ok after this line.
    AutoreleasePool::getInstance()->clear();
    f.up();
    EXPECT_TRUE(pressed.empty());
}

TEST_F(MenuTest, SecondFingerWhileOneIsHeldIsIgnored) {
    MenuItem* a = button("a");
    MenuItem* b = button("b");
    menuAt(Vec2(200, 200), a);
    Menu* other = menuAt(Vec2(500, 200), b);
    Finger first(Vec2(200, 200), 1);
    first.down();
    // This finger lands on the same button, whose box runs from y 170 to 230. If its lift were
    // taken for the first finger's, the button would fire early or twice.
    Finger second(Vec2(200, 210), 2);
    second.down();
    second.up();
    first.up();
    EXPECT_EQ(pressed, (std::vector<std::string>{"a"}));
    (void)other;
}

TEST_F(MenuTest, MenuAtDefaultPositionUsesCanvasPoints) {
    MenuItem* item = button("origin");
    item->setPosition(Vec2(50, 30));
    Menu* menu = Menu::create(item, nullptr);
    scene->addChild(menu);
    EXPECT_EQ(menu->getPosition(), Vec2(0, 0));
    // With the menu at the origin the item's box runs from (0, 0) to (100, 60) in canvas points,
    // so both this tap and the one at (1, 1) are inside it.
    tap(Vec2(50, 30));
    tap(Vec2(1, 1));
    tap(Vec2(-5, -5));  // outside the canvas
    EXPECT_EQ(pressed, (std::vector<std::string>{"origin", "origin"}));
}

namespace {

class MenuItemImageTest : public MenuTest {
protected:
    void SetUp() override {
        MenuTest::SetUp();
        savedRoot_ = FileUtils::getInstance()->getAssetRoot();
        FileUtils::getInstance()->setAssetRoot(dir.path);
        // Three flat colours, so that one canvas pixel tells which picture is showing: red for
        // normal, blue for pressed, grey for disabled.
        picture("ScenePopup/popup_btn_ok.png", 0xFF0000FFu);
        picture("ScenePopup/popup_btn_ok_on.png", 0x0000FFFFu);
        picture("ScenePopup/popup_btn_off.png", 0x808080FFu);
        // Starts the count from zero, since one test expects an exact number of missing pictures.
        resetMissingAssets();
    }
    void TearDown() override {
        MenuTest::TearDown();
        // The cache is shared between tests and these file names are used again by each one, so a
        // texture left here could be served in place of the next test's own file.
        TextureCache::getInstance()->removeAllTextures();
        FileUtils::getInstance()->setAssetRoot(savedRoot_);
        resetMissingAssets();
    }
    void picture(const std::string& name, uint32_t rgba) {
        dir.write(name, "");
        Image image(100, 60);
        image.fill(rgba);
        // A failed ASSERT returns from this helper only; SetUp would go on to write the next
        // picture.
        ASSERT_TRUE(image.savePNG(dir.file(name)));
    }
    // Draws one whole frame into an offscreen renderer and returns the colour at a canvas point.
    // It also advances the director by a sixtieth of a second.
    uint32_t canvasPixel(Vec2 at) {
        SdlOffscreenRenderer renderer;
        Director::getInstance()->setRenderer(&renderer);
        Director::getInstance()->mainLoop(1.0f / 60);
        // The renderer lives on this function's stack, so the director must let go of the pointer
        // before the function returns.
        Director::getInstance()->setRenderer(nullptr);
        Image frame;
        // EXPECT and not ASSERT, because a fatal assertion cannot be used in a function that
        // returns a value.
        EXPECT_TRUE(renderer.readFrame(frame));
        // Canvas y grows upwards and image rows grow downwards on a canvas 1280 high: a point at y
        // 200 is read from row 1079.
        return frame.pixel(int(at.x), 1280 - 1 - int(at.y));
    }
    TempDir dir;
    std::string savedRoot_;
};

}  // namespace

TEST_F(MenuItemImageTest, ShowsThePressedPictureWhileHeld) {
    MenuItemImage* ok = MenuItemImage::create("ScenePopup/popup_btn_ok.png", "ScenePopup/popup_btn_ok_on.png",
                                              [this](Ref* sender) { senders.push_back(sender); });
    EXPECT_EQ(ok->getContentSize(), Size(100, 60));
    menuAt(Vec2(360, 200), ok);
    EXPECT_EQ(canvasPixel(Vec2(360, 200)), 0xFF0000FFu);
    Finger f(Vec2(360, 200));
    f.down();
    EXPECT_EQ(canvasPixel(Vec2(360, 200)), 0x0000FFFFu);
    EXPECT_EQ(canvasPixel(Vec2(305, 200)), 0x000000FFu);  // nothing outside the button
    f.up();
    EXPECT_EQ(canvasPixel(Vec2(360, 200)), 0xFF0000FFu);
    ASSERT_EQ(senders.size(), 1u);
    EXPECT_EQ(senders[0], ok);
}

TEST_F(MenuItemImageTest, DisabledLookAndNoCallback) {
    MenuItemImage* ok = MenuItemImage::create("ScenePopup/popup_btn_ok.png", "ScenePopup/popup_btn_ok_on.png",
                                              "ScenePopup/popup_btn_off.png", [this](Ref* s) { senders.push_back(s); });
    menuAt(Vec2(360, 200), ok);
    ok->setEnabled(false);
    EXPECT_EQ(canvasPixel(Vec2(360, 200)), 0x808080FFu);
    tap(Vec2(360, 200));
    EXPECT_TRUE(senders.empty());
    ok->setEnabled(true);
    EXPECT_EQ(canvasPixel(Vec2(360, 200)), 0xFF0000FFu);

    // Without a disabled picture the normal one stays.
    MenuItemImage* plain = MenuItemImage::create("ScenePopup/popup_btn_ok.png", "ScenePopup/popup_btn_ok_on.png");
    // Placed at y 600 so that it does not overlap the first button, which is still on the scene.
    menuAt(Vec2(360, 600), plain);
    plain->setEnabled(false);
    EXPECT_EQ(canvasPixel(Vec2(360, 600)), 0xFF0000FFu);
}

TEST_F(MenuItemImageTest, MissingPicturesAreLoggedAndLeaveNothingToHit) {
    // Must exist before the item is created, as the messages are logged during creation.
    LogCapture log;
    MenuItemImage* ghost = MenuItemImage::create("SceneMenu/missing.png", "SceneMenu/missing_on.png",
                                                 [this](Ref* s) { senders.push_back(s); });
    ASSERT_NE(ghost, nullptr);
    EXPECT_EQ(ghost->getContentSize(), Size(0, 0));
    menuAt(Vec2(360, 200), ghost);
    // Exactly on the item's point. Edges count as hits for other buttons, so a box of zero size
    // needs this check of its own.
    tap(Vec2(360, 200));
    EXPECT_TRUE(senders.empty());
    EXPECT_EQ(log.count("SceneMenu/missing.png"), 1);
    // One each for the normal and the pressed picture. Read before the next item is made, which
    // names another missing file.
    EXPECT_EQ(missingAssetCount(), 2);

    // A missing pressed picture only: the button still works and keeps its normal look.
    MenuItemImage* half = MenuItemImage::create("ScenePopup/popup_btn_ok.png", "ScenePopup/gone_on.png",
                                                [this](Ref* s) { senders.push_back(s); });
    menuAt(Vec2(360, 600), half);
    Finger f(Vec2(360, 600));
    f.down();
    EXPECT_EQ(canvasPixel(Vec2(360, 600)), 0xFF0000FFu);
    f.up();
    EXPECT_EQ(senders.size(), 1u);
}
