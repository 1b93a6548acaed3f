/*
 * Drives engine actions with hand-picked time steps and compares node state, step counts and
 * callbacks with values worked out beforehand. ActionsTest supplies one running node and a step
 * function that updates the director's action manager directly, so no main loop or clock takes
 * part. AnimateTest adds a sprite and eight numbered frames, so a test can ask which picture is
 * showing. The director, the autorelease pool and the log sink are shared by the whole process, so
 * tests that change them put them back. Objects from the create functions are held by the pool, so
 * a pointer used after the pool is cleared needs another owner.
 */
#include <gtest/gtest.h>

#include <stdlib.h>

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "engine/ActionManager.h"
#include "engine/AutoreleasePool.h"
#include "engine/Director.h"
#include "engine/Log.h"
#include "engine/FileUtils.h"
#include "engine/Image.h"
#include "engine/Node.h"
#include "engine/Sprite.h"
#include "engine/SpriteFrame.h"
#include "engine/Texture2D.h"
#include "engine/TextureCache.h"
#include "engine/actions/Actions.h"
#include "tests/support/TestSandbox.h"

using namespace engine;

namespace {

// As a float this is not exactly 1/60, so six of these need not add up to exactly 0.1f. The cases
// marked as exact multiples check that such rounding does not cost an extra step.
constexpr float kFrame = 1.0f / 60;

// Counts starts and stops, so tests can see that nested actions end cleanly.
struct Probe : ActionInterval {
    // Shared by all probes and never reset by the fixture, so a test that checks it sets it to 0
    // first. The constructor adds one and the destructor takes one away, so 0 means that every
    // probe made since then was destroyed.
    static int alive;
    int starts = 0;
    int stops = 0;
    explicit Probe(float duration) {
        setDuration(duration);
        ++alive;
    }
    ~Probe() override { --alive; }
    // The pool owns the new probe until it is cleared. After that the probe lives only as long as
    // an action or the manager holds it, which is what the tests that count live probes rely on.
    static Probe* make(float duration) { return static_cast<Probe*>((new Probe(duration))->autorelease()); }
    void startWithTarget(Node* target) override {
        ActionInterval::startWithTarget(target);
        ++starts;
    }
    void stop() override {
        ++stops;
        ActionInterval::stop();
    }
};
int Probe::alive = 0;

class ActionsTest : public ::testing::Test {
protected:
    // The extra retain lets the node outlive a test that clears the autorelease pool half-way and
    // goes on using it.
    void SetUp() override {
        node = Node::create();
        node->retain();
        node->onEnter();  // running, so its actions are not paused
    }
    // The node leaves the stage and drops its actions before the fixture gives up its reference.
    // The pool is cleared last, so that whatever the earlier calls still needed stays alive until
    // they are done.
    void TearDown() override {
        node->onExit();
        node->cleanup();
        node->release();
        Director::getInstance()->reset();
        AutoreleasePool::getInstance()->clear();
    }
    static void step(float dt = kFrame) { Director::getInstance()->getActionManager()->update(dt); }
    // Steps until the node has no running action; returns how many steps that took.
    int stepsToFinish(float dt, int limit = 10000) {
        for (int i = 1; i <= limit; ++i) {
            step(dt);
            if (node->getNumberOfRunningActions() == 0) return i;
        }
        return -1;
    }
    Node* node = nullptr;
};

struct TimingCase {
    const char* name;
    // A function rather than a finished action, so each action is made when its case runs and no
    // case shares one with another.
    std::function<FiniteTimeAction*()> make;
    float dt;
    int steps;  // the step on which the action is done
};

}  // namespace

TEST_F(ActionsTest, FinishesOnTheStepThatReachesItsDuration) {
    const TimingCase cases[] = {
        {"delay 0.09 at 1/60", [] { return DelayTime::create(0.09f); }, kFrame, 6},
        {"delay 0.1 at 1/60 (exact multiple)", [] { return DelayTime::create(0.1f); }, kFrame, 6},
        {"delay 0.3 at 0.1 (exact multiple)", [] { return DelayTime::create(0.3f); }, 0.1f, 3},
        {"delay 1 at 1/60", [] { return DelayTime::create(1.0f); }, kFrame, 60},
        {"delay 10 at 1/60", [] { return DelayTime::create(10.0f); }, kFrame, 600},
        {"delay 0", [] { return DelayTime::create(0); }, kFrame, 1},
        {"negative duration counts as 0", [] { return DelayTime::create(-1); }, kFrame, 1},
        {"move 0.09 at 1/60", [] { return MoveTo::create(0.09f, Vec2(10, 10)); }, kFrame, 6},
        {"fade 0.5 at 1/60", [] { return FadeOut::create(0.5f); }, kFrame, 30},
        {"call a function", [] { return CallFunc::create([] {}); }, kFrame, 1},
        {"sequence 0.1 + 0.1 at 0.15", [] { return Sequence::create(DelayTime::create(0.1f), DelayTime::create(0.1f)); },
         0.15f, 2},
        {"sequence 3 x 0.05 at 1/60",
         [] { return Sequence::create(DelayTime::create(0.05f), DelayTime::create(0.05f), DelayTime::create(0.05f)); },
         kFrame, 9},
        {"sequence 0.09 + call at 1/60", [] { return Sequence::create(DelayTime::create(0.09f), CallFunc::create([] {})); },
         kFrame, 6},
        {"empty sequence", [] { return Sequence::create(std::vector<FiniteTimeAction*>()); }, kFrame, 1},
        {"repeat 0.1 x 3 at 1/60", [] { return Repeat::create(DelayTime::create(0.1f), 3); }, kFrame, 18},
        {"repeat 0.05 x 3 at 0.04", [] { return Repeat::create(DelayTime::create(0.05f), 3); }, 0.04f, 4},
        {"repeat of 0.1 + 0.1 twice at 0.15",
         [] { return Repeat::create(Sequence::create(DelayTime::create(0.1f), DelayTime::create(0.1f)), 2); }, 0.15f, 3},
        {"repeat 0 times", [] { return Repeat::create(DelayTime::create(1), 0); }, kFrame, 1},
        {"spawn 0.1 | 0.25 at 0.1", [] { return Spawn::create(DelayTime::create(0.1f), DelayTime::create(0.25f)); }, 0.1f,
         3},
        {"spawn then delay at 0.1",
         [] {
             // The spawn lasts as long as its longer child, 0.2 s. With the delay that makes 0.3
             // s, three steps of 0.1.
             return Sequence::create(Spawn::create(DelayTime::create(0.1f), DelayTime::create(0.2f)),
                                     DelayTime::create(0.1f));
         },
         0.1f, 3},
        {"one big step finishes a long sequence",
         [] { return Sequence::create(DelayTime::create(1), MoveBy::create(1, Vec2(1, 0)), FadeIn::create(1)); }, 10.0f,
         1},
    };
    for (const TimingCase& c : cases) {
        // A case that did not finish would leave its action on the node and spoil the count of the
        // next case.
        node->stopAllActions();
        node->runAction(c.make());
        EXPECT_EQ(stepsToFinish(c.dt), c.steps) << c.name;
    }
}

// The first step of 0.15 s ends the first move at 0.1 s and spends the other 0.05 s on the second,
// half of its way: y = 50. The second step goes past the total of 0.2 s, and both coordinates must
// stop at their end values instead of overshooting.
TEST_F(ActionsTest, SequenceHandsTheRestOfAStepToTheNextAction) {
    node->setPosition(0, 0);
    node->runAction(Sequence::create(MoveBy::create(0.1f, Vec2(100, 0)), MoveBy::create(0.1f, Vec2(0, 100))));
    step(0.15f);
    EXPECT_FLOAT_EQ(node->getPositionX(), 100);
    EXPECT_NEAR(node->getPositionY(), 50, 1e-3);
    step(0.15f);
    EXPECT_FLOAT_EQ(node->getPositionX(), 100);
    EXPECT_FLOAT_EQ(node->getPositionY(), 100);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0);
}

// The last move is relative, so it shows when a start position is read. Starting from (50, 80),
// where the second move left the node, it ends at (0, 80). Had it read the position when the whole
// sequence began, it would end at (-50, 0).
TEST_F(ActionsTest, ActionsInASequenceStartWhenTheirTurnComes) {
    node->setPosition(0, 0);
    node->runAction(Sequence::create(MoveTo::create(0.1f, Vec2(50, 0)), MoveTo::create(0.1f, Vec2(50, 80)),
                                     MoveBy::create(0.1f, Vec2(-50, 0))));
    step(0.1f);
    EXPECT_EQ(node->getPosition(), Vec2(50, 0));
    step(0.05f);
    EXPECT_NEAR(node->getPositionY(), 40, 1e-3);  // the second move started from (50, 0)
    step(0.05f);
    EXPECT_EQ(node->getPosition(), Vec2(50, 80));
    step(0.1f);
    EXPECT_EQ(node->getPosition(), Vec2(0, 80));
}

TEST_F(ActionsTest, InstantActionsFireInTheStepTheirTurnComes) {
    std::vector<std::string> fired;
    int stepNo = 0;
    // The step number is captured by reference, so the label holds the step on which the callback
    // fires, not the one on which it was made. The text pointer is captured by value because the
    // parameter is gone by then.
    auto mark = [&](const char* what) {
        return CallFunc::create([&fired, &stepNo, what] { fired.push_back(std::string(what) + "@" + std::to_string(stepNo)); });
    };
    node->runAction(Sequence::create(mark("a"), DelayTime::create(0.05f), mark("b"), mark("c"),
                                     DelayTime::create(0.09f), mark("d")));
    EXPECT_TRUE(fired.empty()) << "nothing fires before the first step";
    // Counts with the outer variable on purpose: the callbacks refer to it, and a new loop
    // variable would leave them all reporting 0.
    for (stepNo = 1; stepNo <= 10; ++stepNo) step(kFrame);
    // 0.05 s ends on step 3; 0.05 + 0.09 = 0.14 s ends on step 9 (8/60 = 0.133).
    EXPECT_EQ(fired, (std::vector<std::string>{"a@1", "b@3", "c@3", "d@9"}));
}

// An instant child must not wait for the longer one: it fires on the first step. The ten steps
// after that run past the spawn's end at 0.1 s and must not fire it again, neither while the delay
// runs nor when the spawn finishes.
TEST_F(ActionsTest, InstantActionsFireAtOnceInsideASpawn) {
    int calls = 0;
    node->runAction(Spawn::create(DelayTime::create(0.1f), CallFunc::create([&] { ++calls; })));
    step(kFrame);
    EXPECT_EQ(calls, 1);
    for (int i = 0; i < 10; ++i) step(kFrame);
    EXPECT_EQ(calls, 1);
}

// Each round moves 10 from wherever the node stands. After 0.15 s one round and half of the next
// are done: 15. After 0.25 s it is 25. The last step reaches 0.35 s, past the 0.3 s of three
// rounds, and the surplus is dropped: 30, not 35.
TEST_F(ActionsTest, RepeatCarriesTheRemainderIntoTheNextRound) {
    node->setPosition(0, 0);
    node->runAction(Repeat::create(MoveBy::create(0.1f, Vec2(10, 0)), 3));
    step(0.15f);
    EXPECT_NEAR(node->getPositionX(), 15, 1e-3);
    step(0.1f);
    EXPECT_NEAR(node->getPositionX(), 25, 1e-3);
    step(0.1f);
    EXPECT_FLOAT_EQ(node->getPositionX(), 30);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0);
}

// The callback ends each round, so the calls equal the whole rounds that fit in the time passed.
// One step may hold several: 0.25 s with rounds of 0.1 s gives 2, and the 0.05 s left over counts
// towards the next step, so 0.5 s gives 5. Losing the remainder would give only 4.
TEST_F(ActionsTest, RepeatForeverCarriesTheRemainderIntoTheNextRound) {
    struct Case {
        float round;
        float dt;
        int steps;
        int expectedCalls;
    };
    const Case cases[] = {
        {0.1f, 0.25f, 1, 2},      {0.1f, 0.25f, 2, 5},  {0.1f, 0.05f, 100, 50},
        {0.09f, kFrame, 60, 11},  // 60 frames = 1 s: rounds end at 0.09 k, k = 1..11
        {0.5f, kFrame, 600, 20},  // exact multiples do not drift over 10 s
    };
    for (const Case& c : cases) {
        // The endless action of the case before must go first. Its callback refers to a counter
        // that ended with that pass of the loop, so it must not be stepped again.
        node->stopAllActions();
        int calls = 0;
        node->runAction(RepeatForever::create(Sequence::create(DelayTime::create(c.round), CallFunc::create([&] { ++calls; }))));
        for (int i = 0; i < c.steps; ++i) step(c.dt);
        EXPECT_EQ(calls, c.expectedCalls) << "round " << c.round << " dt " << c.dt << " steps " << c.steps;
    }
}

// A round of no length uses up no time, so carrying the remainder over would start rounds without
// end inside one step. The rule is one round per step instead: five steps, five calls.
TEST_F(ActionsTest, RepeatForeverWithAnInstantRoundRunsOncePerStep) {
    int calls = 0;
    node->runAction(RepeatForever::create(CallFunc::create([&] { ++calls; })));
    for (int i = 0; i < 5; ++i) step(kFrame);
    EXPECT_EQ(calls, 5);
}

// A step of 100 s holds 10000 rounds of 0.01 s. The round counter must account for all of them,
// but the callback runs only about 100 times, so the work done in one step stays bounded however
// long the step is.
TEST_F(ActionsTest, AHugeStepDoesNotReplayEveryRound) {
    int calls = 0;
    auto* forever =
        RepeatForever::create(Sequence::create(DelayTime::create(0.01f), CallFunc::create([&] { ++calls; })));
    node->runAction(forever);
    step(100.0f);
    // One round of slack, because 0.01f is not exactly 0.01 and the division may land on either
    // side of a whole number.
    EXPECT_NEAR(double(forever->getRoundsDone()), 10000, 1);
    EXPECT_LE(calls, 101);
    EXPECT_GE(calls, 100);

    node->stopAllActions();
    // A million rounds of 0.001 s last about 1000 s, and the step is a thousand times longer. Only
    // the end of the action is checked, not where the node lands.
    auto* repeat = Repeat::create(MoveBy::create(0.001f, Vec2(1, 0)), 1000000);
    node->setPosition(0, 0);
    node->runAction(repeat);
    step(1e6f);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0);
}

// Both moves change the position of the same node in the same step, so each may add only its own
// share. If each wrote start plus progress, the later one would wipe out the other's x or y. After
// 0.1 s the short move is complete (x = 10), the long one is half-way (y = 10) and the scale is
// half-way from 1 to 2.
TEST_F(ActionsTest, SpawnRunsSideBySideAndMovesAddUp) {
    node->setPosition(0, 0);
    node->setScale(1);
    node->runAction(Spawn::create(MoveBy::create(0.1f, Vec2(10, 0)), MoveBy::create(0.2f, Vec2(0, 20)),
                                  ScaleTo::create(0.2f, 2)));
    step(0.1f);
    EXPECT_NEAR(node->getPositionX(), 10, 1e-4);
    EXPECT_NEAR(node->getPositionY(), 10, 1e-4);
    EXPECT_NEAR(node->getScale(), 1.5f, 1e-5);
    step(0.1f);
    EXPECT_NEAR(node->getPositionX(), 10, 1e-4);
    EXPECT_NEAR(node->getPositionY(), 20, 1e-4);
    EXPECT_FLOAT_EQ(node->getScale(), 2);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0);
}

// The spawn's own remainder counts, not that of its first child: 0.15 - 0.12 = 0.03 s goes to the
// move, 30 of 100. Measured from the shorter delay it would be 50.
TEST_F(ActionsTest, SpawnInASequenceHandsOnWhatTheLongestLeftOver) {
    node->runAction(Sequence::create(Spawn::create(DelayTime::create(0.1f), DelayTime::create(0.12f)),
                                     MoveBy::create(0.1f, Vec2(100, 0))));
    node->setPosition(0, 0);
    step(0.15f);
    EXPECT_NEAR(node->getPositionX(), 30, 1e-3);  // 0.03 s into the move
}

TEST_F(ActionsTest, IntervalActionsReachTheirTargetValues) {
    // Each case sets the start value, makes the action, then checks half-way and at the end. The
    // half-way checks allow for rounding, while most end checks ask for the exact value, so an
    // action must land on its target and not just near it.
    struct Case {
        const char* name;
        std::function<void(Node*)> before;
        std::function<FiniteTimeAction*()> make;
        std::function<void(Node*)> check;  // after half the time
        std::function<void(Node*)> checkEnd;
    };
    // Half-way values are plain averages: -400 degrees from 30 passes -170 and ends at -370, not
    // wrapped into one turn. Rotating from 350 to 10 takes the short way of +20, so it passes 360,
    // yet ends on the 10 asked for and not on 370. The half-way opacity of 255 is 127.5, which a
    // whole number can only meet within 1.
    const Case cases[] = {
        {"move to", [](Node* n) { n->setPosition(10, 10); }, [] { return MoveTo::create(0.2f, Vec2(30, -10)); },
         [](Node* n) { EXPECT_NEAR(n->getPositionX(), 20, 1e-4); EXPECT_NEAR(n->getPositionY(), 0, 1e-4); },
         [](Node* n) { EXPECT_EQ(n->getPosition(), Vec2(30, -10)); }},
        {"move by", [](Node* n) { n->setPosition(10, 10); }, [] { return MoveBy::create(0.2f, Vec2(-4, 8)); },
         [](Node* n) { EXPECT_NEAR(n->getPositionX(), 8, 1e-4); EXPECT_NEAR(n->getPositionY(), 14, 1e-4); },
         [](Node* n) { EXPECT_EQ(n->getPosition(), Vec2(6, 18)); }},
        {"scale to, uniform", [](Node* n) { n->setScale(0.5f); }, [] { return ScaleTo::create(0.2f, 1.5f); },
         [](Node* n) { EXPECT_NEAR(n->getScaleX(), 1, 1e-5); EXPECT_NEAR(n->getScaleY(), 1, 1e-5); },
         [](Node* n) { EXPECT_EQ(n->getScaleX(), 1.5f); EXPECT_EQ(n->getScaleY(), 1.5f); }},
        {"scale to, per axis", [](Node* n) { n->setScale(1); }, [] { return ScaleTo::create(0.2f, 1, 1.04f); },
         [](Node* n) { EXPECT_EQ(n->getScaleX(), 1); EXPECT_NEAR(n->getScaleY(), 1.02f, 1e-5); },
         [](Node* n) { EXPECT_EQ(n->getScaleX(), 1); EXPECT_EQ(n->getScaleY(), 1.04f); }},
        {"scale by", [](Node* n) { n->setScale(2, 3); }, [] { return ScaleBy::create(0.2f, 2); },
         [](Node* n) { EXPECT_NEAR(n->getScaleX(), 3, 1e-5); EXPECT_NEAR(n->getScaleY(), 4.5f, 1e-5); },
         [](Node* n) { EXPECT_EQ(n->getScaleX(), 4); EXPECT_EQ(n->getScaleY(), 6); }},
        {"fade in", [](Node* n) { n->setOpacity(0); }, [] { return FadeIn::create(0.2f); },
         [](Node* n) { EXPECT_NEAR(n->getOpacity(), 128, 1); }, [](Node* n) { EXPECT_EQ(n->getOpacity(), 255); }},
        {"fade out", [](Node* n) { n->setOpacity(255); }, [] { return FadeOut::create(0.2f); },
         [](Node* n) { EXPECT_NEAR(n->getOpacity(), 128, 1); }, [](Node* n) { EXPECT_EQ(n->getOpacity(), 0); }},
        {"fade to", [](Node* n) { n->setOpacity(200); }, [] { return FadeTo::create(0.2f, 100); },
         [](Node* n) { EXPECT_EQ(n->getOpacity(), 150); }, [](Node* n) { EXPECT_EQ(n->getOpacity(), 100); }},
        {"rotate by", [](Node* n) { n->setRotation(30); }, [] { return RotateBy::create(0.2f, -400); },
         [](Node* n) { EXPECT_NEAR(n->getRotation(), -170, 1e-3); },
         [](Node* n) { EXPECT_NEAR(n->getRotation(), -370, 1e-3); }},
        {"rotate to goes the short way", [](Node* n) { n->setRotation(350); }, [] { return RotateTo::create(0.2f, 10); },
         [](Node* n) { EXPECT_NEAR(n->getRotation(), 360, 1e-3); }, [](Node* n) { EXPECT_EQ(n->getRotation(), 10); }},
        {"rotate to backwards", [](Node* n) { n->setRotation(90); }, [] { return RotateTo::create(0.2f, -90); },
         [](Node* n) { EXPECT_NEAR(n->getRotation(), 0, 1e-3); }, [](Node* n) { EXPECT_EQ(n->getRotation(), -90); }},
        {"delay changes nothing", [](Node* n) { n->setPosition(1, 2); }, [] { return DelayTime::create(0.2f); },
         [](Node* n) { EXPECT_EQ(n->getPosition(), Vec2(1, 2)); },
         [](Node* n) { EXPECT_EQ(n->getPosition(), Vec2(1, 2)); }},
        {"fade in at once", [](Node* n) { n->setOpacity(0); }, [] { return FadeIn::create(0); },
         [](Node* n) { EXPECT_EQ(n->getOpacity(), 255); }, [](Node* n) { EXPECT_EQ(n->getOpacity(), 255); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        node->stopAllActions();
        c.before(node);
        node->runAction(c.make());
        // Two steps of 0.1 s cover the 0.2 s of the timed cases. The fade of no length is already
        // over after the first, so both of its checks expect the full value.
        step(0.1f);
        c.check(node);
        step(0.1f);
        c.checkEnd(node);
        EXPECT_EQ(node->getNumberOfRunningActions(), 0);
    }
}

TEST_F(ActionsTest, CallFuncNGetsTheNodeItRunsOn) {
    Node* seen = nullptr;
    node->runAction(CallFuncN::create([&](Node* n) { seen = n; }));
    step();
    EXPECT_EQ(seen, node);
}

// A null at the end of the argument list only closes the list and is not logged. A null inside a
// vector is an entry that gets skipped, and the log names its index, here 1. All three forms must
// end up with two actions lasting 0.3 s together.
TEST_F(ActionsTest, SequenceFormsAgreeAndSkipNullEntries) {
    std::vector<std::string> lines;
    setLogSink([&](const std::string& line) { lines.push_back(line); });
    Sequence* variadic = Sequence::create(DelayTime::create(0.1f), DelayTime::create(0.2f), nullptr);
    Sequence* braced = Sequence::create({DelayTime::create(0.1f), DelayTime::create(0.2f)});
    std::vector<FiniteTimeAction*> list{DelayTime::create(0.1f), nullptr, DelayTime::create(0.2f)};
    Sequence* fromList = Sequence::create(list);
    // The sink refers to a local vector, so it is taken away before the test can return, also
    // through a failed assertion.
    setLogSink(nullptr);
    for (Sequence* s : {variadic, braced, fromList}) {
        EXPECT_EQ(s->getActionCount(), 2u);
        EXPECT_NEAR(s->getDuration(), 0.3f, 1e-6);
    }
    EXPECT_NEAR(Spawn::create(DelayTime::create(0.1f), DelayTime::create(0.4f), nullptr)->getDuration(), 0.4f, 1e-6);
    EXPECT_NEAR(Repeat::create(DelayTime::create(0.25f), 4)->getDuration(), 1.0f, 1e-6);
    ASSERT_EQ(lines.size(), 1u) << "only the null inside the list is worth a line";
    EXPECT_EQ(lines[0], "Sequence: null action at 1 skipped");
}

// Each null is logged once, when the action is made or started, and the two steps add no more
// lines. The counted repeat then ends, while the endless one stays on the node without doing
// anything.
TEST_F(ActionsTest, NullInnerActionsAreLoggedAndDoNothing) {
    std::vector<std::string> lines;
    setLogSink([&](const std::string& line) { lines.push_back(line); });
    node->runAction(Repeat::create(nullptr, 3));
    node->runAction(RepeatForever::create(nullptr));
    step();
    step();
    setLogSink(nullptr);
    EXPECT_EQ(lines, (std::vector<std::string>{"Repeat: null action", "RepeatForever: null action"}));
    EXPECT_EQ(node->getNumberOfRunningActions(), 1);  // the endless one
}

TEST_F(ActionsTest, StoppingAllActionsStopsNestedOnesCleanly) {
    Probe::alive = 0;
    Probe* first = Probe::make(0.1f);
    Probe* second = Probe::make(0.1f);
    Probe* side = Probe::make(1.0f);
    Probe* looped = Probe::make(0.05f);
    node->runAction(Spawn::create(Sequence::create(first, second), side));
    node->runAction(RepeatForever::create(Sequence::create(DelayTime::create(0.01f), looped)));
    // The looped probe has rounds of 0.01 + 0.05 = 0.06 s. Two rounds take 0.12 s, so at 0.15 s it
    // is 0.02 s into its third run.
    step(0.15f);  // first done, second and side running, looped part-way
    EXPECT_EQ(first->starts, 1);
    EXPECT_EQ(first->stops, 1);
    EXPECT_EQ(second->starts, 1);
    node->stopAllActions();
    EXPECT_EQ(second->stops, 1);
    EXPECT_EQ(side->stops, 1);
    // Compared with its own starts rather than a fixed number: each finished round has stopped it
    // once already, and the stop from outside must add exactly the one that was open.
    EXPECT_EQ(looped->stops, looped->starts);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0);
    // The probes may still be read after being stopped because the pool has not been cleared yet.
    // Once it is, these pointers are dead and only the static count may be used.
    for (Probe* p : {first, second, side, looped}) EXPECT_EQ(p->getTarget(), nullptr);
    // One more step after the stop shows that the manager no longer drives any of them.
    step(0.15f);
    EXPECT_EQ(second->starts, 1);
    AutoreleasePool::getInstance()->clear();
    EXPECT_EQ(Probe::alive, 0) << "stopped actions are freed";
}

// The delay of 1 s is still running when the sequence is stopped, so the probe behind it never had
// its turn. Stops must pair with starts: a child that was not started gets no stop either.
TEST_F(ActionsTest, StoppingAnActionThatNeverStartedItsChildrenStopsNothingTwice) {
    Probe* later = Probe::make(0.1f);
    Action* action = node->runAction(Sequence::create(DelayTime::create(1), later));
    step();
    node->stopAction(action);
    EXPECT_EQ(later->starts, 0);
    EXPECT_EQ(later->stops, 0);
}

// The callback ends the very sequence that is calling it. Both callbacks are instant and would
// fire in the same step, so the sequence has to notice the stop before it moves on to its next
// child.
TEST_F(ActionsTest, ACallbackMayStopTheSequenceItRunsIn) {
    int after = 0;
    node->runAction(Sequence::create(CallFuncN::create([](Node* n) { n->stopAllActions(); }),
                                     CallFunc::create([&] { ++after; }), DelayTime::create(1)));
    step();
    step();
    EXPECT_EQ(after, 0);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0);
}

// The manager is in the middle of updating this node when its actions are stopped and a new one is
// added. The one action counted afterwards must be the new one, and three more steps bring it to
// its 0.05 s and its callback.
TEST_F(ActionsTest, ACallbackMayReplaceTheActionsOfItsNode) {
    int restarted = 0;
    node->runAction(Sequence::create(CallFuncN::create([&](Node* n) {
        n->stopAllActions();
        n->runAction(Sequence::create(DelayTime::create(0.05f), CallFunc::create([&] { ++restarted; })));
    })));
    step(kFrame);
    EXPECT_EQ(node->getNumberOfRunningActions(), 1) << "the new action survives the stop of the old ones";
    for (int i = 0; i < 3; ++i) step(kFrame);
    EXPECT_EQ(restarted, 1);
}

// Removal with clean-up destroys the node while one of its own actions is running. The fade ends
// on step 3 (3/60 = 0.05), the node goes in that same step, and the last two steps show that
// nothing of it is still driven.
TEST_F(ActionsTest, RemoveSelfTakesTheNodeOutAndEndsItsActions) {
    Node* parent = Node::create();
    parent->retain();
    parent->onEnter();
    Node* effect = Node::create();
    parent->addChild(effect);
    AutoreleasePool::getInstance()->clear();  // the parent holds the only reference now
    Probe::alive = 0;
    // Lasts far longer than the five steps, so it can only be gone at the end because the removal
    // stopped it.
    Probe* other = Probe::make(10);
    effect->runAction(other);
    effect->runAction(Sequence::create(FadeOut::create(0.05f), RemoveSelf::create(), CallFunc::create([] {
                                           ADD_FAILURE() << "nothing runs after the node was removed with clean-up";
                                       })));
    // Takes away the pool's references to the actions. From here on they live only through the
    // running node, so a live count of 0 proves they were let go.
    AutoreleasePool::getInstance()->clear();
    for (int i = 0; i < 5; ++i) step(kFrame);
    EXPECT_EQ(parent->getChildrenCount(), 0);
    EXPECT_EQ(Probe::alive, 0) << "the node's other actions were stopped and freed";
    parent->onExit();
    parent->release();
}

// The pool is not cleared here, so the child outlives its removal and can still be examined. Its
// sequence has the delay left to run, which is why one action is still counted until the explicit
// clean-up.
TEST_F(ActionsTest, RemoveSelfWithoutCleanupLeavesTheActionsOfAKeptNode) {
    Node* parent = Node::create();
    parent->onEnter();
    Node* child = Node::create();
    parent->addChild(child);
    child->runAction(Sequence::create(RemoveSelf::create(false), DelayTime::create(1)));
    step();
    EXPECT_EQ(child->getParent(), nullptr);
    EXPECT_EQ(child->getNumberOfRunningActions(), 1);  // kept, paused with the node
    child->cleanup();
    parent->onExit();
}

// Time that passes off stage must not be counted. If the first 0.05 s were saved up, the step
// after entering would finish the move at 10 instead of bringing it half-way to 5.
TEST_F(ActionsTest, ActionsOfANodeNotRunningWaitUntilItEnters) {
    Node* offstage = Node::create();
    offstage->runAction(MoveBy::create(0.1f, Vec2(10, 0)));
    step(0.05f);
    EXPECT_EQ(offstage->getPositionX(), 0);
    offstage->onEnter();
    step(0.05f);
    EXPECT_NEAR(offstage->getPositionX(), 5, 1e-4);
    offstage->onExit();
    offstage->cleanup();
}

// A second run takes a new start position and begins at time zero: from 10, half of the move leads
// to 15. The pool keeps the action alive between the two runs.
TEST_F(ActionsTest, AnActionCanRunAgainAfterItEnded) {
    auto* move = MoveBy::create(0.1f, Vec2(10, 0));
    node->setPosition(0, 0);
    node->runAction(move);
    step(0.1f);
    node->runAction(move);
    step(0.05f);
    EXPECT_NEAR(node->getPositionX(), 15, 1e-4);
}

namespace {

// Sprite frames cut from one small texture: frame i is the 2x2 square at (2i, 0),
// so the frame a sprite shows can be told from its texture rectangle.
class AnimateTest : public ActionsTest {
protected:
    // The sprite starts on the last square, the same rectangle as frame 7. The animations built
    // here use at most the first six frames, so seeing frame 7 means that the original picture is
    // showing.
    void SetUp() override {
        ActionsTest::SetUp();
        texture = Texture2D::createWithImage(Image(16, 2), "animate-test");
        texture->retain();
        for (int i = 0; i < 8; ++i) {
            frames.push_back(SpriteFrame::create(texture, Rect(float(2 * i), 0, 2, 2)));
            frames.back()->retain();
        }
        sprite = Sprite::createWithTexture(texture, Rect(14, 0, 2, 2));
        sprite->retain();
        sprite->onEnter();
    }
    void TearDown() override {
        sprite->onExit();
        sprite->cleanup();
        sprite->release();
        for (SpriteFrame* f : frames) f->release();
        texture->release();
        ActionsTest::TearDown();
    }

public:  // the case tables build animations through a reference to the fixture
    // Takes the first frames in order, each shown for one delay. The count must not exceed the
    // eight frames of the fixture, as the range is not checked.
    Animation* animation(size_t count, float delay) {
        return Animation::createWithSpriteFrames(std::vector<SpriteFrame*>(frames.begin(), frames.begin() + long(count)),
                                                 delay);
    }
    // Which test frame the sprite shows (-1: none of them).
    int shown() const {
        for (size_t i = 0; i < frames.size(); ++i)
            if (sprite->isFrameDisplayed(frames[i])) return int(i);
        return -1;
    }
    Texture2D* texture = nullptr;
    std::vector<SpriteFrame*> frames;
    Sprite* sprite = nullptr;
};

struct FrameCase {
    const char* name;
    std::function<Animation*(AnimateTest&)> make;
    float dt;
    std::vector<int> indexes;  // frame index after each step; the last step finishes
};

}  // namespace

// The lists hold the frame index after each step, so their length is also the expected number of
// steps. A frame changes on the step that reaches its time: at 0.1 s per frame and 1/60 that is
// step 6, so five zeros come first and the two frames end on step 12.
TEST_F(AnimateTest, ChoosesEachFrameOnTheStepItsTimeComes) {
    const FrameCase cases[] = {
        // 0.08 s per frame at 1/60: 4/60 = 0.067 < 0.08 <= 5/60, 0.16 <= 10/60, ends at 0.24 (15/60 = 0.25).
        {"three frames at 0.08", [](AnimateTest& t) { return t.animation(3, 0.08f); }, kFrame,
         {0, 0, 0, 0, 1, 1, 1, 1, 1, 2, 2, 2, 2, 2, 2}},
        {"exact multiples at 0.1 per frame", [](AnimateTest& t) { return t.animation(2, 0.1f); }, kFrame,
         {0, 0, 0, 0, 0, 1, 1, 1, 1, 1, 1, 1}},
        {"delay units 1, 2, 1 at 0.05",
         [](AnimateTest& t) {
             // The units add up to 4, so the animation lasts 4 * 0.05 = 0.2 s and the middle frame
             // shows for 0.1 s of it.
             Animation* a = Animation::create(0.05f);
             a->addSpriteFrame(t.frames[0], 1);
             a->addSpriteFrame(t.frames[1], 2);
             a->addSpriteFrame(t.frames[2], 1);
             return a;
         },
         0.05f, {1, 1, 2, 2}},  // frame 1 from 0.05 s, frame 2 from 0.15 s
        {"two loops of two frames",
         [](AnimateTest& t) {
             // One loop is 0.2 s, so step 4 already shows frame 0 of the second loop. Step 8
             // reaches 0.4 s, the end of the last loop, and stays on frame 1 instead of wrapping
             // round to 0.
             Animation* a = t.animation(2, 0.1f);
             a->setLoops(2);
             return a;
         },
         0.05f, {0, 1, 1, 0, 0, 1, 1, 1}},
        {"a step longer than a frame skips it", [](AnimateTest& t) { return t.animation(4, 0.05f); }, 0.11f,
         {2, 3}},
        {"one frame", [](AnimateTest& t) { return t.animation(1, 0.5f); }, 0.2f, {0, 0, 0}},
    };
    for (const FrameCase& c : cases) {
        SCOPED_TRACE(c.name);
        sprite->stopAllActions();
        auto* animate = Animate::create(c.make(*this));
        sprite->runAction(animate);
        EXPECT_EQ(animate->getCurrentFrameIndex(), 0) << "frame 0 shows from the start";
        EXPECT_EQ(shown(), 0);
        std::vector<int> seen, displayed;
        // Stops when the action ends, even if more indexes are listed. An animation that is too
        // short thus leaves a shorter list, and one that is too long is caught by the running
        // count below.
        for (size_t i = 0; i < c.indexes.size() && sprite->getNumberOfRunningActions() > 0; ++i) {
            step(c.dt);
            seen.push_back(animate->getCurrentFrameIndex());
            displayed.push_back(shown());
        }
        EXPECT_EQ(seen, c.indexes);
        EXPECT_EQ(displayed, c.indexes);
        EXPECT_EQ(sprite->getNumberOfRunningActions(), 0) << "done on the last listed step";
    }
}

// The index follows the time even when there is no picture to change. Step 5 is at 0.083 s, past
// the first 0.08; the total of 0.24 s is reached on step 15, ten steps later.
TEST_F(AnimateTest, KeepsTimeOnANodeThatIsNotASprite) {
    auto* animate = Animate::create(animation(3, 0.08f));
    node->runAction(animate);
    for (int i = 0; i < 5; ++i) step(kFrame);
    EXPECT_EQ(animate->getCurrentFrameIndex(), 1);
    EXPECT_EQ(stepsToFinish(kFrame), 10);
}

TEST_F(AnimateTest, RestoresTheOriginalFrameWhenAskedOtherwiseStaysOnTheLast) {
    sprite->setDisplayFrame(frames[7]);
    sprite->runAction(Animate::create(animation(3, 0.1f)));
    step(1);
    EXPECT_EQ(shown(), 2);

    // Put back on frame 7 so that the frame to restore differs from every frame of the animation.
    sprite->setDisplayFrame(frames[7]);
    Animation* restoring = animation(3, 0.1f);
    restoring->setRestoreOriginalFrame(true);
    sprite->runAction(Animate::create(restoring));
    EXPECT_EQ(shown(), 0);
    step(1);
    EXPECT_EQ(shown(), 7) << "restored at the end";

    // The same animation serves a second action: the progress belongs to the action, so it starts
    // again from frame 0. The original is taken anew too, and the stop in the middle of frame 1
    // must bring it back.
    sprite->runAction(Animate::create(restoring));
    step(0.15f);
    EXPECT_EQ(shown(), 1);
    sprite->stopAllActions();
    EXPECT_EQ(shown(), 7) << "restored when stopped";
}

// This sprite was never given a frame, so there is only its texture rectangle and size to go back
// to. Both are checked after the two frames have run for 0.2 s.
TEST_F(AnimateTest, RestoresASpriteMadeFromAPicture) {
    Sprite* plain = Sprite::createWithTexture(texture, Rect(4, 0, 2, 2));
    plain->onEnter();
    Animation* restoring = animation(2, 0.1f);
    restoring->setRestoreOriginalFrame(true);
    plain->runAction(Animate::create(restoring));
    step(0.1f);
    EXPECT_TRUE(plain->isFrameDisplayed(frames[1]));
    step(0.1f);
    EXPECT_EQ(plain->getTextureRect(), Rect(4, 0, 2, 2));
    EXPECT_EQ(plain->getContentSize(), Size(2, 2));
    plain->onExit();
}

TEST_F(AnimateTest, ASpriteDestroyedWhileItAnimatesIsLeftAlone) {
    Node* parent = Node::create();
    parent->retain();
    parent->onEnter();
    Sprite* dancer = Sprite::createWithTexture(texture, Rect(0, 0, 2, 2));
    parent->addChild(dancer);
    Animation* restoring = animation(3, 0.1f);
    restoring->setRestoreOriginalFrame(true);
    dancer->runAction(RepeatForever::create(Animate::create(restoring)));
    // Leaves the parent as the only owner of the sprite, so that removing it below really destroys
    // it.
    AutoreleasePool::getInstance()->clear();
    step(0.15f);
    parent->removeChild(dancer, false);  // no clean-up: the actions stop in the destructor
    // The endless, restoring animation would have a picture to put back when it is stopped, but
    // its sprite is already being destroyed. There is nothing to compare here: the test passes if
    // the removal and this step run through without touching the dead sprite.
    step(0.15f);
    parent->onExit();
    parent->release();
}

TEST_F(AnimateTest, RepeatsForeverCarryingTheRemainder) {
    auto* animate = Animate::create(animation(2, 0.08f));
    sprite->runAction(RepeatForever::create(animate));
    std::vector<int> seen;
    for (int i = 0; i < 12; ++i) {
        step(kFrame);
        seen.push_back(shown());
    }
    // Rounds of 0.16 s: frame 1 from 0.08 (step 5), frame 0 again from 0.16 (step 10).
    EXPECT_EQ(seen, (std::vector<int>{0, 0, 0, 0, 1, 1, 1, 1, 1, 0, 0, 0}));
}

TEST_F(AnimateTest, FramesFromPictureFilesAndAMissingOneThatShowsNothing) {
    testing_support::TestSandbox sandbox("animate");
    const std::string root = sandbox.useOwnAssetRoot();
    // The pictures have different sizes, so the sprite's content size tells which one is showing.
    // The third file is never written.
    ASSERT_TRUE(Image(3, 5).savePNG(root + "1light.png"));
    ASSERT_TRUE(Image(6, 4).savePNG(root + "2light.png"));

    Animation* lights = Animation::create(0.1f);
    for (const char* file : {"1light.png", "2light.png", "3light.png"}) lights->addSpriteFrameWithFile(file);
    sprite->runAction(Animate::create(lights));
    EXPECT_EQ(sprite->getContentSize(), Size(3, 5));
    step(0.1f);
    EXPECT_EQ(sprite->getContentSize(), Size(6, 4));
    // The cache knows the picture by the name that was asked for, not by its full path.
    EXPECT_EQ(sprite->getTexture(), TextureCache::getInstance()->textureForKey("2light.png"));
    step(0.1f);
    EXPECT_EQ(sprite->getTexture(), nullptr) << "the missing picture shows nothing";
    EXPECT_EQ(sprite->getContentSize(), Size(0, 0));
    step(0.1f);
    EXPECT_EQ(sprite->getNumberOfRunningActions(), 0);

    EXPECT_EQ(sandbox.logLines(), (std::vector<std::string>{"missing asset: image 3light.png"}));
    // Gives the sprite a real frame again and forgets the recorded miss, so that neither carries
    // over into what follows.
    sprite->setDisplayFrame(frames[0]);
    resetMissingAssets();
}

TEST_F(AnimateTest, AnEffectThatFadesInPlaysWaitsAndLoops) {
    // The menu's coin effect: fade in at once, six frames of 0.085 s, fade out at once, wait 2 s.
    sprite->setOpacity(0);
    sprite->runAction(RepeatForever::create(Sequence::create(FadeIn::create(0), Animate::create(animation(6, 0.085f)),
                                                             FadeOut::create(0), DelayTime::create(2))));
    step(kFrame);
    EXPECT_EQ(sprite->getOpacity(), 255);
    // The step above already counts. The loop then also counts the step on which the sprite turns
    // invisible, because the fade-out of no length falls into the step that ends the frames. The
    // limit of 1000 keeps a sprite that never fades from hanging the test.
    int stepsVisible = 1;
    while (sprite->getOpacity() == 255 && stepsVisible < 1000) {
        step(kFrame);
        ++stepsVisible;
    }
    EXPECT_EQ(stepsVisible, 31) << "0.51 s of frames ends on step 31 (30/60 = 0.5)";
    EXPECT_EQ(shown(), 5);
    int stepsHidden = 0;
    while (sprite->getOpacity() == 0 && stepsHidden < 1000) {
        step(kFrame);
        ++stepsHidden;
    }
    // Round of 2.51 s: the next fade-in comes on the step reaching 2.51 s, step 151.
    EXPECT_EQ(stepsVisible + stepsHidden, 151);
    EXPECT_EQ(shown(), 0);
}

// Without frames, without an animation or without delays there is no time to fill, so each action
// ends on its first step. With three frames of no length that step still leaves the last one
// showing.
TEST_F(AnimateTest, AnAnimationWithoutFramesOrDelaysEndsAtOnce) {
    sprite->runAction(Animate::create(Animation::create(0.1f)));
    EXPECT_EQ(stepsToFinish(kFrame), 1);
    std::vector<std::string> lines;
    setLogSink([&](const std::string& line) { lines.push_back(line); });
    sprite->runAction(Animate::create(nullptr));
    setLogSink(nullptr);
    EXPECT_EQ(lines, (std::vector<std::string>{"Animate: no animation"}));
    EXPECT_EQ(stepsToFinish(kFrame), 1);
    sprite->runAction(Animate::create(animation(3, 0)));
    EXPECT_EQ(stepsToFinish(kFrame), 1);
    EXPECT_EQ(shown(), 2);
}
