/*
 * Builds sheet frames that hold one reference to their texture, taken in create() and given back
 * in the destructor.
 */
#include "engine/SpriteFrame.h"

#include "engine/Log.h"
#include "engine/Texture2D.h"

namespace engine {

SpriteFrame* SpriteFrame::create(Texture2D* texture, const Rect& rectInTexture, bool rotated, const Vec2& offset,
                                 const Size& originalSize) {
    if (!texture) {
        log("SpriteFrame: no texture");
        return nullptr;
    }
    SpriteFrame* frame = new SpriteFrame();
    texture->retain();
    frame->texture_ = texture;
    frame->rect_ = rectInTexture;
    frame->rotated_ = rotated;
    frame->offset_ = offset;
    // One side at zero or below is enough to fall back on the rectangle: 0x40 with a 30x10
    // rectangle gives 30x10.
    bool untrimmed = originalSize.width <= 0 || originalSize.height <= 0;
    frame->originalSize_ = untrimmed ? rectInTexture.size : originalSize;
    frame->autorelease();
    return frame;
}

SpriteFrame::~SpriteFrame() {
    if (texture_) texture_->release();
}

}  // namespace engine
