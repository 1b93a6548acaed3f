/*
 * Checks a finger's path from TouchInput through TouchDispatcher to the handlers. A test feeds
 * positions to the input under a finger id, each handler appends what it hears to one shared
 * journal, and comparing the whole journal checks who was told and in what order. Targeted
 * handlers are asked one by one and may claim a touch; standard handlers get what was not
 * swallowed. The director is shared between tests, so the fixture resets it before and after each
 * one. Handlers live on a test's stack and must be off the dispatcher before its body ends.
 */
#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "engine/AutoreleasePool.h"
#include "engine/Director.h"
#include "engine/GLView.h"
#include "engine/Layer.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/Touch.h"
#include "engine/TouchDispatcher.h"
#include "engine/TouchInput.h"

using namespace engine;

namespace {

// Writes "<name>.<phase>@x,y" for every touch it hears.
struct Recorder {
    // Not owned: it points at the fixture's journal, so several handlers in one test write to the
    // same list and their relative order shows.
    std::vector<std::string>* journal;
    std::string name;
    void note(const char* phase, const Touch* t) {
        // The int casts cut off fractions, so 720.9 would be written as 720; the tests use
        // positions that come out whole.
        journal->push_back(name + "." + phase + "@" + std::to_string(int(t->getLocation().x)) + "," +
                           std::to_string(int(t->getLocation().y)));
    }
};

// The value of claims is what touchBegan answers. A handler built with false is still asked about
// each new touch, but should hear nothing more of it.
struct Targeted : TargetedTouchDelegate, Recorder {
    bool claims = true;
    Targeted(std::vector<std::string>* j, std::string n, bool c = true) : Recorder{j, std::move(n)}, claims(c) {}
    bool touchBegan(Touch* t, Event*) override {
        note("began", t);
        return claims;
    }
    void touchMoved(Touch* t, Event*) override { note("moved", t); }
    void touchEnded(Touch* t, Event*) override { note("ended", t); }
    void touchCancelled(Touch* t, Event*) override { note("cancelled", t); }
};

// Notes only the first touch of a set, so a set of several fingers would still leave one line, and
// an empty set must not be passed in.
struct Standard : StandardTouchDelegate, Recorder {
    Standard(std::vector<std::string>* j, std::string n) : Recorder{j, std::move(n)} {}
    void touchesBegan(const TouchSet& ts, Event*) override { note("began", ts[0]); }
    void touchesMoved(const TouchSet& ts, Event*) override { note("moved", ts[0]); }
    void touchesEnded(const TouchSet& ts, Event*) override { note("ended", ts[0]); }
    void touchesCancelled(const TouchSet& ts, Event*) override { note("cancelled", ts[0]); }
};

using Journal = std::vector<std::string>;

class TouchTest : public ::testing::Test {
protected:
    // The frame and the canvas have the same shape, so the scale is 1.5 both ways (1080/720 and
    // 1920/1280) and the canvas fills the frame with no border.
    void SetUp() override {
        director->reset();
        director->getOpenGLView()->setFrameSize(1080, 1920);
        director->getOpenGLView()->setDesignResolutionSize(720, 1280, ResolutionPolicy::FixedWidth);
        setLogSink([this](const std::string& line) { logLines.push_back(line); });
    }
    void TearDown() override {
        director->reset();
        AutoreleasePool::getInstance()->clear();
        // The sink captures this fixture, so it has to go before the fixture is destroyed. It goes
        // last so that lines logged during the reset still have a live list to land in.
        setLogSink(nullptr);
    }
    bool logged(const std::string& text) const {
        for (auto& line : logLines)
            if (line.find(text) != std::string::npos) return true;
        return false;
    }
    // Must stay declared above the next two members, which are initialised from it. All three are
    // fetched before SetUp calls reset(), so the tests rely on reset() keeping the same dispatcher
    // and input.
    Director* director = Director::getInstance();
    TouchDispatcher* dispatcher = director->getTouchDispatcher();
    TouchInput* input = director->getTouchInput();
    Journal journal;
    std::vector<std::string> logLines;
};

}  // namespace

// The handlers are added in the reverse of the expected order, so the journal can only match if
// priority and kind decide, not the order of adding. Both targeted handlers refuse the touch,
// which lets it travel the whole way down.
TEST_F(TouchTest, TargetedByPriorityThenStandardGetWhatIsLeft) {
    Targeted menu(&journal, "menu", false), scroll(&journal, "scroll", false);
    Standard layer(&journal, "layer");
    dispatcher->addStandardDelegate(&layer);
    dispatcher->addTargetedDelegate(&scroll, 0, true);
    dispatcher->addTargetedDelegate(&menu, TouchDispatcher::MENU_PRIORITY, true);
    input->began(0, Vec2(10, 20));
    input->ended(0, Vec2(10, 20));
    // Nobody claimed: the end goes to the standard handler only.
    EXPECT_EQ(journal, Journal({"menu.began@10,20", "scroll.began@10,20", "layer.began@10,20", "layer.ended@10,20"}));
    // The handlers are destroyed when the body ends, before TearDown resets the director, so they
    // are taken off here while they still exist.
    dispatcher->removeAllDelegates();
}

// Hiding the touch takes both a claim and the true passed as the last argument on adding. The
// layer is left out of all three phases, not just the first.
TEST_F(TouchTest, ASwallowingClaimHidesTheTouchFromTheRest) {
    Targeted menu(&journal, "menu");
    Standard layer(&journal, "layer");
    dispatcher->addStandardDelegate(&layer);
    dispatcher->addTargetedDelegate(&menu, TouchDispatcher::MENU_PRIORITY, true);
    input->began(0, Vec2(1, 2));
    input->moved(0, Vec2(3, 4));
    input->ended(0, Vec2(5, 6));
    EXPECT_EQ(journal, Journal({"menu.began@1,2", "menu.moved@3,4", "menu.ended@5,6"}));
    dispatcher->removeAllDelegates();
}

// Differs from the swallowing case in the false given on adding: the claimant and the layer both
// hear each phase, the claimant first.
TEST_F(TouchTest, AClaimWithoutSwallowingSharesTheTouch) {
    Targeted watcher(&journal, "watcher");
    Standard layer(&journal, "layer");
    dispatcher->addStandardDelegate(&layer);
    dispatcher->addTargetedDelegate(&watcher, 0, false);
    input->began(0, Vec2(1, 2));
    input->ended(0, Vec2(1, 2));
    EXPECT_EQ(journal, Journal({"watcher.began@1,2", "layer.began@1,2", "watcher.ended@1,2", "layer.ended@1,2"}));
    dispatcher->removeAllDelegates();
}

// The lower node's handler is added first and both have priority 0, so asking "above" first shows
// that the tie is settled by the nodes. Neither claims; otherwise the second would never be asked.
TEST_F(TouchTest, TiesGoToTheHandlerDrawnOnTop) {
    struct Ordered : Targeted {
        Node* node;
        Ordered(Journal* j, std::string n, Node* nd) : Targeted(j, std::move(n), false), node(nd) {}
        Node* touchOrderNode() override { return node; }
    };
    Scene* scene = Scene::create();
    Node* below = Node::create();
    Node* above = Node::create();
    scene->addChild(below, 1);
    scene->addChild(above, 2);
    director->runWithScene(scene);
    director->mainLoop(1.0f / 60);  // draws, so the nodes know their order
    Ordered first(&journal, "below", below), second(&journal, "above", above);
    dispatcher->addTargetedDelegate(&first, 0, true);
    dispatcher->addTargetedDelegate(&second, 0, true);
    input->began(0, Vec2(1, 1));
    input->ended(0, Vec2(1, 1));
    EXPECT_EQ(journal, Journal({"above.began@1,1", "below.began@1,1"}));
    dispatcher->removeAllDelegates();
}

// Was: a node put into the tree after the last draw was asked after every node drawn,
// wherever it stood, so a touch in the frame a popup opened reached the buttons beneath
// it. Ties follow the tree as it stands when the touch arrives.
TEST_F(TouchTest, TiesFollowTheTreeAsItStandsNotAsItWasLastDrawn) {
    struct Ordered : Targeted {
        Node* node;
        Ordered(Journal* j, std::string n, Node* nd) : Targeted(j, std::move(n), false), node(nd) {}
        Node* touchOrderNode() override { return node; }
    };
    struct Case {
        const char* what;
        // Changes the tree after its draw; returns the new node to hear touches, if any.
        std::function<Node*(Scene*, Node* below, Node* above)> change;
        // Handler names in the order they should be asked, topmost first.
        Journal asked;
    };
    // A child's z counts only among its parent's children: z 5 under the node at z 1 still comes
    // after the node at z 2. A child at z -1 is drawn before its parent and so asked after it, yet
    // still ahead of the lower node. At an equal z the node added later is on top. A node outside
    // the scene comes last.
    const Case cases[] = {
        {"a node added on top", [](Scene* s, Node*, Node*) { Node* n = Node::create(); s->addChild(n, 3); return n; },
         {"new", "above", "below"}},
        {"a child of the lower node", [](Scene*, Node* below, Node*) { Node* n = Node::create(); below->addChild(n, 5); return n; },
         {"above", "new", "below"}},
        {"a child drawn behind the upper node", [](Scene*, Node*, Node* above) { Node* n = Node::create(); above->addChild(n, -1); return n; },
         {"above", "new", "below"}},
        {"a node added at an equal z", [](Scene* s, Node*, Node*) { Node* n = Node::create(); s->addChild(n, 2); return n; },
         {"new", "above", "below"}},
        {"the lower node raised", [](Scene*, Node* below, Node*) { below->setLocalZOrder(9); return nullptr; },
         {"below", "above"}},
        {"a node outside the scene", [](Scene*, Node*, Node*) { return Node::create(); }, {"above", "below", "new"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        journal.clear();
        Scene* scene = Scene::create();
        Node* below = Node::create();
        Node* above = Node::create();
        scene->addChild(below, 1);
        scene->addChild(above, 2);
        director->runWithScene(scene);
        director->mainLoop(1.0f / 60);
        // Runs after the draw and before the touch, with no frame in between, so an order
        // remembered from the last draw would give the wrong answer.
        Node* added = c.change(scene, below, above);
        // The third handler is built even when no node was added, but then its node is null and it
        // is never registered.
        Ordered first(&journal, "below", below), second(&journal, "above", above), third(&journal, "new", added);
        dispatcher->addTargetedDelegate(&first, 0, true);
        dispatcher->addTargetedDelegate(&second, 0, true);
        if (added) dispatcher->addTargetedDelegate(&third, 0, true);
        input->began(0, Vec2(1, 1));
        input->ended(0, Vec2(1, 1));
        // Cuts each line down to the name, so "above.began@1,1" becomes "above"; only the order of
        // asking matters here.
        Journal asked;
        for (const std::string& line : journal)
            if (line.find(".began") != std::string::npos) asked.push_back(line.substr(0, line.find('.')));
        EXPECT_EQ(asked, c.asked);
        dispatcher->removeAllDelegates();
        // Every case builds its own scene, so the old one is dropped first to keep its nodes out
        // of the next case's order.
        director->reset();
        AutoreleasePool::getInstance()->clear();
    }
}

// The victim is registered when the touch arrives but is removed before its turn, so it must not
// be called. The dispatcher also has to survive the current handler removing itself while its
// touchBegan is still running.
TEST_F(TouchTest, HandlersMayRemoveThemselvesAndOthersMidDispatch) {
    struct Remover : Targeted {
        TouchDispatcher* d;
        TargetedTouchDelegate* victim;
        Remover(Journal* j, TouchDispatcher* disp, TargetedTouchDelegate* v)
            : Targeted(j, "remover", false), d(disp), victim(v) {}
        bool touchBegan(Touch* t, Event* e) override {
            Targeted::touchBegan(t, e);
            d->removeDelegate(victim);
            d->removeDelegate(this);
            return false;
        }
    };
    Targeted victim(&journal, "victim");
    Remover remover(&journal, dispatcher, &victim);
    // Lower numbers are asked first, so -10 puts the remover ahead of the victim at 0; the other
    // way round the victim would already have heard the touch.
    dispatcher->addTargetedDelegate(&remover, -10, true);
    dispatcher->addTargetedDelegate(&victim, 0, true);
    input->began(0, Vec2(1, 1));
    input->ended(0, Vec2(1, 1));
    EXPECT_EQ(journal, Journal({"remover.began@1,1"}));
    EXPECT_FALSE(dispatcher->hasDelegate(&victim));
    EXPECT_FALSE(dispatcher->hasDelegate(&remover));
}

// Touch is switched on before the scene runs, and the first tap must still count nothing. Running
// the scene makes the second tap count, and switching touch off while it runs keeps the third one
// out.
TEST_F(TouchTest, ATouchEnabledLayerHearsTouchesOnlyWhileRunning) {
    struct CountingLayer : Layer {
        int began = 0;
        void ccTouchesBegan(const TouchSet&, Event*) override { ++began; }
    };
    auto* layer = new CountingLayer();
    layer->init();
    layer->autorelease();
    layer->setTouchEnabled(true);
    Scene* scene = Scene::create();
    scene->addChild(layer);
    input->began(0, Vec2(5, 5));
    input->ended(0, Vec2(5, 5));
    EXPECT_EQ(layer->began, 0);
    director->runWithScene(scene);
    input->began(0, Vec2(5, 5));
    input->ended(0, Vec2(5, 5));
    EXPECT_EQ(layer->began, 1);
    layer->setTouchEnabled(false);
    input->began(0, Vec2(5, 5));
    input->ended(0, Vec2(5, 5));
    EXPECT_EQ(layer->began, 1);
}

// Frame y grows downwards and canvas y upwards, so a point is divided by 1.5 and then flipped:
// (540, 960) gives x 360 and y 1280 - 640 = 640.
TEST_F(TouchTest, FramePixelsArriveAsCanvasPoints) {
    Standard layer(&journal, "layer");
    dispatcher->addStandardDelegate(&layer);
    input->beganInFrame(0, Vec2(540, 960));    // centre of 1080x1920
    input->movedInFrame(0, Vec2(0, 1920));     // bottom left corner
    input->endedInFrame(0, Vec2(1080, 0));     // top right corner
    EXPECT_EQ(journal, Journal({"layer.began@360,640", "layer.moved@0,0", "layer.ended@720,1280"}));
    dispatcher->removeAllDelegates();
}

TEST_F(TouchTest, ATouchDownOutsideTheCanvasIsLoggedAndIgnoredUntilItLifts) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    Standard layer(&journal, "layer");
    dispatcher->addStandardDelegate(&layer);
    // Covers one unit past the left, top and right edges. NaN is there because every ordered
    // comparison with it is false, so a check for "less than 0 or greater than the width" would
    // let it in.
    for (Vec2 outside : {Vec2(-1, 10), Vec2(10, 1281), Vec2(721, 0), Vec2(nan, 5)}) {
        logLines.clear();
        input->began(0, outside);
        // The later positions are inside the canvas on purpose: a finger whose down was refused
        // must not start a touch by sliding in.
        input->moved(0, Vec2(100, 100));
        input->ended(0, Vec2(100, 100));
        EXPECT_TRUE(logged("outside the canvas"));
    }
    input->beganInFrame(1, Vec2(-50, -50));  // off the frame
    EXPECT_TRUE(journal.empty());
    EXPECT_EQ(input->activeCount(), 0);
    dispatcher->removeAllDelegates();
}

// Each axis is held on its own: (900, 650) becomes (720, 650) and (1500, -200) becomes (720, 0).
// Three events lie outside, but only one log line is expected for the whole drag.
TEST_F(TouchTest, ADragThatLeavesTheCanvasIsHeldAtTheEdgeAndStillEnds) {
    Standard layer(&journal, "layer");
    dispatcher->addStandardDelegate(&layer);
    input->began(0, Vec2(700, 600));
    input->moved(0, Vec2(900, 650));     // off the right side
    input->moved(0, Vec2(1500, -200));   // off the corner
    input->ended(0, Vec2(3000, -3000));  // lifted far away (the mouse left the window)
    EXPECT_EQ(journal, Journal({"layer.began@700,600", "layer.moved@720,650", "layer.moved@720,0",
                                "layer.ended@720,0"}));
    EXPECT_EQ(std::count_if(logLines.begin(), logLines.end(),
                            [](const std::string& l) { return l.find("left the canvas") != std::string::npos; }),
              1);
    dispatcher->removeAllDelegates();
}

TEST_F(TouchTest, StrayMovesAndLiftsAreDroppedAndRepeatedDownsEndTheFirst) {
    Standard layer(&journal, "layer");
    dispatcher->addStandardDelegate(&layer);
    input->moved(7, Vec2(1, 1));
    input->ended(7, Vec2(1, 1));
    input->cancelled(7);
    EXPECT_TRUE(journal.empty());
    input->began(0, Vec2(1, 1));
    // A second down with the same id means the lift was missed, so the first touch is ended at its
    // last position, 1,1, before the new one begins at 2,2.
    input->began(0, Vec2(2, 2));
    // A position that is not finite is dropped rather than held at the edge, so no moved line
    // appears and the touch stays usable for the lift.
    input->moved(0, Vec2(std::numeric_limits<float>::infinity(), 0));
    input->ended(0, Vec2(3, 3));
    EXPECT_EQ(journal, Journal({"layer.began@1,1", "layer.ended@1,1", "layer.began@2,2", "layer.ended@3,3"}));
    dispatcher->removeAllDelegates();
}

TEST_F(TouchTest, CancelAllEndsEveryFingerForItsClaimant) {
    Targeted menu(&journal, "menu");
    dispatcher->addTargetedDelegate(&menu, TouchDispatcher::MENU_PRIORITY, true);
    input->began(0, Vec2(1, 1));
    input->began(1, Vec2(2, 2));
    EXPECT_EQ(input->activeCount(), 2);
    // No position is passed, so each cancel carries the finger's last known one, in the order the
    // fingers went down.
    input->cancelAll();
    EXPECT_EQ(input->activeCount(), 0);
    EXPECT_EQ(journal, Journal({"menu.began@1,1", "menu.began@2,2", "menu.cancelled@1,1", "menu.cancelled@2,2"}));
    dispatcher->removeAllDelegates();
}

TEST_F(TouchTest, AClaimOutlivesTheFingerSafely) {
    // The claimant holds the touch, so removing it after the input forgot the
    // finger touches no freed memory (ASan checks this).
    Targeted menu(&journal, "menu");
    dispatcher->addTargetedDelegate(&menu, 0, true);
    input->began(0, Vec2(1, 1));
    // The input drops its finger while dispatching is off. The claimant must still be told of the
    // cancel exactly once by the end, and the touch at 4,4 must not reach it after its removal.
    dispatcher->setDispatchEvents(false);
    input->cancelAll();
    dispatcher->setDispatchEvents(true);
    dispatcher->removeDelegate(&menu);
    input->began(0, Vec2(4, 4));
    input->ended(0, Vec2(4, 4));
    EXPECT_EQ(journal, Journal({"menu.began@1,1", "menu.cancelled@1,1"}));
}
