#pragma once
#include "engine/Node.h"
#include "engine/TouchDispatcher.h"

namespace engine {

// A full-canvas node that can take touches all at once. setTouchEnabled(true)
// registers it with the director's touch dispatcher while it is running; the
// three handlers receive every touch a menu or scroll view did not claim.
class Layer : public Node, public StandardTouchDelegate {
public:
    static Layer* create();
    ~Layer() override;
    bool init() override;

    void setTouchEnabled(bool enabled);
    bool isTouchEnabled() const { return touchEnabled_; }

    virtual void ccTouchesBegan(const TouchSet& touches, Event* event) {}
    virtual void ccTouchesMoved(const TouchSet& touches, Event* event) {}
    virtual void ccTouchesEnded(const TouchSet& touches, Event* event) {}
    virtual void ccTouchesCancelled(const TouchSet& touches, Event* event) {}

    void onEnter() override;
    void onExit() override;

    // StandardTouchDelegate: forwards to the cc* handlers.
    void touchesBegan(const TouchSet& touches, Event* event) override { ccTouchesBegan(touches, event); }
    void touchesMoved(const TouchSet& touches, Event* event) override { ccTouchesMoved(touches, event); }
    void touchesEnded(const TouchSet& touches, Event* event) override { ccTouchesEnded(touches, event); }
    void touchesCancelled(const TouchSet& touches, Event* event) override { ccTouchesCancelled(touches, event); }

private:
    bool touchEnabled_ = false;
};

// A layer filled with one colour (the fade transition's black, shades in tests).
class LayerColor : public Layer {
public:
    static LayerColor* create(const Color4B& color);
    static LayerColor* create(const Color4B& color, float width, float height);
    bool initWithColor(const Color4B& color, float width, float height);
    void draw(DrawQueue& queue, const AffineTransform& nodeToWorld, uint8_t displayedOpacity,
              const Color3B& displayedColor) override;
};

}  // namespace engine
