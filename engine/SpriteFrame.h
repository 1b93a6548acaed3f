#pragma once
#include <string>

#include "engine/Geometry.h"
#include "engine/Ref.h"

namespace engine {

class Texture2D;

// A rectangle of a texture, as a sheet describes it: where it sits in the
// texture (pixels, origin top left), whether it was stored rotated 90°
// clockwise, and the untrimmed size and offset (y up, from the untrimmed
// centre to the trimmed centre) of the original picture.
class SpriteFrame : public Ref {
public:
    // Null (and a log line) without a texture. An original size of zero means untrimmed.
    static SpriteFrame* create(Texture2D* texture, const Rect& rectInTexture, bool rotated = false,
                               const Vec2& offset = Vec2(), const Size& originalSize = Size());
    ~SpriteFrame() override;

    Texture2D* getTexture() const { return texture_; }
    const Rect& getRect() const { return rect_; }  // size as drawn (unrotated)
    bool isRotated() const { return rotated_; }
    const Vec2& getOffset() const { return offset_; }
    const Size& getOriginalSize() const { return originalSize_; }
    const std::string& getName() const { return name_; }
    void setName(const std::string& name) { name_ = name; }

private:
    SpriteFrame() = default;
    Texture2D* texture_ = nullptr;
    Rect rect_;
    bool rotated_ = false;
    Vec2 offset_;
    Size originalSize_;
    std::string name_;
};

}  // namespace engine
