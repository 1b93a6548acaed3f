#pragma once
#include "engine/Geometry.h"
#include "engine/Scene.h"

namespace engine {

class LayerColor;

// Replaces the running scene through a colour (black by default):
//   replaceScene(TransitionFade::create(0.6f, NextScreen::scene()))
// The first half fades the outgoing scene to the colour, the second half fades
// the incoming scene in from it, then the incoming scene runs on its own. Both
// scenes keep their updates and actions meanwhile; touches are off.
//
// Frame by frame at a fixed dt: the transition starts counting in the frame
// after the one it was requested in (or in that frame when requested between
// frames), and the incoming scene is running after duration / dt frames, so a
// 0.6 s fade at 1/60 s hands over 36 frames after the request. The incoming
// scene enters (onEnter) when the transition starts; the outgoing scene exits
// (onExit, where screens purge their caches) when it ends.
class TransitionFade : public Scene {
public:
    static TransitionFade* create(float duration, Scene* scene);
    static TransitionFade* create(float duration, Scene* scene, const Color3B& color);
    ~TransitionFade() override;

    bool isTransition() const override { return true; }
    Scene* getInScene() const { return inScene_; }
    Scene* getOutScene() const { return outScene_; }
    float getDuration() const { return duration_; }
    float getElapsed() const { return elapsed_; }
    // Opacity of the colour over the scenes now (0..255).
    uint8_t getCoverOpacity() const;
    // True from the middle on, when the incoming scene is the one drawn.
    bool isShowingInScene() const;

    void update(float dt) override;
    void onEnter() override;
    void onExit() override;
    void cleanup() override;
    void visit(DrawQueue& queue, const AffineTransform& parentToWorld, uint8_t parentOpacity,
               const Color3B& parentColor) override;

private:
    TransitionFade() = default;
    bool initWithDuration(float duration, Scene* scene, const Color3B& color);
    void finish();

    Scene* inScene_ = nullptr;
    Scene* outScene_ = nullptr;
    LayerColor* cover_ = nullptr;
    float duration_ = 0;
    float elapsed_ = 0;
    bool finished_ = false;
    bool handedOver_ = false;
};

}  // namespace engine
