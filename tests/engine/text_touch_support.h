#pragma once
// A finger on the canvas and a renderer that records what it is asked to draw,
// for the menu and scroll view tests.
#include <vector>

#include "engine/Director.h"
#include "engine/Image.h"
#include "engine/Touch.h"
#include "engine/TouchDispatcher.h"
#include "engine/render/Renderer.h"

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

struct RecordedDraw {
    engine::Texture2D* texture;
    std::vector<engine::Vertex> vertices;
    bool clipped;
    engine::Rect clip;
};

class DrawRecorder : public engine::Renderer {
public:
    const char* name() const override { return "test-recorder"; }
    void beginFrame(const engine::Size&) override {
        draws.clear();
        clips.clear();
        clipOn_ = false;
    }
    void drawTriangles(engine::Texture2D* texture, const engine::Vertex* vertices, int vertexCount, const int*, int,
                       engine::BlendMode) override {
        draws.push_back({texture, std::vector<engine::Vertex>(vertices, vertices + vertexCount), clipOn_, clip_});
    }
    void setClip(const engine::Rect* rect) override {
        clipOn_ = rect != nullptr;
        if (rect) clip_ = *rect;
        clips.push_back(clipOn_ ? *rect : engine::Rect(-1, -1, -1, -1));
    }
    void endFrame() override {}
    std::vector<RecordedDraw> draws;
    std::vector<engine::Rect> clips;  // (-1,-1,-1,-1) marks a lifted clip

private:
    bool clipOn_ = false;
    engine::Rect clip_;
};

}  // namespace texttest
