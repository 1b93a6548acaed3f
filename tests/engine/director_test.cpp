/*
 * Checks when the director enters, exits, updates and draws scenes. Most tests hand it scenes that
 * write each event into the fixture's journal, call mainLoop by hand one frame at a time, and
 * compare the whole journal, so both the events and their order count. The director is one shared
 * object, so the fixture resets it before and after each test. Scenes are reference counted, and a
 * count of live ones at the end shows any that were kept too long.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "engine/AutoreleasePool.h"
#include "engine/Director.h"
#include "engine/Layer.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/render/Renderer.h"

using namespace engine;

namespace {

// A scene that writes what happens to it into a shared journal.
struct JournalScene : Scene {
    // Not owned. It points into the fixture, so the scene must have had its exit before the
    // fixture is destroyed; TearDown sees to that.
    std::vector<std::string>* journal = nullptr;
    std::string name;
    static int alive;
    JournalScene() { ++alive; }
    ~JournalScene() override { --alive; }
    // The journal is set before the scene is handed out, because onEnter uses it without a null
    // check. The creation reference goes to the pool, so a caller that needs the scene after the
    // next drain must retain it.
    static JournalScene* make(const std::string& name, std::vector<std::string>* journal) {
        auto* scene = new JournalScene();
        scene->init();
        scene->name = name;
        scene->journal = journal;
        scene->scheduleUpdate();
        scene->autorelease();
        return scene;
    }
    void onEnter() override {
        Scene::onEnter();
        journal->push_back(name + ".enter");
    }
    void onExit() override {
        Scene::onExit();
        journal->push_back(name + ".exit");
    }
    void update(float) override {
        journal->push_back(name + ".update");
        // Runs after the line is written, so whatever the callback causes appears behind this
        // scene's own update line.
        if (onUpdate) onUpdate();
    }
    std::function<void()> onUpdate;
};
int JournalScene::alive = 0;

// Draws nothing and just counts, so tests can tell frames begun, triangle batches and frames ended
// apart without a graphics context.
struct CountingRenderer : Renderer {
    int frames = 0, calls = 0, ended = 0;
    const char* name() const override { return "counting"; }
    void beginFrame(const Size&) override { ++frames; }
    void drawTriangles(Texture2D*, const Vertex*, int, const int*, int, BlendMode) override { ++calls; }
    void setClip(const Rect*) override {}
    void endFrame() override { ++ended; }
};

class DirectorTest : public ::testing::Test {
protected:
    void SetUp() override {
        Director::getInstance()->reset();
        setLogSink([this](const std::string& line) { logLines.push_back(line); });
    }
    // The order matters. A test's renderer is a local that is already gone here, so its pointer is
    // taken off first. Reset then lets go of the scenes and clearing the pool drops the last
    // automatic references; before both have happened the live count could still be above zero.
    // The sink captures this fixture and must not outlive it.
    void TearDown() override {
        Director::getInstance()->setRenderer(nullptr);
        Director::getInstance()->reset();
        AutoreleasePool::getInstance()->clear();
        setLogSink(nullptr);
        EXPECT_EQ(JournalScene::alive, 0);
    }
    bool logged(const std::string& text) const {
        for (auto& line : logLines)
            if (line.find(text) != std::string::npos) return true;
        return false;
    }
    Director* director = Director::getInstance();
    std::vector<std::string> journal;
    std::vector<std::string> logLines;
};

using Journal = std::vector<std::string>;

}  // namespace

TEST_F(DirectorTest, RunWithSceneEntersAtOnce) {
    director->runWithScene(JournalScene::make("a", &journal));
    // With nothing running there is no scene to finish first, so the entry needs no frame.
    EXPECT_EQ(journal, Journal({"a.enter"}));
    director->mainLoop(1.0f / 60);
    EXPECT_EQ(journal, Journal({"a.enter", "a.update"}));
}

TEST_F(DirectorTest, SceneRequestedBetweenFramesTakesOverBeforeTheUpdates) {
    director->runWithScene(JournalScene::make("a", &journal));
    director->replaceScene(JournalScene::make("b", &journal));
    EXPECT_EQ(director->getRunningScene()->getChildrenCount(), 0);
    director->mainLoop(1.0f / 60);
    // The switch comes ahead of the updates: a exits without one update, and b gets its first in
    // the very frame it enters.
    EXPECT_EQ(journal, Journal({"a.enter", "a.exit", "b.enter", "b.update"}));
}

TEST_F(DirectorTest, SceneRequestedDuringAnUpdateTakesOverAtTheEndOfThatFrame) {
    auto* a = JournalScene::make("a", &journal);
    director->runWithScene(a);
    a->onUpdate = [&] {
        a->onUpdate = nullptr;
        director->replaceScene(JournalScene::make("b", &journal));
    };
    director->mainLoop(1.0f / 60);
    // Here the updates were already under way, so b enters in this frame but has to wait for the
    // next one to be updated.
    EXPECT_EQ(journal, Journal({"a.enter", "a.update", "a.exit", "b.enter"}));
    director->mainLoop(1.0f / 60);
    EXPECT_EQ(journal.back(), "b.update");
}

TEST_F(DirectorTest, LaterRequestWinsAndTheLoserNeverEnters) {
    director->runWithScene(JournalScene::make("a", &journal));
    director->replaceScene(JournalScene::make("b", &journal));
    // Overwrites the pending b. As b was never entered it gets no exit line either.
    director->replaceScene(JournalScene::make("c", &journal));
    director->mainLoop(1.0f / 60);
    EXPECT_EQ(journal, Journal({"a.enter", "a.exit", "c.enter", "c.update"}));
    EXPECT_EQ(JournalScene::alive, 1);  // a and b are gone once the pool drained
}

TEST_F(DirectorTest, ReplacedSceneIsCleanedUp) {
    auto* a = JournalScene::make("a", &journal);
    // Keeps a readable after the director and the pool have let go; the count of 1 below is this
    // reference alone.
    a->retain();
    director->runWithScene(a);
    director->replaceScene(JournalScene::make("b", &journal));
    director->mainLoop(1.0f / 60);
    director->mainLoop(1.0f / 60);
    // Its update was unscheduled, so it would not run even if entered again.
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "a.update"), 0);
    EXPECT_EQ(a->getReferenceCount(), 1u);
    a->release();
}

TEST_F(DirectorTest, NullScenesAreLoggedAndIgnored) {
    director->runWithScene(nullptr);
    director->replaceScene(nullptr);
    EXPECT_EQ(director->getRunningScene(), nullptr);
    EXPECT_TRUE(logged("null scene ignored"));
    // A frame with no scene at all must still run through.
    director->mainLoop(1.0f / 60);
}

TEST_F(DirectorTest, ReplaceWithNothingRunningStartsTheScene) {
    director->replaceScene(JournalScene::make("a", &journal));
    EXPECT_EQ(journal, Journal({"a.enter"}));
}

TEST_F(DirectorTest, StoppedAnimationStepsNothingButDrainsThePool) {
    director->runWithScene(JournalScene::make("a", &journal));
    director->stopAnimation();
    Node* loose = Node::create();
    // Raises the count to 2, the pool's and this one. Falling back to 1 proves the drain took
    // place although nothing was stepped.
    loose->retain();
    director->mainLoop(1.0f / 60);
    EXPECT_EQ(journal, Journal({"a.enter"}));
    EXPECT_EQ(loose->getReferenceCount(), 1u);
    EXPECT_EQ(director->getTotalFrames(), 0u);
    loose->release();
    director->startAnimation();
    director->mainLoop(1.0f / 60);
    EXPECT_EQ(journal.back(), "a.update");
}

TEST_F(DirectorTest, EndStopsTheMainLoop) {
    director->runWithScene(JournalScene::make("a", &journal));
    director->end();
    EXPECT_TRUE(director->isEnded());
    director->mainLoop(1.0f / 60);
    // Ending leaves the scene entered; its exit line comes with the reset below, which also clears
    // the ended state.
    EXPECT_EQ(journal, Journal({"a.enter"}));
    director->reset();
    EXPECT_FALSE(director->isEnded());
    EXPECT_EQ(journal.back(), "a.exit");
}

TEST_F(DirectorTest, UnusableFrameTimesStepZero) {
    float seen = -1;
    auto* a = JournalScene::make("a", &journal);
    director->runWithScene(a);
    struct Probe : Node {
        float* seen;
        void update(float dt) override { *seen = dt; }
    };
    auto* probe = new Probe();
    probe->seen = &seen;
    probe->autorelease();
    a->addChild(probe);
    probe->scheduleUpdate();
    for (float bad : {-1.0f, std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity()}) {
        // A value no step should deliver, so an update that was skipped altogether is not mistaken
        // for a step of zero.
        seen = -1;
        director->mainLoop(bad);
        EXPECT_EQ(seen, 0.0f) << bad;
    }
    EXPECT_TRUE(logged("frame time"));
}

TEST_F(DirectorTest, AnimationIntervalRejectsUnusableValues) {
    director->setAnimationInterval(1.0 / 30);
    // Zero, negative, not a number and infinity: each must leave the 1/30 set before in place.
    for (double bad : {0.0, -1.0, std::nan(""), HUGE_VAL}) director->setAnimationInterval(bad);
    EXPECT_DOUBLE_EQ(director->getAnimationInterval(), 1.0 / 30);
    director->reset();
    EXPECT_DOUBLE_EQ(director->getAnimationInterval(), 1.0 / 60);
}

TEST_F(DirectorTest, PurgeCachedDataRunsEveryRegisteredPurger) {
    // The purgers outlive this test, so they count into a static, not into this stack frame.
    static int purged;
    purged = 0;
    director->addCachePurger([] { ++purged; });
    // Adds 10 where the first adds 1, so the sum of 11 shows that both ran, once each.
    director->addCachePurger([] { purged += 10; });
    director->purgeCachedData();
    EXPECT_EQ(purged, 11);
}

TEST_F(DirectorTest, RenderSceneDrawsWithoutStepping) {
    auto* a = JournalScene::make("a", &journal);
    director->runWithScene(a);
    a->addChild(LayerColor::create(Color4B(255, 0, 0, 255)));
    CountingRenderer renderer;
    director->renderScene(&renderer);
    EXPECT_EQ(renderer.frames, 1);
    EXPECT_EQ(renderer.ended, 1);
    // The one batch is the colour layer's; the scene itself adds none.
    EXPECT_EQ(renderer.calls, 1);
    EXPECT_EQ(journal, Journal({"a.enter"}));
    director->renderScene(nullptr);  // harmless
}

TEST_F(DirectorTest, MainLoopDrawsThroughTheDirectorsRenderer) {
    director->runWithScene(JournalScene::make("a", &journal));
    CountingRenderer renderer;
    director->setRenderer(&renderer);
    director->mainLoop(1.0f / 60);
    director->mainLoop(1.0f / 60);
    EXPECT_EQ(renderer.frames, 2);
    EXPECT_EQ(director->getTotalFrames(), 2u);
}

TEST_F(DirectorTest, ResetExitsTheRunningSceneAndForgetsAPendingOne) {
    director->runWithScene(JournalScene::make("a", &journal));
    director->replaceScene(JournalScene::make("b", &journal));
    director->reset();
    // No line for b: a pending scene is dropped without being entered or exited.
    EXPECT_EQ(journal, Journal({"a.enter", "a.exit"}));
    EXPECT_EQ(director->getRunningScene(), nullptr);
    EXPECT_EQ(director->getNextScene(), nullptr);
}
