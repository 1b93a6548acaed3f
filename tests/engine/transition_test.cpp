/*
 * Drives the director frame by frame through a fade from one scene to another and checks when the
 * scenes enter, update, are drawn, exit and are freed. The fixture runs a red scene and keeps a
 * blue one ready; a test requests a fade, advances by frames of fixed length and reads the scenes'
 * counters or the colours handed to a renderer. The expected frame numbers follow from the
 * duration: 0.6 s at 60 frames a second is 36 frames, with the middle at frame 18. The director is
 * a shared singleton, so it is reset before and after each test.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/AutoreleasePool.h"
#include "engine/Director.h"
#include "engine/Layer.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/TouchDispatcher.h"
#include "engine/TouchInput.h"
#include "engine/TransitionFade.h"
#include "engine/render/Renderer.h"

using namespace engine;

namespace {

constexpr float kFrameDt = 1.0f / 60;

// A scene filled with one colour whose life cycle and updates are counted.
struct ColourScene : Scene {
    // Goes up in the constructor and down in the destructor, so a scene that is still referenced
    // after tear-down leaves the count above zero.
    static int alive;
    int enters = 0, exits = 0, enterFinished = 0, updates = 0;
    // Runs inside update, which lets a test make a request in the middle of a frame instead of
    // between two frames.
    std::function<void()> onUpdate;
    ColourScene() { ++alive; }
    ~ColourScene() override { --alive; }
    // The scene comes back autoreleased, so a caller that needs it for longer must retain it, as
    // the fixture does. The opaque layer is the quad by which the renderers recognise the scene,
    // and scheduleUpdate is what makes the updates counter move.
    static ColourScene* make(const Color3B& colour) {
        auto* scene = new ColourScene();
        scene->init();
        scene->addChild(LayerColor::create(Color4B(colour, 255)));
        scene->scheduleUpdate();
        scene->autorelease();
        return scene;
    }
    void onEnter() override {
        Scene::onEnter();
        ++enters;
    }
    void onEnterTransitionDidFinish() override {
        Scene::onEnterTransitionDidFinish();
        ++enterFinished;
    }
    void onExit() override {
        Scene::onExit();
        ++exits;
    }
    void update(float) override {
        ++updates;
        if (onUpdate) onUpdate();
    }
};
int ColourScene::alive = 0;

// Remembers the colour of each solid quad of the last frame.
struct ColourRenderer : Renderer {
    // Emptied at the start of a frame and filled in drawing order, so after a step it holds the
    // last frame with the bottom quad first.
    std::vector<Color4B> quads;
    const char* name() const override { return "colours"; }
    void beginFrame(const Size&) override { quads.clear(); }
    void drawTriangles(Texture2D*, const Vertex* v, int count, const int*, int, BlendMode) override {
        // Four vertices make one quad and the first gives its colour: a batch of 8 adds two
        // entries, from vertices 0 and 4. The result is the same whether the quads arrive in one
        // call or in several.
        for (int i = 0; i < count; i += 4) quads.push_back(v[i].color);
    }
    void setClip(const Rect*) override {}
    void endFrame() override {}
};

struct TouchLayer : Layer {
    int began = 0, ended = 0;
    static TouchLayer* make() {
        auto* layer = new TouchLayer();
        layer->init();
        layer->setTouchEnabled(true);
        layer->autorelease();
        return layer;
    }
    void ccTouchesBegan(const TouchSet&, Event*) override { ++began; }
    void ccTouchesEnded(const TouchSet&, Event*) override { ++ended; }
};

// The test owns one reference to a and one to b, so their counters stay readable after the engine
// has dropped the scenes. A test that gives up its reference must put another retained scene in
// place before TearDown releases it.
class TransitionTest : public ::testing::Test {
protected:
    void SetUp() override {
        director->reset();
        setLogSink([this](const std::string& line) { logLines.push_back(line); });
        a = ColourScene::make(Color3B(255, 0, 0));
        b = ColourScene::make(Color3B(0, 0, 255));
        a->retain();
        b->retain();
        director->runWithScene(a);
    }
    void TearDown() override {
        // A test's renderer is a local of its body and is gone by now, so the director has to
        // forget it first.
        director->setRenderer(nullptr);
        director->reset();
        a->release();
        b->release();
        // Scenes that were autoreleased but not yet drained would still count as alive in the
        // check below.
        AutoreleasePool::getInstance()->clear();
        // The sink captures this fixture and must not outlive it.
        setLogSink(nullptr);
        EXPECT_EQ(ColourScene::alive, 0);
    }
    void step(int frames) {
        for (int i = 0; i < frames; ++i) director->mainLoop(kFrameDt);
    }
    bool logged(const std::string& text) const {
        for (auto& line : logLines)
            if (line.find(text) != std::string::npos) return true;
        return false;
    }
    Director* director = Director::getInstance();
    ColourScene* a = nullptr;
    ColourScene* b = nullptr;
    std::vector<std::string> logLines;
};

}  // namespace

// The cases run in a row on one fixture, so the direction alternates: red to blue, then blue to
// red. That is why exits are compared with the count before the request and not with fixed
// numbers.
TEST_F(TransitionTest, HandsOverAfterDurationOverDtFrames) {
    struct Case {
        float duration;
        int frames;
    };
    for (Case c : {Case{0.6f, 36}, Case{0.3f, 18}, Case{1.0f, 60}, Case{0.05f, 3}}) {
        SCOPED_TRACE(c.duration);
        ColourScene* from = static_cast<ColourScene*>(director->getRunningScene());
        ColourScene* to = from == a ? b : a;
        int exitsBefore = from->exits;
        director->replaceScene(TransitionFade::create(c.duration, to));
        // One frame short of the hand-over is past the middle in each case. The tightest is 0.05
        // s: frame 2 of 3 is at 0.033 s, the middle at 0.025 s.
        step(c.frames - 1);
        ASSERT_TRUE(director->getRunningScene()->isTransition());
        EXPECT_EQ(from->exits, exitsBefore + 1);  // in the middle
        step(1);
        EXPECT_EQ(director->getRunningScene(), to);
        EXPECT_EQ(from->exits, exitsBefore + 1);  // and not again at the hand-over
    }
}

// Nothing of the outgoing scene is drawn from the middle on, so it exits there,
// in the frame that first draws the incoming scene, and before that draw.
TEST_F(TransitionTest, OutgoingLeavesInTheMiddleBeforeTheIncomingIsDrawn) {
    // Stays -1 if the incoming scene is not drawn at all, which 0, drawn before the exit, could
    // not be told from.
    int exitsWhenFirstDrawn = -1;
    struct FirstDraw : Renderer {
        std::function<void()> onIncoming;
        const char* name() const override { return "first draw"; }
        void beginFrame(const Size&) override {}
        void drawTriangles(Texture2D*, const Vertex* v, int, const int*, int, BlendMode) override {
            // Blue marks the incoming scene, since red and the black cover have 0 in that channel.
            // The exchange empties the member before the call, so later blue frames leave the
            // recorded number alone.
            if (v[0].color.b == 255 && onIncoming) std::exchange(onIncoming, nullptr)();
        }
        void setClip(const Rect*) override {}
        void endFrame() override {}
    } renderer;
    renderer.onIncoming = [&] { exitsWhenFirstDrawn = a->exits; };
    director->setRenderer(&renderer);
    director->replaceScene(TransitionFade::create(0.6f, b));
    step(17);
    EXPECT_EQ(a->exits, 0);
    EXPECT_EQ(a->getReferenceCount(), 2u);  // the test's and the transition's
    step(1);
    EXPECT_EQ(a->exits, 1);
    EXPECT_EQ(exitsWhenFirstDrawn, 1);
    EXPECT_EQ(a->getReferenceCount(), 1u);  // let go: only the test holds it now
    EXPECT_EQ(b->enterFinished, 0);
    step(18);
    EXPECT_EQ(director->getRunningScene(), b);
    EXPECT_EQ(b->enterFinished, 1);
    EXPECT_EQ(a->exits, 1);
}

// The request comes from inside frame 1, so that frame does not count towards the fade: 35 more
// leave it unfinished and the next one completes it, 37 in total. Requested between frames, the
// same fade is done after 36.
TEST_F(TransitionTest, RequestDuringAFrameCountsFromTheNextFrame) {
    a->onUpdate = [&] {
        a->onUpdate = nullptr;
        director->replaceScene(TransitionFade::create(0.6f, b));
    };
    step(1);  // the request, and the transition takes over at its end
    ASSERT_TRUE(director->getRunningScene()->isTransition());
    step(35);
    EXPECT_TRUE(director->getRunningScene()->isTransition());
    step(1);
    EXPECT_EQ(director->getRunningScene(), b);
}

TEST_F(TransitionTest, IncomingEntersAtTheStartAndFinishesEnteringAtTheEnd) {
    director->replaceScene(TransitionFade::create(0.6f, b));
    step(1);
    EXPECT_EQ(b->enters, 1);
    EXPECT_EQ(b->enterFinished, 0);
    EXPECT_EQ(a->exits, 0);
    step(35);
    EXPECT_EQ(b->enters, 1);  // not entered a second time by the director
    EXPECT_EQ(b->enterFinished, 1);
    EXPECT_EQ(a->exits, 1);
}

TEST_F(TransitionTest, IncomingUpdatesAllAlongOutgoingUntilTheMiddle) {
    director->replaceScene(TransitionFade::create(0.6f, b));
    step(36);
    EXPECT_EQ(a->updates, 18);  // every frame up to the middle one, which it leaves in
    EXPECT_EQ(b->updates, 36);
    // One frame past the end shows that the scene which left is not updated again.
    step(1);
    EXPECT_EQ(a->updates, 18);
}

TEST_F(TransitionTest, FadesOutToBlackThenInFromBlack) {
    ColourRenderer renderer;
    director->setRenderer(&renderer);
    auto* fade = TransitionFade::create(0.6f, b);
    director->replaceScene(fade);
    // frame -> (scene colour drawn, cover opacity)
    struct Expect {
        int frame;
        Color3B scene;
        int cover;
    };
    const Color3B red(255, 0, 0), blue(0, 0, 255);
    // The opacity rises linearly to 255 at frame 18 and falls again at the same rate: frame 9
    // gives 255 * 9 / 18 = 127.5, as does frame 27, and frame 1 gives 14.2. The tolerance of 1
    // leaves the rounding open.
    std::vector<Expect> expected = {{1, red, 14}, {9, red, 128}, {17, red, 241}, {18, blue, 255},
                                    {19, blue, 241}, {27, blue, 128}, {35, blue, 14}};
    int frame = 0;
    for (const Expect& e : expected) {
        // The table holds absolute frame numbers, so the step is the distance from the previous
        // row, for example 9 - 1 = 8.
        step(e.frame - frame);
        frame = e.frame;
        SCOPED_TRACE(frame);
        ASSERT_EQ(renderer.quads.size(), 2u);
        EXPECT_EQ(renderer.quads[0].r, e.scene.r);
        EXPECT_EQ(renderer.quads[0].b, e.scene.b);
        EXPECT_EQ(renderer.quads[1].r, 0);
        EXPECT_NEAR(renderer.quads[1].a, e.cover, 1);
    }
    step(1);
    ASSERT_EQ(renderer.quads.size(), 1u);  // b alone, no cover
    EXPECT_EQ(renderer.quads[0].b, 255);
}

TEST_F(TransitionTest, TouchesAreOffDuringTheFade) {
    TouchLayer* layerB = TouchLayer::make();
    b->addChild(layerB);
    director->replaceScene(TransitionFade::create(0.6f, b));
    step(1);
    TouchInput* input = director->getTouchInput();
    input->began(0, Vec2(100, 100));
    input->ended(0, Vec2(100, 100));
    EXPECT_EQ(layerB->began, 0);
    step(35);
    input->began(0, Vec2(100, 100));
    input->ended(0, Vec2(100, 100));
    EXPECT_EQ(layerB->began, 1);
    // One end and not two: the lift of the touch made during the fade did not reach the layer
    // either.
    EXPECT_EQ(layerB->ended, 1);
}

// The finger goes down before the request and is lifted two frames into the fade. The delegate
// that claimed the touch gets one cancel and no end.
TEST_F(TransitionTest, ATouchClaimedBeforeTheFadeEndsAsACancel) {
    struct Claimer : TargetedTouchDelegate {
        int cancelled = 0, ended = 0;
        bool touchBegan(Touch*, Event*) override { return true; }
        void touchEnded(Touch*, Event*) override { ++ended; }
        void touchCancelled(Touch*, Event*) override { ++cancelled; }
    } claimer;
    director->getTouchDispatcher()->addTargetedDelegate(&claimer, TouchDispatcher::MENU_PRIORITY, true);
    TouchInput* input = director->getTouchInput();
    input->began(3, Vec2(10, 10));
    director->replaceScene(TransitionFade::create(0.6f, b));
    step(2);
    input->ended(3, Vec2(10, 10));
    EXPECT_EQ(claimer.ended, 0);
    EXPECT_EQ(claimer.cancelled, 1);
    // The delegate is a local, so it must be unregistered before the body returns.
    director->getTouchDispatcher()->removeDelegate(&claimer);
}

// Frame 10 lies before the middle, so both scenes are still running and both have to exit. Touch
// dispatch, off during the fade, must come back although the fade does not reach its end.
TEST_F(TransitionTest, ASceneRequestedDuringTheFadeCutsItShort) {
    auto* c = ColourScene::make(Color3B(0, 255, 0));
    c->retain();
    director->replaceScene(TransitionFade::create(0.6f, b));
    step(10);
    director->replaceScene(c);
    step(1);
    EXPECT_EQ(director->getRunningScene(), c);
    EXPECT_EQ(c->enters, 1);
    EXPECT_EQ(a->exits, 1);
    EXPECT_EQ(b->exits, 1);  // entered by the fade, so it leaves too
    EXPECT_TRUE(director->getTouchDispatcher()->isDispatchEvents());
    // The dropped fade would have handed over after 26 more frames; 40 go past that point to show
    // that it no longer acts.
    step(40);
    EXPECT_EQ(director->getRunningScene(), c);
    c->release();
}

// Frame 36 is the one in which the fade hands over to b and also the one in which b asks for c.
// The hand-over must not overwrite that request.
TEST_F(TransitionTest, RequestByTheIncomingSceneOnTheLastFrameWins) {
    auto* c = ColourScene::make(Color3B(0, 255, 0));
    c->retain();
    director->replaceScene(TransitionFade::create(0.6f, b));
    step(35);
    b->onUpdate = [&] {
        b->onUpdate = nullptr;
        director->replaceScene(c);
    };
    step(1);
    EXPECT_EQ(director->getRunningScene(), c);
    EXPECT_EQ(b->exits, 1);
    c->release();
}

TEST_F(TransitionTest, ResetDuringTheFadeExitsBothScenes) {
    director->replaceScene(TransitionFade::create(0.6f, b));
    step(5);
    director->reset();
    EXPECT_EQ(a->exits, 1);
    EXPECT_EQ(b->exits, 1);
    EXPECT_FALSE(a->isRunning());
    EXPECT_FALSE(b->isRunning());
    EXPECT_TRUE(director->getTouchDispatcher()->isDispatchEvents());
}

// The second fade starts while the first is the running scene, so a and b still have to exit, once
// each. 40 frames cover the 36 of the new fade.
TEST_F(TransitionTest, AFadeOverAFadeEndsOnTheNewestScene) {
    auto* c = ColourScene::make(Color3B(0, 255, 0));
    c->retain();
    director->replaceScene(TransitionFade::create(0.6f, b));
    step(10);
    director->replaceScene(TransitionFade::create(0.6f, c));
    step(40);
    EXPECT_EQ(director->getRunningScene(), c);
    EXPECT_EQ(a->exits, 1);
    EXPECT_EQ(b->exits, 1);
    EXPECT_EQ(c->exits, 0);
    EXPECT_TRUE(director->getTouchDispatcher()->isDispatchEvents());
    c->release();
}

TEST_F(TransitionTest, OutgoingSceneIsFreedAfterTheHandOver) {
    director->replaceScene(TransitionFade::create(0.6f, b));
    a->release();
    // Read after the release, so the drop by one must happen during the frames below and not at
    // the release itself.
    int aliveBefore = ColourScene::alive;
    step(36);
    EXPECT_EQ(ColourScene::alive, aliveBefore - 1);
    a = ColourScene::make(Color3B(1, 1, 1));  // keep TearDown's release balanced
    a->retain();
}

TEST_F(TransitionTest, BadArgumentsAreLoggedAndGiveNoTransition) {
    EXPECT_EQ(TransitionFade::create(0.6f, nullptr), nullptr);
    EXPECT_EQ(TransitionFade::create(0.6f, a), nullptr);  // a is running
    EXPECT_TRUE(logged("TransitionFade"));
    // A negative duration is taken as 0 instead of being refused, and such a transition is over
    // after a single frame.
    auto* instant = TransitionFade::create(-3.0f, b);
    ASSERT_NE(instant, nullptr);
    EXPECT_EQ(instant->getDuration(), 0.0f);
    director->replaceScene(instant);
    step(1);
    EXPECT_EQ(director->getRunningScene(), b);
}

TEST_F(TransitionTest, AsFirstSceneFadesInFromBlack) {
    director->reset();
    ColourRenderer renderer;
    director->setRenderer(&renderer);
    director->runWithScene(TransitionFade::create(0.6f, b));
    step(1);
    ASSERT_EQ(renderer.quads.size(), 1u);  // only the cover: nothing went out
    // With nothing to fade out, the transition still takes its full 36 frames.
    step(35);
    EXPECT_EQ(director->getRunningScene(), b);
}
