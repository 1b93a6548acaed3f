/*
 * Builds the frame list that an animation plays, with its times cleaned on the way in. Frames from
 * a picture file and from the sheet cache both end in addSpriteFrame(), which takes the list's own
 * reference; the destructor gives each one back. A picture that cannot be loaded goes in as null,
 * so code reading the list must expect null.
 */
#include "engine/actions/Animation.h"

#include <algorithm>
#include <cmath>

#include "engine/Log.h"
#include "engine/SpriteFrame.h"
#include "engine/SpriteFrameCache.h"
#include "engine/Texture2D.h"
#include "engine/TextureCache.h"

namespace engine {

namespace {
// NaN and infinities become 0, as negative values do.
float nonNegative(float value) { return std::isfinite(value) ? std::max(0.0f, value) : 0.0f; }
}  // namespace

Animation* Animation::create(float delayPerUnit, unsigned loops) {
    Animation* animation = new Animation();
    animation->setDelayPerUnit(delayPerUnit);
    animation->loops_ = loops;
    return static_cast<Animation*>(animation->autorelease());
}

Animation* Animation::createWithSpriteFrames(const std::vector<SpriteFrame*>& frames, float delayPerUnit,
                                             unsigned loops) {
    Animation* animation = create(delayPerUnit, loops);
    for (SpriteFrame* frame : frames) animation->addSpriteFrame(frame);
    return animation;
}

Animation::~Animation() {
    for (Frame& f : frames_)
        if (f.frame) f.frame->release();
}

void Animation::addSpriteFrame(SpriteFrame* frame, float delayUnits) {
    // Retained once per entry: a frame added twice is released twice by the destructor.
    if (frame) frame->retain();
    frames_.push_back(Frame{frame, nonNegative(delayUnits)});
}

void Animation::addSpriteFrameWithFile(const std::string& imagePath, float delayUnits) {
    // The texture cache reports a missing picture once by name.
    Texture2D* texture = TextureCache::getInstance()->addImage(imagePath);
    SpriteFrame* frame = nullptr;
    if (texture) {
        Size size = texture->getContentSize();
        frame = SpriteFrame::create(texture, Rect(0, 0, size.width, size.height));
        if (frame) frame->setName(imagePath);
    }
    addSpriteFrame(frame, delayUnits);
}

void Animation::addSpriteFrameWithName(const std::string& frameName, float delayUnits) {
    addSpriteFrame(SpriteFrameCache::getInstance()->spriteFrameByName(frameName), delayUnits);
}

void Animation::setDelayPerUnit(float seconds) { delayPerUnit_ = nonNegative(seconds); }

// Units, not seconds: delays of 1, 2 and 1 give 4, which at 0.1 per unit makes getDuration() 0.4.
float Animation::getTotalDelayUnits() const {
    float total = 0;
    for (const Frame& f : frames_) total += f.delayUnits;
    return total;
}

}  // namespace engine
