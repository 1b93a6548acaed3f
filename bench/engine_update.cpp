// Per-frame update cost of a 1000-node tree whose every node runs actions: the
// scheduler's update (actions, scheduled updates) and, beside it, the director's
// whole frame with no renderer (update, the ordering visit, the autorelease drain).
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

#include "engine/AutoreleasePool.h"
#include "engine/Director.h"
#include "engine/Node.h"
#include "engine/Scene.h"
#include "engine/Scheduler.h"
#include "engine/actions/Actions.h"

using namespace engine;

namespace {

constexpr int kBranches = 10;
constexpr int kGroupsPerBranch = 9;
constexpr int kLeavesPerGroup = 10;  // 10 x (1 + 9 x (1 + 10)) = 1000 nodes
// Two seconds at 1/60 s, enough for the 0.65 s one-shot effect to restart itself about three times
// before timing begins.
constexpr int kWarmupFrames = 120;
constexpr int kMeasuredFrames = 3000;
constexpr float kDt = 1.0f / 60;

// A one-shot effect that starts itself again when it ends, as screens do: it
// builds and autoreleases new actions every round.
void runOneShot(Node* node) {
    // The two moves cancel out and the last scale returns to 1, so a node does not drift over
    // thousands of frames. The final callback passes the node back to this function, which starts
    // the next round.
    node->runAction(Sequence::create(Spawn::create(MoveBy::create(0.25f, Vec2(6, 4)), ScaleTo::create(0.25f, 1.1f)),
                                     DelayTime::create(0.1f), MoveBy::create(0.2f, Vec2(-6, -4)),
                                     ScaleTo::create(0.1f, 1.0f), CallFuncN::create(runOneShot)));
}

// Kinds 0 to 4 loop forever on one set of actions, unlike kind 5, which buildTree hands to
// runOneShot. The default branch therefore serves kind 4.
Action* leafAction(int kind) {
    switch (kind) {
    case 0:
        return RepeatForever::create(Sequence::create(MoveBy::create(0.5f, Vec2(10, 0)), MoveBy::create(0.5f, Vec2(-10, 0))));
    case 1:
        return RepeatForever::create(Sequence::create(ScaleTo::create(0.3f, 1.2f), ScaleTo::create(0.3f, 1.0f)));
    case 2:
        return RepeatForever::create(Sequence::create(FadeOut::create(0.4f), DelayTime::create(0.1f), FadeIn::create(0.4f)));
    case 3:
        return RepeatForever::create(RotateBy::create(1.0f, 360));
    default:
        return RepeatForever::create(
            Spawn::create(RotateTo::create(0.7f, 45), Sequence::create(FadeTo::create(0.35f, 128), FadeTo::create(0.35f, 255))));
    }
}

// Returns the number of nodes made, without the scene itself: 10 branches, 90 groups and 900
// leaves make 1000.
int buildTree(Scene* scene) {
    int nodes = 0;
    for (int b = 0; b < kBranches; ++b) {
        Node* branch = Node::create();
        branch->setPosition(72.0f * b, 640);
        scene->addChild(branch);
        branch->runAction(RepeatForever::create(RotateBy::create(4.0f, 30)));
        ++nodes;
        for (int g = 0; g < kGroupsPerBranch; ++g) {
            Node* group = Node::create();
            group->setPosition(0, 100.0f * g - 400);
            branch->addChild(group);
            group->runAction(RepeatForever::create(Sequence::create(FadeTo::create(0.8f, 200), FadeTo::create(0.8f, 255))));
            ++nodes;
            for (int l = 0; l < kLeavesPerGroup; ++l) {
                Node* leaf = Node::create();
                leaf->setPosition(8.0f * l, 0);
                group->addChild(leaf);
                // The leaf's running number across the whole tree, modulo 6, so the 900 leaves
                // split into 150 of each kind. Branch 1, group 2, leaf 3 is number 90 + 20 + 3 =
                // 113, which gives kind 5.
                int kind = (b * kGroupsPerBranch * kLeavesPerGroup + g * kLeavesPerGroup + l) % 6;
                if (kind == 5) {
                    runOneShot(leaf);
                } else {
                    leaf->runAction(leafAction(kind));
                }
                ++nodes;
            }
        }
    }
    return nodes;
}

int countActions(Node* node) {
    int n = node->getNumberOfRunningActions();
    for (Node* child : node->getChildren()) n += countActions(child);
    return n;
}

// Sorts its own copy, so the caller's samples keep their order. The list must not be empty, since
// size() - 1 would wrap around.
double percentile(std::vector<double> values, double p) {
    std::sort(values.begin(), values.end());
    // Adding 0.5 before the cast rounds to the nearest index. With 3000 samples, p = 0.99 gives
    // 2969.51 and so index 2969; p = 0.5 gives index 1500.
    size_t index = std::min(values.size() - 1, size_t(p * double(values.size() - 1) + 0.5));
    return values[index];
}

}  // namespace

int main() {
    Director* director = Director::getInstance();
    Scene* scene = Scene::create();
    int nodes = buildTree(scene);
    director->runWithScene(scene);
    for (int i = 0; i < kWarmupFrames; ++i) director->mainLoop(kDt);
    int actions = countActions(scene);

    std::vector<double> updateMs, frameMs;
    updateMs.reserve(kMeasuredFrames);
    frameMs.reserve(kMeasuredFrames);
    Scheduler* scheduler = director->getScheduler();
    for (int i = 0; i < kMeasuredFrames; ++i) {
        auto start = std::chrono::steady_clock::now();
        // Calls the scheduler directly, so this first run times the update alone, without the rest
        // of the director's frame.
        scheduler->update(kDt);
        auto end = std::chrono::steady_clock::now();
        // No mainLoop runs here to drain the pool, so it is emptied by hand; otherwise the actions
        // the one-shot leaves keep making would pile up. It sits after the end time to stay out of
        // the figure.
        AutoreleasePool::getInstance()->clear();
        updateMs.push_back(std::chrono::duration<double, std::milli>(end - start).count());
    }
    // Carries on with the same tree from where the first run left it, this time with the pool's
    // drain inside the measured span.
    for (int i = 0; i < kMeasuredFrames; ++i) {
        auto start = std::chrono::steady_clock::now();
        director->mainLoop(kDt);
        auto end = std::chrono::steady_clock::now();
        frameMs.push_back(std::chrono::duration<double, std::milli>(end - start).count());
    }
    // Only this median decides between OK and OVER TARGET, and the verdict is only printed: the
    // exit status is 0 either way.
    double median = percentile(updateMs, 0.5);
    std::printf("engine_update: %d nodes, %d running actions, %d frames at 1/60 s each\n", nodes, actions,
                kMeasuredFrames);
    std::printf("engine_update: update       median %.4f ms, p99 %.4f ms per frame (target: median < 0.5 ms) %s\n",
                median, percentile(updateMs, 0.99), median < 0.5 ? "OK" : "OVER TARGET");
    std::printf("engine_update: whole frame  median %.4f ms, p99 %.4f ms per frame (no renderer)\n",
                percentile(frameMs, 0.5), percentile(frameMs, 0.99));
    // The pool is emptied last, so that objects autoreleased up to and during the reset are let go
    // as well.
    director->reset();
    AutoreleasePool::getInstance()->clear();
    return 0;
}
