#pragma once
#include <functional>
#include <memory>

#include "engine/Geometry.h"
#include "engine/Scene.h"

namespace engine {

class LayerColor;
class TextureDeferral;

// Replaces the running scene through a colour (black by default):
//   replaceScene(TransitionFade::create(0.6f, NextScreen::scene()))
// The first half fades the outgoing scene to the colour, the second half fades
// the incoming scene in from it, then the incoming scene runs on its own. The
// incoming scene updates and runs its actions all along; the outgoing one until
// the middle, where it is drawn no more and leaves. Touches are off meanwhile.
//
// Frame by frame at a fixed dt: the transition starts counting in the frame
// after the one it was requested in (or in that frame when requested between
// frames), and the incoming scene is running after duration / dt frames, so a
// 0.6 s fade at 1/60 s hands over 36 frames after the request. The incoming
// scene enters (onEnter) when the transition starts and finishes entering when
// it ends; the outgoing scene exits (onExit, where screens purge their caches)
// and is let go in the middle frame, before the incoming scene is first drawn.
class TransitionFade : public Scene {
public:
    static TransitionFade* create(float duration, Scene* scene);
    static TransitionFade* create(float duration, Scene* scene, const Color3B& color);
    // Builds the incoming scene now, with the decoding of the pictures it asks for
    // moved onto a worker thread (a TextureDeferral) while the outgoing scene fades
    // out; they join the incoming scene in the middle, once the outgoing one has left.
    static TransitionFade* createWith(float duration, const std::function<Scene*()>& buildScene);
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
    void leaveOutScene();
    void prepareInScenePictures();
    void decodeInScenePictures();
    void finish();

    Scene* inScene_ = nullptr;
    Scene* outScene_ = nullptr;
    LayerColor* cover_ = nullptr;
    float duration_ = 0;
    float elapsed_ = 0;
    bool finished_ = false;
    bool handedOver_ = false;
    bool outLeft_ = false;
    // The incoming scene's pictures, measured but not decoded until the middle.
    std::unique_ptr<TextureDeferral> inPictures_;
};

}  // namespace engine
