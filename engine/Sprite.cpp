/*
 * Shows a rectangle of a texture as a textured quad, including sheet frames that were trimmed or
 * stored turned, flipped pictures and rectangles that reach past the texture. showRect records the
 * rectangle and sizes the node, and draw works out corners and texture coordinates from that state
 * on each call. Turned frames go through getQuad and are queued as triangles; the others are cut
 * by splitAxis into one or more quads. The sprite holds its own reference on the texture and on
 * the frame, and gives both up in the destructor.
 */
#include "engine/Sprite.h"

#include <algorithm>

#include "engine/Log.h"
#include "engine/SpriteFrame.h"
#include "engine/SpriteFrameCache.h"
#include "engine/Texture2D.h"
#include "engine/TextureCache.h"
#include "engine/render/DrawQueue.h"

namespace engine {
namespace {

// What init reports is not looked at, so a picture that fails to load gives an empty sprite and
// not null.
template <typename Init>
Sprite* make(Init init) {
    Sprite* sprite = new Sprite();
    init(sprite);
    sprite->autorelease();
    return sprite;
}

Rect wholeTexture(const Texture2D* texture) {
    return texture ? Rect(0, 0, float(texture->getPixelsWide()), float(texture->getPixelsHigh())) : Rect();
}

float clampUv(float value) { return std::min(1.0f, std::max(0.0f, value)); }

// A stretch [p0, p1] of node space along one axis and the texture coordinates (0..1) at its ends.
struct AxisPiece {
    float p0, p1, uv0, uv1;
};

// Node coordinates p0..p1 show texels t0..t1 (reversed when flipped) of an axis `extent`
// texels long. Where the texels fall outside the texture, the edge texel is stretched over
// the rest, so the stretch splits into up to three pieces.
int splitAxis(float p0, float p1, float t0, float t1, float extent, AxisPiece out[3]) {
    // Example: p 0..100 showing texels -10..40 of an axis 30 long is cut at 20 and 80. The middle
    // piece shows the whole axis, and the outer two show texel 0 and texel 29 stretched.
    float cuts[4] = {p0, 0, 0, 0};
    int n = 1;
    // The product is negative only when the edge lies strictly between t0 and t1, so an edge right
    // at an end makes no empty piece.
    for (float edge : {0.0f, extent})
        if ((edge - t0) * (edge - t1) < 0) cuts[n++] = p0 + (p1 - p0) * (edge - t0) / (t1 - t0);
    // When flipped, the far edge is met first, so the cuts come out in reverse and must be put in
    // rising order.
    if (n == 3 && cuts[1] > cuts[2]) std::swap(cuts[1], cuts[2]);
    cuts[n++] = p1;
    auto texelAt = [&](float p) { return std::min(extent, std::max(0.0f, t0 + (t1 - t0) * (p - p0) / (p1 - p0))); };
    for (int i = 0; i + 1 < n; ++i) {
        float ta = texelAt(cuts[i]), tb = texelAt(cuts[i + 1]);
        // A piece wholly past an edge shows that edge's texel, one texel wide.
        if (ta == tb) {
            // Texel coordinates were clamped, so equal ends mean the piece lies past one edge: the
            // last texel for the far edge, the first for the near one.
            ta = ta >= extent ? extent - 1 : 0;
            tb = ta + 1;
        }
        out[i] = {cuts[i], cuts[i + 1], ta / extent, tb / extent};
    }
    return n - 1;
}

}  // namespace

Sprite* Sprite::create() {
    return make([](Sprite* s) { s->init(); });
}

Sprite* Sprite::create(const std::string& imagePath) {
    return make([&](Sprite* s) { s->initWithFile(imagePath); });
}

Sprite* Sprite::createWithSpriteFrameName(const std::string& frameName) {
    return make([&](Sprite* s) { s->initWithSpriteFrameName(frameName); });
}

Sprite* Sprite::createWithSpriteFrame(SpriteFrame* frame) {
    return make([&](Sprite* s) { s->initWithSpriteFrame(frame); });
}

Sprite* Sprite::createWithTexture(Texture2D* texture) {
    return make([&](Sprite* s) { s->initWithTexture(texture, wholeTexture(texture)); });
}

Sprite* Sprite::createWithTexture(Texture2D* texture, const Rect& rect) {
    return make([&](Sprite* s) { s->initWithTexture(texture, rect); });
}

Sprite::~Sprite() {
    if (texture_) texture_->release();
    if (frame_) frame_->release();
}

bool Sprite::init() {
    initWithTexture(nullptr, Rect());
    return true;
}

bool Sprite::initWithFile(const std::string& imagePath) {
    Texture2D* texture = TextureCache::getInstance()->addImage(imagePath);
    initWithTexture(texture, wholeTexture(texture));
    return texture != nullptr;
}

bool Sprite::initWithSpriteFrameName(const std::string& frameName) {
    return initWithSpriteFrame(SpriteFrameCache::getInstance()->spriteFrameByName(frameName));
}

bool Sprite::initWithSpriteFrame(SpriteFrame* frame) {
    if (!frame) {
        initWithTexture(nullptr, Rect());
        return false;
    }
    setDisplayFrame(frame);
    return true;
}

bool Sprite::initWithTexture(Texture2D* texture, const Rect& rect, bool rotated) {
    // A texture set directly has no sheet frame behind it, so the reference on the old frame is
    // dropped.
    setFrame(nullptr);
    // Retained before the old one is released, so passing the texture already held cannot destroy
    // it in between.
    if (texture) texture->retain();
    if (texture_) texture_->release();
    texture_ = texture;
    showRect(texture ? rect : Rect(), rotated, Vec2(), texture ? rect.size : Size());
    return texture != nullptr;
}

// Negative sizes become 0, and any turn or trim offset of an earlier frame is cleared. The node's
// content size follows the rectangle.
void Sprite::setTextureRect(const Rect& rect) {
    Rect shown(rect.origin.x, rect.origin.y, std::max(0.0f, rect.size.width), std::max(0.0f, rect.size.height));
    showRect(shown, false, Vec2(), shown.size);
}

void Sprite::setTexture(Texture2D* texture) {
    if (texture == texture_) return;
    // Only a sprite with neither texture nor rectangle takes the whole texture; otherwise the
    // rectangle is kept and reads from the new one.
    bool wasEmpty = !texture_ && (rect_.size.width <= 0 || rect_.size.height <= 0);
    if (texture) texture->retain();
    if (texture_) texture_->release();
    texture_ = texture;
    if (wasEmpty && texture) setTextureRect(wholeTexture(texture));
}

void Sprite::setDisplayFrame(SpriteFrame* frame) {
    if (!frame) {
        log("Sprite::setDisplayFrame: no frame; the sprite shows nothing");
        initWithTexture(nullptr, Rect());
        return;
    }
    setFrame(frame);
    // The sprite's reference on the texture is separate from the one on the frame, so it is
    // exchanged only when the texture differs.
    if (frame->getTexture() != texture_) {
        frame->getTexture()->retain();
        if (texture_) texture_->release();
        texture_ = frame->getTexture();
    }
    showRect(frame->getRect(), frame->isRotated(), frame->getOffset(), frame->getOriginalSize());
}

bool Sprite::isFrameDisplayed(SpriteFrame* frame) const {
    // Compared by texture and rectangle, not by pointer, so two frame objects over the same region
    // both count as displayed.
    return frame && frame->getTexture() == texture_ && frame->getRect() == rect_;
}

void Sprite::setFrame(SpriteFrame* frame) {
    if (frame) frame->retain();
    if (frame_) frame_->release();
    frame_ = frame;
}

void Sprite::showRect(const Rect& rect, bool rotated, const Vec2& offset, const Size& originalSize) {
    rect_ = rect;
    rectRotated_ = rotated;
    frameOffset_ = offset;
    frameOriginalSize_ = originalSize;
    // The untrimmed size is used, so a trimmed frame takes up the same room in a layout as the
    // full picture.
    setContentSize(originalSize);
}

// Places the trimmed rectangle inside the full picture: centred, then moved by the offset, which a
// flip mirrors. A 60x40 rectangle in 100x80 with offset (5, -10) starts at (25, 10); flipped in x
// it starts at (15, 10).
Rect Sprite::quadRect() const {
    const Size& content = getContentSize();
    float x = (content.width - rect_.size.width) * 0.5f + (flipX_ ? -frameOffset_.x : frameOffset_.x);
    float y = (content.height - rect_.size.height) * 0.5f + (flipY_ ? -frameOffset_.y : frameOffset_.y);
    return Rect(x, y, rect_.size.width, rect_.size.height);
}

BlendMode Sprite::blendModeFor(uint8_t displayedOpacity) const {
    if (blendOverride_) return blend_;
    // Below full opacity even solid pixels must blend with what lies behind them.
    if (!texture_ || displayedOpacity != 255) return BlendMode::Alpha;
    Rect region = rect_;
    // The rectangle keeps the upright size, but a turned frame covers the exchanged one in the
    // texture: 60x40 occupies 40x60.
    if (rectRotated_) region.size = Size(rect_.size.height, rect_.size.width);
    return texture_->isRegionOpaque(region) ? BlendMode::Opaque : BlendMode::Alpha;
}

bool Sprite::getQuad(Vec2 positions[4], Vec2 uvs[4]) const {
    if (!texture_ || rect_.size.width <= 0 || rect_.size.height <= 0) return false;
    Rect q = quadRect();
    // Corner order is bottom left, bottom right, top left, top right; the texture coordinates
    // below must keep to it.
    positions[0] = Vec2(q.getMinX(), q.getMinY());
    positions[1] = Vec2(q.getMaxX(), q.getMinY());
    positions[2] = Vec2(q.getMinX(), q.getMaxY());
    positions[3] = Vec2(q.getMaxX(), q.getMaxY());
    float texW = float(texture_->getPixelsWide()), texH = float(texture_->getPixelsHigh());
    float left = rect_.getMinX() / texW, top = rect_.getMinY() / texH;
    if (rectRotated_) {
        // Stored turned 90° clockwise: the picture's left edge runs along the region's top.
        float right = (rect_.getMinX() + rect_.size.height) / texW;
        float bottom = (rect_.getMinY() + rect_.size.width) / texH;
        // The picture's horizontal axis runs down the texture here, so a flip in x exchanges top
        // and bottom, and a flip in y exchanges left and right.
        if (flipX_) std::swap(top, bottom);
        if (flipY_) std::swap(left, right);
        uvs[0] = Vec2(left, top);
        uvs[1] = Vec2(left, bottom);
        uvs[2] = Vec2(right, top);
        uvs[3] = Vec2(right, bottom);
    } else {
        float right = rect_.getMaxX() / texW, bottom = rect_.getMaxY() / texH;
        if (flipX_) std::swap(left, right);
        if (flipY_) std::swap(top, bottom);
        uvs[0] = Vec2(left, bottom);
        uvs[1] = Vec2(right, bottom);
        uvs[2] = Vec2(left, top);
        uvs[3] = Vec2(right, top);
    }
    // Texture coordinates past the edge are pinned to it here, with no extra pieces made.
    for (int i = 0; i < 4; ++i) uvs[i] = Vec2(clampUv(uvs[i].x), clampUv(uvs[i].y));
    return true;
}

void Sprite::draw(DrawQueue& queue, const AffineTransform& nodeToWorld, uint8_t displayedOpacity,
                  const Color3B& displayedColor) {
    if (!texture_ || displayedOpacity == 0 || rect_.size.width <= 0 || rect_.size.height <= 0) return;
    Color4B color(displayedColor, displayedOpacity);
    BlendMode blend = blendModeFor(displayedOpacity);
    auto emit = [&](const Vec2* p, const Vec2* uv) {
        Vertex corners[4];
        for (int i = 0; i < 4; ++i) {
            Vec2 world = nodeToWorld.apply(p[i]);
            corners[i] = {world.x, world.y, uv[i].x, uv[i].y, color};
        }
        queue.addQuad(texture_, corners, blend);
    };
    if (rectRotated_) {
        // Two triangles with no shared vertex: SDL's software renderer takes a quad of two
        // triangles sharing an edge for a plain rectangle copy and loses the quarter turn.
        Vec2 p[4], uv[4];
        getQuad(p, uv);
        // Corners 1 and 2, the ends of the diagonal, are listed twice so that each triangle has
        // its own vertices.
        static const int corner[6] = {0, 1, 2, 2, 1, 3};
        static const int indices[6] = {0, 1, 2, 3, 4, 5};
        Vertex vertices[6];
        for (int i = 0; i < 6; ++i) {
            Vec2 world = nodeToWorld.apply(p[corner[i]]);
            vertices[i] = {world.x, world.y, uv[corner[i]].x, uv[corner[i]].y, color};
        }
        queue.addTriangles(texture_, vertices, 6, indices, 6, blend);
        return;
    }
    Rect q = quadRect();
    float texW = float(texture_->getPixelsWide()), texH = float(texture_->getPixelsHigh());
    float tLeft = rect_.getMinX(), tRight = rect_.getMaxX(), tTop = rect_.getMinY(), tBottom = rect_.getMaxY();
    if (flipX_) std::swap(tLeft, tRight);
    if (flipY_) std::swap(tTop, tBottom);
    AxisPiece xs[3], ys[3];
    int nx = splitAxis(q.getMinX(), q.getMaxX(), tLeft, tRight, texW, xs);
    // Node y grows upwards while texture rows grow downwards, so the bottom texel goes with the
    // lowest y.
    int ny = splitAxis(q.getMinY(), q.getMaxY(), tBottom, tTop, texH, ys);
    // A rectangle inside the texture gives a single quad; one reaching past all four edges gives 3
    // by 3, or nine.
    for (int j = 0; j < ny; ++j) {
        for (int i = 0; i < nx; ++i) {
            const AxisPiece &x = xs[i], &y = ys[j];
            Vec2 p[4] = {{x.p0, y.p0}, {x.p1, y.p0}, {x.p0, y.p1}, {x.p1, y.p1}};
            Vec2 uv[4] = {{x.uv0, y.uv0}, {x.uv1, y.uv0}, {x.uv0, y.uv1}, {x.uv1, y.uv1}};
            emit(p, uv);
        }
    }
}

}  // namespace engine
