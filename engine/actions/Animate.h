#pragma once
#include <vector>

#include "engine/actions/ActionInterval.h"

namespace engine {

class Animation;
class Sprite;
class SpriteFrame;

// Plays an animation on a sprite: frame 0 shows from the start, frame i once the
// delays of the frames before it have gone by (over every loop of the animation),
// and the last frame at the end. Frames change with Sprite::setDisplayFrame.
// On any other node it keeps time and shows nothing.
class Animate : public ActionInterval {
public:
    static Animate* create(Animation* animation);
    ~Animate() override;

    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float progress) override;

    Animation* getAnimation() const { return animation_; }
    // The frame chosen last (-1 before the action started).
    int getCurrentFrameIndex() const { return currentFrame_; }

private:
    explicit Animate(Animation* animation);
    int frameAt(double elapsed) const;
    void show(int index);
    void rememberOriginalFrame();
    void restoreOriginalFrame();

    Animation* animation_;         // retained
    std::vector<double> starts_;   // start of each frame within one loop, seconds
    double loopDuration_ = 0;
    Sprite* sprite_ = nullptr;
    bool restoring_ = false;
    SpriteFrame* original_ = nullptr;  // retained while running; null: the sprite was empty
    int currentFrame_ = -1;
};

}  // namespace engine
