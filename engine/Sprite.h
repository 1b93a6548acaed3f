#pragma once
#include <string>

#include "engine/Node.h"
#include "engine/render/Renderer.h"

namespace engine {

class SpriteFrame;
class Texture2D;

// A textured quad under the node's full transform. A sprite whose picture or
// frame is missing keeps its place in the graph, has no size and draws nothing.
class Sprite : public Node {
public:
    static Sprite* create();                                   // empty: no texture
    static Sprite* create(const std::string& imagePath);        // a picture file
    static Sprite* createWithSpriteFrameName(const std::string& frameName);
    static Sprite* createWithSpriteFrame(SpriteFrame* frame);
    static Sprite* createWithTexture(Texture2D* texture);
    static Sprite* createWithTexture(Texture2D* texture, const Rect& rect);
    ~Sprite() override;

    // Each leaves an empty sprite and returns false when the picture or frame is missing.
    bool init() override;
    bool initWithFile(const std::string& imagePath);
    bool initWithSpriteFrameName(const std::string& frameName);
    bool initWithSpriteFrame(SpriteFrame* frame);
    bool initWithTexture(Texture2D* texture, const Rect& rect, bool rotated = false);

    // Shows part of the texture (points of the texture, origin top left) and makes
    // it the content size. A rectangle reaching past the texture stretches the
    // texture's edge over the rest, so a gauge can be drawn wider than its picture.
    void setTextureRect(const Rect& rect);
    const Rect& getTextureRect() const { return rect_; }
    bool isTextureRectRotated() const { return rectRotated_; }
    // Keeps the texture rectangle; an empty sprite takes the whole texture.
    void setTexture(Texture2D* texture);
    Texture2D* getTexture() const { return texture_; }
    // Shows a sheet frame: its texture, rectangle, rotation, trim offset and original size.
    void setDisplayFrame(SpriteFrame* frame);
    void setSpriteFrame(SpriteFrame* frame) { setDisplayFrame(frame); }
    SpriteFrame* getSpriteFrame() const { return frame_; }
    bool isFrameDisplayed(SpriteFrame* frame) const;
    void setFlipX(bool flip) { flipX_ = flip; }
    void setFlipY(bool flip) { flipY_ = flip; }
    bool isFlipX() const { return flipX_; }
    bool isFlipY() const { return flipY_; }
    // By default pictures with no transparency at full opacity draw without blending.
    void setBlendMode(BlendMode mode) { blendOverride_ = true; blend_ = mode; }

    // The drawn quad in node space (corners bottom left, bottom right, top left,
    // top right) and their texture coordinates, clamped to the texture. False when
    // the sprite draws nothing.
    bool getQuad(Vec2 positions[4], Vec2 uvs[4]) const;
    BlendMode blendModeFor(uint8_t displayedOpacity) const;

    void draw(DrawQueue& queue, const AffineTransform& nodeToWorld, uint8_t displayedOpacity,
              const Color3B& displayedColor) override;

protected:
    void showRect(const Rect& rect, bool rotated, const Vec2& offset, const Size& originalSize);
    void setFrame(SpriteFrame* frame);
    // The quad's rectangle in node space.
    Rect quadRect() const;

    Texture2D* texture_ = nullptr;
    SpriteFrame* frame_ = nullptr;
    Rect rect_;
    bool rectRotated_ = false;
    Vec2 frameOffset_;       // untrimmed offset of the current frame
    Size frameOriginalSize_;
    bool flipX_ = false, flipY_ = false;
    bool blendOverride_ = false;
    BlendMode blend_ = BlendMode::Alpha;
};

}  // namespace engine
