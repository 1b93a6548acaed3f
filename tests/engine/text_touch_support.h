#pragma once
// A finger on the canvas, a layer that counts what reaches it, and a fixture with
// a running scene, for the menu, scroll view and label tests.
#include <gtest/gtest.h>

#include "engine/AutoreleasePool.h"
#include "engine/Director.h"
#include "engine/Layer.h"
#include "engine/Scene.h"
#include "engine/Touch.h"
#include "engine/TouchDispatcher.h"

namespace texttest {

class Finger {
public:
    explicit Finger(engine::Vec2 at, int id = 1) : touch_(new engine::Touch(id, at)) {}
    ~Finger() { touch_->release(); }
    void down() { dispatcher()->touchesBegan({touch_}); }
    void moveTo(engine::Vec2 to) {
        touch_->moveTo(to);
        dispatcher()->touchesMoved({touch_});
    }
    void moveBy(engine::Vec2 by) { moveTo(touch_->getLocation() + by); }
    void up() { dispatcher()->touchesEnded({touch_}); }
    void cancel() { dispatcher()->touchesCancelled({touch_}); }
    engine::Touch* touch() const { return touch_; }

private:
    static engine::TouchDispatcher* dispatcher() { return engine::Director::getInstance()->getTouchDispatcher(); }
    engine::Touch* touch_;
};

inline void tap(engine::Vec2 at) {
    Finger f(at);
    f.down();
    f.up();
}

// A touch-enabled layer that counts the touches no menu or scroll view swallowed.
struct TouchCountingLayer : engine::Layer {
    int began = 0, moved = 0, ended = 0;
    static TouchCountingLayer* make() {
        auto* layer = new TouchCountingLayer();
        layer->init();
        layer->setTouchEnabled(true);
        return static_cast<TouchCountingLayer*>(layer->autorelease());
    }
    void ccTouchesBegan(const engine::TouchSet&, engine::Event*) override { ++began; }
    void ccTouchesMoved(const engine::TouchSet&, engine::Event*) override { ++moved; }
    void ccTouchesEnded(const engine::TouchSet&, engine::Event*) override { ++ended; }
};

// A scene running in the director for each test, gone afterwards.
class RunningSceneTest : public ::testing::Test {
protected:
    void SetUp() override {
        scene = engine::Scene::create();
        engine::Director::getInstance()->runWithScene(scene);
    }
    void TearDown() override {
        engine::Director::getInstance()->setRenderer(nullptr);
        engine::Director::getInstance()->reset();
        engine::AutoreleasePool::getInstance()->clear();
    }
    engine::Scene* scene = nullptr;
};

}  // namespace texttest
