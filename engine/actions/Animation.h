#pragma once
#include <string>
#include <vector>

#include "engine/Ref.h"

namespace engine {

class SpriteFrame;

// The frames of a frame-by-frame animation and how long each stays: a frame
// lasts its delay units times the delay per unit (one unit unless given), so a
// list at 0.08 s per frame is frames of one unit at 0.08. A frame that could not
// be found keeps its slot and shows nothing, so the timing stays as designed.
class Animation : public Ref {
public:
    static Animation* create(float delayPerUnit = 0, unsigned loops = 1);
    static Animation* createWithSpriteFrames(const std::vector<SpriteFrame*>& frames, float delayPerUnit,
                                             unsigned loops = 1);
    ~Animation() override;

    void addSpriteFrame(SpriteFrame* frame, float delayUnits = 1);
    // A whole picture file (asset path) as one frame, through the texture cache.
    void addSpriteFrameWithFile(const std::string& imagePath, float delayUnits = 1);
    // A sheet frame by name, through the sprite-frame cache.
    void addSpriteFrameWithName(const std::string& frameName, float delayUnits = 1);

    void setDelayPerUnit(float seconds);
    float getDelayPerUnit() const { return delayPerUnit_; }
    void setLoops(unsigned loops) { loops_ = loops; }
    unsigned getLoops() const { return loops_; }
    // When set, the animated sprite shows its frame from before the animation again
    // once the animation ends or is stopped.
    void setRestoreOriginalFrame(bool restore) { restoreOriginalFrame_ = restore; }
    bool getRestoreOriginalFrame() const { return restoreOriginalFrame_; }

    size_t getFrameCount() const { return frames_.size(); }
    SpriteFrame* getFrame(size_t index) const { return frames_[index].frame; }
    float getDelayUnits(size_t index) const { return frames_[index].delayUnits; }
    float getTotalDelayUnits() const;
    float getDuration() const { return getTotalDelayUnits() * delayPerUnit_; }  // one loop

private:
    Animation() = default;
    struct Frame {
        SpriteFrame* frame;  // retained; null when missing
        float delayUnits;
    };
    std::vector<Frame> frames_;
    float delayPerUnit_ = 0;
    unsigned loops_ = 1;
    bool restoreOriginalFrame_ = false;
};

}  // namespace engine
