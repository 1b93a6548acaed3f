/*
 * Drives a ScrollView with synthetic fingers and hand-stepped frames, and compares its content
 * offset with figures worked out from the view and content sizes. For content larger than the
 * view, the offset runs from view size minus content size up to 0, so scrolled positions are
 * negative. A typical test builds the fixture's list, sets a starting offset, sends down, moves
 * and up through a Finger, and reads the offset back; tests of motion over time also step the
 * director. The first move past the drag threshold only starts a drag, which is why many tests
 * send a small move before the one they measure. The clipping tests read rectangles from a
 * recording renderer, and the driver test runs a small application instead of the fixture's scene.
 */
#include "engine/ScrollView.h"

#include <gtest/gtest.h>

#include "engine/Application.h"
#include "engine/AutoreleasePool.h"
#include "engine/Director.h"
#include "engine/GLView.h"
#include "engine/Layer.h"
#include "engine/Menu.h"
#include "engine/Scene.h"
#include "engine/render/RecordingRenderer.h"
#include "engine/testing/HeadlessDriver.h"
#include "text_touch_support.h"

using namespace engine;
using namespace texttest;

namespace {

class ScrollViewTest : public RunningSceneTest {
protected:
    // The collection screen's list: a 720 x 424 window at y 100 over a tall layer.
    ScrollView* makeList(float contentHeight = 3914) {
        Layer* content = Layer::create();
        content->setContentSize(Size(720, contentHeight));
        ScrollView* view = ScrollView::create(Size(720, 424), content);
        view->setDirection(ScrollViewDirection::VERTICAL);
        // With bouncing off, the offset stops at its limits during drags and glides; the bounce
        // test switches it on again.
        view->setBounceable(false);
        view->setPosition(Vec2(0, 100));
        scene->addChild(view);
        return view;
    }
    // Runs whole director frames of 1/60 s, so step(15) is a quarter of a second and step(30) half
    // of one. Glides, springs and slides need these frames, while a finger's move shows in the
    // offset at once.
    void step(int frames) {
        for (int i = 0; i < frames; ++i) Director::getInstance()->mainLoop(1.0f / 60);
    }
};

}  // namespace

TEST_F(ScrollViewTest, OffsetIsClampedBetweenItsLimits) {
    ScrollView* view = makeList();
    EXPECT_EQ(view->maxContainerOffset(), Vec2(0, 0));
    // View height minus content height, 424 - 3914 = -3490: at this offset the top edge of the
    // content meets the top edge of the view.
    EXPECT_EQ(view->minContainerOffset(), Vec2(0, 424 - 3914));
    struct Case {
        Vec2 asked, expected;
    } cases[] = {
        {Vec2(0, -3490), Vec2(0, -3490)},  // the top of the content in view
        {Vec2(0, -1000), Vec2(0, -1000)},
        {Vec2(0, 250), Vec2(0, 0)},
        {Vec2(0, -9000), Vec2(0, -3490)},
        {Vec2(35, -10), Vec2(0, -10)},     // the content is as wide as the view
    };
    for (const Case& c : cases) {
        view->setContentOffset(c.asked);
        EXPECT_EQ(view->getContentOffset(), c.expected) << c.asked.x << "," << c.asked.y;
        // The offset is the container's position, so a clamp must reach both; a container moved
        // without it would draw content where the offset says it is not.
        EXPECT_EQ(view->getContainer()->getPosition(), c.expected);
    }
}

TEST_F(ScrollViewTest, ContentSmallerThanTheViewRestsAtTheTop) {
    ScrollView* view = makeList(300);
    view->setContentOffset(Vec2(0, -50));
    // The view has 424 - 300 = 124 to spare. Short content cannot scroll, so whatever is asked
    // for, it is pinned with its top at the view's top, which puts its lower edge at 124.
    EXPECT_EQ(view->getContentOffset(), Vec2(0, 124));
}

TEST_F(ScrollViewTest, HorizontalBookIsDraggedAlongXOnly) {
    Layer* book = Layer::create();
    book->setContentSize(Size(4 * 720, 1280));
    ScrollView* view = ScrollView::create(Size(720, 1280), book);
    view->setDirection(ScrollViewDirection::HORIZONTAL);
    view->setBounceable(false);
    scene->addChild(view);
    // Four pages seen through a window of one: 720 - 2880 = -2160, the offset that shows the last
    // page.
    EXPECT_EQ(view->minContainerOffset(), Vec2(-3 * 720, 0));

    Finger f(Vec2(600, 600));
    f.down();
    f.moveBy(Vec2(-3, 2));      // under the drag threshold: nothing moves
    EXPECT_EQ(view->getContentOffset(), Vec2(0, 0));
    f.moveBy(Vec2(-20, 40));    // crosses it: dragging starts from here
    // The move that crosses the threshold marks the touch as moved but is not applied, so the
    // content does not jump by the distance already travelled. Later moves count in full.
    EXPECT_EQ(view->getContentOffset(), Vec2(0, 0));
    EXPECT_TRUE(view->isTouchMoved());
    f.moveBy(Vec2(-100, 30));
    EXPECT_EQ(view->getContentOffset(), Vec2(-100, 0));
    f.moveBy(Vec2(50, -300));
    // -100 + 50 = -50 along x; the 300 along y is dropped because the direction is horizontal.
    EXPECT_EQ(view->getContentOffset(), Vec2(-50, 0));
    f.moveBy(Vec2(150, 0));     // past the start: held at the limit
    // -50 + 150 would be 100, past the upper limit of 0.
    EXPECT_EQ(view->getContentOffset(), Vec2(0, 0));
    f.up();
    EXPECT_FALSE(view->isDragging());
}

TEST_F(ScrollViewTest, TheLayerUnderTheViewSeesTheTouchesToo) {
    TouchCountingLayer* layer = TouchCountingLayer::make();
    // The layer has its own registration for touches, so its counters show whether the view keeps
    // a touch it scrolls with from reaching others.
    scene->addChild(layer);
    ScrollView* view = makeList();
    view->setContentOffset(Vec2(0, -2000));
    Finger inside(Vec2(360, 300));
    inside.down();
    inside.moveBy(Vec2(0, 30));
    inside.moveBy(Vec2(0, 40));
    inside.up();
    // The move of 30 is spent on starting the drag, so only the 40 scrolls: -2000 + 40 = -1960.
    // The layer still counts both moves below, as it has no threshold.
    EXPECT_EQ(view->getContentOffset().y, -2000 + 40);
    EXPECT_EQ(layer->began, 1);
    EXPECT_EQ(layer->moved, 2);
    EXPECT_EQ(layer->ended, 1);

    // Outside the view (it spans y 100..524): the view ignores it, the layer does not.
    Finger outside(Vec2(360, 800));
    outside.down();
    EXPECT_FALSE(view->isDragging());
    outside.moveBy(Vec2(0, 100));
    outside.up();
    EXPECT_EQ(view->getContentOffset().y, -1960);
    EXPECT_EQ(layer->began, 2);
}

TEST_F(ScrollViewTest, TouchesCanBeSwitchedOffAndOn) {
    ScrollView* view = makeList();
    view->setContentOffset(Vec2(0, -2000));
    view->setTouchEnabled(false);
    // Switching touches off takes the view out of the dispatcher altogether, so the finger below
    // has nothing to scroll.
    EXPECT_FALSE(Director::getInstance()->getTouchDispatcher()->hasDelegate(static_cast<TargetedTouchDelegate*>(view)));
    Finger f(Vec2(360, 300));
    f.down();
    f.moveBy(Vec2(0, 30));
    f.moveBy(Vec2(0, 30));
    f.up();
    EXPECT_EQ(view->getContentOffset().y, -2000);

    view->setTouchEnabled(true);
    // The same finger goes down again where it was lifted, at y 360, still inside the view's
    // 100..524. Of its two moves the first starts the drag and the second scrolls, giving -2000 +
    // 30 = -1970.
    f.down();
    f.moveBy(Vec2(0, 30));
    f.moveBy(Vec2(0, 30));
    EXPECT_EQ(view->getContentOffset().y, -1970);
    // Switched off in the middle of a drag: the rest of that drag is ignored.
    view->setTouchEnabled(false);
    f.moveBy(Vec2(0, 30));
    f.up();
    EXPECT_EQ(view->getContentOffset().y, -1970);
    EXPECT_FALSE(view->isDragging());
}

TEST_F(ScrollViewTest, HiddenViewOrHiddenParentTakesNoTouch) {
    Node* holder = Node::create();
    scene->addChild(holder);
    Layer* content = Layer::create();
    content->setContentSize(Size(720, 3000));
    ScrollView* view = ScrollView::create(Size(720, 424), content);
    view->setDirection(ScrollViewDirection::VERTICAL);
    holder->addChild(view);
    // The first round hides the view itself, the second only its parent, so the view must look at
    // its ancestors and not just at its own flag. Each node is shown again before the next round,
    // or the second round would prove nothing about the parent.
    for (Node* hidden : {static_cast<Node*>(view), holder}) {
        hidden->setVisible(false);
        Finger f(Vec2(360, 200));
        f.down();
        EXPECT_FALSE(view->isDragging());
        f.up();
        hidden->setVisible(true);
    }
    // The same spot is taken once both nodes are visible, which shows that the refusals above came
    // from visibility and not from a point that misses the view.
    Finger f(Vec2(360, 200));
    f.down();
    EXPECT_TRUE(view->isDragging());
    f.up();
}

TEST_F(ScrollViewTest, ReleasedDragGlidesOnAndStopsAtTheLimit) {
    ScrollView* view = makeList();
    view->setContentOffset(Vec2(0, -3000));
    Finger f(Vec2(360, 200));
    f.down();
    f.moveBy(Vec2(0, 10));
    f.moveBy(Vec2(0, 20));
    f.up();
    // The 10 starts the drag and the 20 scrolls: -3000 + 20 = -2980. That last move of 20 is also
    // the speed the glide begins with.
    EXPECT_EQ(view->getContentOffset().y, -2980);
    step(1);
    EXPECT_NEAR(view->getContentOffset().y, -2960, 0.01);  // the last step carried on
    step(300);
    float rest = view->getContentOffset().y;
    // Each step is 0.95 of the one before, 20 + 19 + 18.05 and so on, a sum that nears 400 without
    // reaching it. The lower bound leaves room for a glide that is cut off once its steps become
    // small.
    EXPECT_GT(rest, -2960 + 300);
    EXPECT_LT(rest, -2960 + 420);  // 20 / (1 - 0.95) at most
    step(10);
    // An exact comparison, since a glide that had merely become slow would still creep in ten more
    // frames.
    EXPECT_EQ(view->getContentOffset().y, rest);

    // A hard flick towards the start ends exactly at the limit.
    f.down();
    f.moveBy(Vec2(0, 10));
    // By the same series a start of 150 could carry on for 150 / 0.05 = 3000, more than the
    // roughly 2500 left to the limit, so the limit and not the slowing down ends this glide.
    f.moveBy(Vec2(0, 150));
    f.up();
    step(200);
    EXPECT_EQ(view->getContentOffset().y, 0);
}

TEST_F(ScrollViewTest, ATapDoesNotScroll) {
    ScrollView* view = makeList();
    view->setContentOffset(Vec2(0, -1500));
    Finger f(Vec2(360, 200));
    f.down();
    f.moveBy(Vec2(0, 4));
    f.up();
    // Half a second of frames, so that a glide started by the small move would show up in the
    // offset.
    step(30);
    EXPECT_EQ(view->getContentOffset().y, -1500);
}

TEST_F(ScrollViewTest, BounceablePullsPastTheEndAndSpringsBack) {
    ScrollView* view = makeList();
    view->setBounceable(true);
    Finger f(Vec2(360, 200));
    f.down();
    f.moveBy(Vec2(0, -10));
    f.moveBy(Vec2(0, -60));
    // The list starts at offset 0. The move of -10 starts the drag and the -60 scrolls.
    EXPECT_EQ(view->getContentOffset().y, -60);
    f.moveBy(Vec2(0, 120));
    EXPECT_EQ(view->getContentOffset().y, 60);  // above the top limit while held
    f.up();
    // The spring needs frames to run; half a second must be enough to bring the offset from 60
    // back to exactly 0.
    step(30);
    EXPECT_EQ(view->getContentOffset().y, 0);
}

TEST_F(ScrollViewTest, AnimatedOffsetSlidesThere) {
    ScrollView* view = makeList();
    view->setContentOffsetInDuration(Vec2(0, -600), 0.5f);
    step(15);
    // 15 of the 30 frames in 0.5 s have passed, so an even slide is halfway to -600.
    EXPECT_NEAR(view->getContentOffset().y, -300, 0.5);
    step(15);
    EXPECT_NEAR(view->getContentOffset().y, -600, 0.01);
    view->setContentOffset(Vec2(0, -5000), true);  // clamped target
    step(20);
    // The target -5000 is cut to -3490 before the slide, so it ends at the limit instead of
    // passing it and coming back.
    EXPECT_EQ(view->getContentOffset().y, -3490);
    // A touch stops a slide where it is.
    view->setContentOffsetInDuration(Vec2(0, 0), 1.0f);
    step(30);
    Finger f(Vec2(360, 200));
    f.down();
    float held = view->getContentOffset().y;
    // Together with the 30 frames before the touch this is the full second, so a slide that was
    // still running would have arrived at 0.
    step(30);
    EXPECT_EQ(view->getContentOffset().y, held);
    f.up();
}

TEST_F(ScrollViewTest, DragThatLeavesTheViewHoldsAndEndsCleanly) {
    ScrollView* view = makeList();
    view->setContentOffset(Vec2(0, -2000));
    Finger f(Vec2(360, 300));
    f.down();
    f.moveBy(Vec2(0, 10));
    f.moveBy(Vec2(0, 100));
    EXPECT_EQ(view->getContentOffset().y, -1900);
    f.moveTo(Vec2(360, 2000));   // off the canvas
    f.moveTo(Vec2(-50, -4000));
    // Both moves lie off the canvas, and the second jumps 6000 downwards. Neither may scroll, yet
    // the drag stays open until the finger is lifted.
    EXPECT_EQ(view->getContentOffset().y, -1900);
    f.up();
    EXPECT_FALSE(view->isDragging());
}

TEST_F(ScrollViewTest, RemovedWhileDraggedIgnoresTheRest) {
    ScrollView* view = makeList();
    // Removing the view gives up the scene's reference, so the test holds its own to be able to
    // question the view afterwards. The release() below pairs with it.
    view->retain();
    Finger f(Vec2(360, 300));
    f.down();
    f.moveBy(Vec2(0, -20));
    view->removeFromParent();
    f.moveBy(Vec2(0, -50));
    f.up();
    EXPECT_FALSE(view->isDragging());
    view->release();
    // Frames run after the test's reference is given up, so a pointer to the view left behind in
    // the loop would be used here.
    step(2);
}

TEST_F(ScrollViewTest, SecondFingerIsNotTaken) {
    ScrollView* view = makeList();
    view->setContentOffset(Vec2(0, -2000));
    Finger first(Vec2(360, 300), 1), second(Vec2(200, 300), 2);
    first.down();
    second.down();
    second.moveBy(Vec2(0, 30));
    second.moveBy(Vec2(0, 30));
    second.up();
    EXPECT_EQ(view->getContentOffset().y, -2000);
    // Lifting the second finger must not end the drag that belongs to the first.
    EXPECT_TRUE(view->isDragging());
    first.up();
}

TEST_F(ScrollViewTest, DrawingIsClippedToTheViewInCanvasSpace) {
    RecordingRenderer recorder;
    Director::getInstance()->setRenderer(&recorder);
    ScrollView* view = makeList();
    view->setScale(0.5f);
    view->getContainer()->addChild(LayerColor::create(Color4B(255, 0, 0, 255), 720, 3914));
    scene->addChild(LayerColor::create(Color4B(0, 0, 255, 128), 10, 10));  // drawn after the view
    step(1);
    ASSERT_EQ(recorder.drawCalls(), 2);
    EXPECT_TRUE(recorder.draws()[0].clipped);
    // The view's 720 x 424 at scale 0.5 covers 360 x 212 on the canvas, while its position, set in
    // the parent's space, stays at y 100.
    EXPECT_EQ(recorder.draws()[0].clip, Rect(0, 100, 360, 212));
    EXPECT_FALSE(recorder.draws()[1].clipped);  // lifted after the view
    // One change sets the clip for the view's content and one lifts it before the blue layer.
    EXPECT_EQ(recorder.clipChanges(), 2);

    view->setClippingToBounds(false);
    step(1);
    ASSERT_EQ(recorder.drawCalls(), 2);
    EXPECT_FALSE(recorder.draws()[0].clipped);
}

TEST_F(ScrollViewTest, NestedClipsIntersect) {
    RecordingRenderer recorder;
    Director::getInstance()->setRenderer(&recorder);
    ScrollView* outer = makeList();
    Layer* innerContent = Layer::create();
    innerContent->setContentSize(Size(2000, 100));
    ScrollView* inner = ScrollView::create(Size(1000, 100), innerContent);
    // On the canvas the inner view spans x -100..900 and y 150..250, so it sticks out of the outer
    // view's 0..720 on both sides but lies inside its 100..524 in height. The overlap is 720 x 100
    // at (0, 150).
    inner->setPosition(Vec2(-100, 50));
    outer->getContainer()->addChild(inner);
    innerContent->addChild(LayerColor::create(Color4B(0, 255, 0, 255), 2000, 100));
    step(1);
    ASSERT_EQ(recorder.drawCalls(), 1);
    EXPECT_EQ(recorder.draws()[0].clip, Rect(0, 150, 720, 100));
}

namespace {

// A list screen in small: a vertical scroll view with a button in its content.
struct ListApp : Application {
    // Borrowed: the scene holds the view, and the test reads its offset through this pointer while
    // the scene runs.
    ScrollView* view = nullptr;
    int presses = 0;
    bool applicationDidFinishLaunching() override {
        Director* director = Director::getInstance();
        director->getOpenGLView()->setDesignResolutionSize(720, 1280, ResolutionPolicy::FixedHeight);
        Scene* scene = Scene::create();
        Layer* content = Layer::create();
        content->setContentSize(Size(720, 2000));
        view = ScrollView::create(Size(720, 424), content);
        view->setDirection(ScrollViewDirection::VERTICAL);
        view->setBounceable(false);
        // 424 - 2000 = -1576, the lower limit, so the list opens at the top of its content.
        view->setContentOffset(Vec2(0, -1576));
        MenuItem* item = MenuItem::create([this](Ref*) { ++presses; });
        item->setContentSize(Size(200, 100));
        Menu* menu = Menu::create(item, nullptr);
        // Content y 1776 with the offset -1576 appears at y 200, where the test taps.
        menu->setPosition(Vec2(360, 1576 + 200));  // the middle of the view at the start
        content->addChild(menu);
        scene->addChild(view);
        director->runWithScene(scene);
        return true;
    }
    void applicationDidEnterBackground() override {}
    void applicationWillEnterForeground() override {}
};

}  // namespace

TEST(ScrollViewDriverTest, DraggedAndTappedThroughTheHeadlessDriver) {
    // Outside the fixture, the test has to reset the shared director itself before an application
    // starts on it.
    Director::getInstance()->reset();
    ListApp app;
    HeadlessDriver driver;
    ASSERT_TRUE(driver.start(app, 1536, 2048));
    driver.step();
    driver.tap(Vec2(360, 200));
    driver.step();
    EXPECT_EQ(app.presses, 1);
    // A drag that starts beside the button scrolls the list down by what the finger
    // travelled past the drag threshold, then glides a little further.
    driver.drag(Vec2(600, 100), Vec2(600, 300), 10);
    float after = app.view->getContentOffset().y;
    // The finger travels 200 in all. The part spent on crossing the threshold does not scroll, and
    // these bounds allow that part to be anything under 50.
    EXPECT_GT(after, -1576 + 150);
    EXPECT_LE(after, -1576 + 200);
    driver.step(120);
    EXPECT_GE(app.view->getContentOffset().y, after);
    EXPECT_LE(app.view->getContentOffset().y, 0);
    // The button has left the view: the same spot now presses nothing.
    driver.tap(Vec2(360, 200));
    driver.step();
    // The list has moved up by more than 150, so the button, 100 tall and first centred at y 200,
    // now has its lower edge above y 300 and the tap at 200 misses it.
    EXPECT_EQ(app.presses, 1);
    EXPECT_EQ(driver.missingAssetCount(), 0);
}
