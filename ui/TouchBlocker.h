#pragma once
#include "engine/Node.h"
#include "engine/TouchDispatcher.h"

// Put in a popup above the screen's content and below the popup's own buttons:
// while running and visible it claims every touch that reaches it, so nothing
// drawn under it (buttons, scroll views, the screen's own touch handlers) hears
// one. Buttons drawn above it are asked first and still work.
class TouchBlocker : public engine::Node, public engine::TargetedTouchDelegate {
public:
    static TouchBlocker* create();
    ~TouchBlocker() override;

    bool touchBegan(engine::Touch* touch, engine::Event* event) override;
    engine::Node* touchOrderNode() override { return this; }
    void onEnter() override;
    void onExit() override;
};
