/*
 * Exercises the scene graph: child order, ownership by reference count, transforms, opacity,
 * per-frame updates, scene changes and weak references. Nodes from create belong to the
 * autorelease pool, so a test that clears the pool or runs a frame has to retain any loose node it
 * still needs. The director and the pool are shared by the whole process, and the fixture resets
 * one and clears the other after each test.
 */
#include <gtest/gtest.h>

#include "engine/AutoreleasePool.h"
#include "engine/Director.h"
#include "engine/Layer.h"
#include "engine/Node.h"
#include "engine/Scene.h"
#include "engine/Scheduler.h"

using namespace engine;

namespace {

// A node that makes its own lifetime and updates visible: the static count rises and falls with
// construction and destruction, so a test can tell the very moment a node is destroyed.
struct Counting : Node {
    static int alive;
    int updates = 0;
    Counting() { ++alive; }
    ~Counting() override { --alive; }
    void update(float) override { ++updates; }
    static Counting* make() { return static_cast<Counting*>((new Counting())->autorelease()); }
};
int Counting::alive = 0;

class NodeTest : public ::testing::Test {
protected:
    void TearDown() override {
        Director::getInstance()->reset();
        AutoreleasePool::getInstance()->clear();
    }
};

}  // namespace

TEST_F(NodeTest, ChildrenDrawInZOrderThenInsertionOrder) {
    Node* parent = Node::create();
    Node* a = Node::create();
    Node* b = Node::create();
    Node* c = Node::create();
    parent->addChild(a, 2);
    parent->addChild(b, -1);
    parent->addChild(c, 2);
    // No frame runs in this test, so the sort is asked for by hand before the order is read.
    parent->sortAllChildren();
    ASSERT_EQ(parent->getChildrenCount(), 3);
    EXPECT_EQ(parent->getChildren()[0], b);
    EXPECT_EQ(parent->getChildren()[1], a);
    EXPECT_EQ(parent->getChildren()[2], c);
    // Reordering puts the node after the others of its new z.
    parent->reorderChild(a, 2);
    // The z of a was already 2, so even an unchanged z counts as a new insertion and the order
    // becomes b, c, a.
    parent->sortAllChildren();
    EXPECT_EQ(parent->getChildren()[2], a);
}

TEST_F(NodeTest, ParentKeepsChildAliveAndRemovalReleasesIt) {
    Counting::alive = 0;
    Node* parent = Node::create();
    // Keeps the parent through the pool clear below; the release at the end balances it.
    parent->retain();
    parent->addChild(Counting::make(), 0, 7);
    // Drops the pool's reference to the child, which leaves the parent's as the only one.
    AutoreleasePool::getInstance()->clear();
    EXPECT_EQ(Counting::alive, 1);
    parent->removeChildByTag(7);
    // Destroyed during the removal itself, with no further clearing of the pool.
    EXPECT_EQ(Counting::alive, 0);
    parent->release();
}

TEST_F(NodeTest, TransformsConvertBetweenSpaces) {
    Node* parent = Node::create();
    parent->setContentSize(Size(100, 100));
    parent->setPosition(200, 300);
    parent->setScale(2);
    Node* child = Node::create();
    child->setContentSize(Size(10, 20));
    child->setPosition(50, 50);  // centre of the parent
    parent->addChild(child);
    // Parent's anchor is its centre: its node-space (50, 50) lands on its position.
    Vec2 world = child->convertToWorldSpaceAR(Vec2());
    EXPECT_FLOAT_EQ(world.x, 200);
    EXPECT_FLOAT_EQ(world.y, 300);
    // The world point is where the child's anchor sits. Node space starts at the child's lower
    // left corner, so the centre of a 10 x 20 node reads (5, 10), with the parent's scale undone.
    Vec2 back = child->convertToNodeSpace(Vec2(200, 300));
    EXPECT_FLOAT_EQ(back.x, 5);
    EXPECT_FLOAT_EQ(back.y, 10);
    // The box is in the parent's space, so the scale of 2 does not show: x runs from 50 - 5 = 45
    // and y up to 50 + 10 = 60.
    Rect box = child->getBoundingBox();
    EXPECT_FLOAT_EQ(box.getMinX(), 45);
    EXPECT_FLOAT_EQ(box.getMaxY(), 60);
}

TEST_F(NodeTest, RotationIsClockwiseInDegrees) {
    Node* node = Node::create();
    node->setAnchorPoint(Vec2(0, 0));
    node->setRotation(90);
    // With y pointing up, a clockwise quarter turn carries +x onto -y. The comparison allows a
    // small error because the sine and cosine are rounded.
    Vec2 p = node->convertToWorldSpace(Vec2(10, 0));
    EXPECT_NEAR(p.x, 0, 1e-4);
    EXPECT_NEAR(p.y, -10, 1e-4);
}

TEST_F(NodeTest, OpacityCascadesFromParents) {
    Node* parent = Node::create();
    Node* child = Node::create();
    parent->addChild(child);
    parent->setOpacity(128);
    child->setOpacity(128);
    // 128 * 128 / 255 is about 64.25, stored as 64.
    EXPECT_EQ(child->getDisplayedOpacity(), 64);
    // The parent's flag decides whether its opacity reaches the child; the child's own 128 stays.
    parent->setCascadeOpacityEnabled(false);
    EXPECT_EQ(child->getDisplayedOpacity(), 128);
}

TEST_F(NodeTest, UpdatesRunOnlyWhileInTheRunningSceneAndStopOnCleanup) {
    Director* director = Director::getInstance();
    Scene* scene = Scene::create();
    director->runWithScene(scene);
    Counting* node = Counting::make();
    node->retain();  // not in the graph yet: the pool would free it
    // Scheduling is accepted outside a scene and remembered: the first frame skips the node, and
    // entering the scene starts its updates with no second call.
    node->scheduleUpdate();
    director->mainLoop(1 / 60.f);
    EXPECT_EQ(node->updates, 0);  // not in the scene yet
    scene->addChild(node);
    director->mainLoop(1 / 60.f);
    EXPECT_EQ(node->updates, 1);
    node->removeFromParentAndCleanup(true);
    director->mainLoop(1 / 60.f);
    EXPECT_EQ(node->updates, 1);
    EXPECT_FALSE(director->getScheduler()->isScheduled(node));
    node->release();
}

TEST_F(NodeTest, ReplaceSceneTakesOverNextFrame) {
    Director* director = Director::getInstance();
    Scene* first = Scene::create();
    director->runWithScene(first);
    EXPECT_TRUE(first->isRunning());
    Scene* second = Scene::create();
    // The change of scene gives up the director's hold on the old scene, which is still read
    // afterwards.
    first->retain();
    director->replaceScene(second);
    EXPECT_EQ(director->getRunningScene(), first);
    director->mainLoop(1 / 60.f);
    EXPECT_EQ(director->getRunningScene(), second);
    EXPECT_FALSE(first->isRunning());
    first->release();
}

// A weak reference names a node while it lives and nothing after; a new node made
// at the freed address is not taken for the old one.
TEST(WeakRef, ReadsNullOnceTheNodeIsGone) {
    // Made with new and not given to the pool, so the test owns the single reference. The count
    // then goes 1, 2, 1, 0, and the weak references must clear at the last step only.
    Node* node = new Node();
    WeakRef<Node> first(node);
    WeakRef<Node> second(node);
    WeakRef<Node> none;
    EXPECT_EQ(first.get(), node);
    EXPECT_EQ(none.get(), nullptr);
    node->retain();
    node->release();
    EXPECT_EQ(second.get(), node) << "a release that leaves a reference keeps it";
    node->release();
    EXPECT_EQ(first.get(), nullptr);
    EXPECT_EQ(second.get(), nullptr);
    Node* next = new Node();
    EXPECT_EQ(first.get(), nullptr) << "whatever address the next node has";
    EXPECT_FALSE(first);
    next->release();
}
