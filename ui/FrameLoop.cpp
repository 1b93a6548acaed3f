/*
 * Builds an Animation from a list of names, wraps it in an Animate that plays once, and for the
 * loops wraps that in RepeatForever. The frame and image versions differ only in how a name
 * becomes a frame.
 */
#include "ui/FrameLoop.h"

#include "engine/actions/Animate.h"
#include "engine/actions/Animation.h"
#include "engine/actions/Repeat.h"

using namespace engine;

namespace {
Animation* framesAnimation(const std::vector<std::string>& frameNames, float secondsPerFrame) {
    Animation* animation = Animation::create(secondsPerFrame);
    for (const std::string& name : frameNames) animation->addSpriteFrameWithName(name);
    return animation;
}

// Takes picture files where framesAnimation takes sprite frame names, so the two kinds of list are
// not interchangeable.
Animation* imagesAnimation(const std::vector<std::string>& imageFiles, float secondsPerFrame) {
    Animation* animation = Animation::create(secondsPerFrame);
    for (const std::string& file : imageFiles) animation->addSpriteFrameWithFile(file);
    return animation;
}
}  // namespace

Action* frameLoop(const std::vector<std::string>& frameNames, float secondsPerFrame) {
    return RepeatForever::create(framesOnce(frameNames, secondsPerFrame));
}

Action* imageLoop(const std::vector<std::string>& imageFiles, float secondsPerFrame) {
    return RepeatForever::create(imagesOnce(imageFiles, secondsPerFrame));
}

FiniteTimeAction* framesOnce(const std::vector<std::string>& frameNames, float secondsPerFrame) {
    return Animate::create(framesAnimation(frameNames, secondsPerFrame));
}

// Being finite, the result can be a step in a Sequence, as in the coin bar's sparkle.
FiniteTimeAction* imagesOnce(const std::vector<std::string>& imageFiles, float secondsPerFrame) {
    return Animate::create(imagesAnimation(imageFiles, secondsPerFrame));
}
