/*
 * Draws the share of a sprite's picture that a percentage selects, as a pie slice or a bar. draw()
 * gets triangles from radialShape() or barShape() in fractions of the picture, (0, 0) being bottom
 * left and (1, 1) top right. It then maps every point through the sprite's quad to a world
 * position and a texture coordinate. The shape is rebuilt on each draw, so a new percentage or
 * midpoint needs no further call to show.
 */
#include "engine/ProgressTimer.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/Log.h"
#include "engine/Sprite.h"
#include "engine/render/DrawQueue.h"

namespace engine {
namespace {

constexpr float kTwoPi = 6.28318530718f;

// NaN comes out as 0, because std::max keeps its first argument when the comparison fails.
float clamp01(float v) { return std::min(1.0f, std::max(0.0f, v)); }

void addRect(std::vector<Vec2>& points, std::vector<int>& indices, float x0, float y0, float x1, float y1) {
    if (x1 <= x0 || y1 <= y0) return;
    // No shared vertices, like every triangle here: see the rotated frames in Sprite::draw.
    for (Vec2 p : {Vec2(x0, y0), Vec2(x1, y0), Vec2(x0, y1), Vec2(x0, y1), Vec2(x1, y0), Vec2(x1, y1)}) {
        indices.push_back(int(points.size()));
        points.push_back(p);
    }
}

}  // namespace

ProgressTimer* ProgressTimer::create(Sprite* sprite) {
    ProgressTimer* timer = new ProgressTimer();
    // The result is ignored: without a sprite the caller still gets a timer, which draws nothing.
    timer->initWithSprite(sprite);
    timer->autorelease();
    return timer;
}

ProgressTimer::~ProgressTimer() {
    if (sprite_) sprite_->release();
}

bool ProgressTimer::initWithSprite(Sprite* sprite) {
    setAnchorPoint(Vec2(0.5f, 0.5f));
    setSprite(sprite);
    if (!sprite) log("ProgressTimer: no sprite; it shows nothing");
    return sprite != nullptr;
}

void ProgressTimer::setSprite(Sprite* sprite) {
    // Retained before the old one is released, so setting the same sprite again cannot delete it.
    if (sprite) sprite->retain();
    if (sprite_) sprite_->release();
    sprite_ = sprite;
    setContentSize(sprite ? sprite->getContentSize() : Size());
}

void ProgressTimer::setPercentage(float percentage) {
    percentage_ = std::isnan(percentage) ? 0 : std::min(100.0f, std::max(0.0f, percentage));
}

void ProgressTimer::setMidpoint(const Vec2& midpoint) { midpoint_ = Vec2(clamp01(midpoint.x), clamp01(midpoint.y)); }

void ProgressTimer::radialShape(std::vector<Vec2>& points, std::vector<int>& indices) const {
    float sweep = percentage_ / 100.0f * kTwoPi;
    if (sweep <= 0) return;
    float side = reverse_ ? -1.0f : 1.0f;
    const Vec2 m = midpoint_;
    // Where a ray from the midpoint at this angle (clockwise from 12 o'clock) leaves the picture.
    auto edgeAt = [&](float angle) {
        float dx = side * std::sin(angle), dy = std::cos(angle);
        float t = 1e9f;
        // The smallest t is the first side the ray meets. Directions almost parallel to a side
        // skip it, which avoids dividing by nearly zero.
        if (dx > 1e-6f) t = std::min(t, (1 - m.x) / dx);
        if (dx < -1e-6f) t = std::min(t, -m.x / dx);
        if (dy > 1e-6f) t = std::min(t, (1 - m.y) / dy);
        if (dy < -1e-6f) t = std::min(t, -m.y / dy);
        return Vec2(clamp01(m.x + dx * t), clamp01(m.y + dy * t));
    };
    std::vector<std::pair<float, Vec2>> corners;
    for (Vec2 c : {Vec2(1, 1), Vec2(1, 0), Vec2(0, 0), Vec2(0, 1)}) {
        float angle = std::atan2(side * (c.x - m.x), c.y - m.y);
        if (angle < 0) angle += kTwoPi;
        // Corners inside the sweep become rim points, so the slice follows the picture's outline.
        // With a centred midpoint, 25 percent sweeps a quarter turn: only (1, 1), at an eighth,
        // lies inside, and the rim is (0.5, 1), (1, 1), (1, 0.5), giving two triangles.
        if (angle > 0 && angle < sweep) corners.emplace_back(angle, c);
    }
    // The order depends on direction: reversed from the centre, (0, 1) comes first and (1, 1)
    // last.
    std::sort(corners.begin(), corners.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<Vec2> rim{edgeAt(0)};
    for (const auto& corner : corners) rim.push_back(corner.second);
    rim.push_back(edgeAt(sweep));
    for (size_t i = 0; i + 1 < rim.size(); ++i) {
        int base = int(points.size());
        points.insert(points.end(), {m, rim[i], rim[i + 1]});
        indices.insert(indices.end(), {base, base + 1, base + 2});
    }
}

void ProgressTimer::barShape(std::vector<Vec2>& points, std::vector<int>& indices) const {
    float alpha = percentage_ / 100.0f;
    // Half the shown extent along each axis: full where the rate is 0, alpha where it is 1.
    Vec2 half((1 - barChangeRate_.x + alpha * barChangeRate_.x) * 0.5f,
              (1 - barChangeRate_.y + alpha * barChangeRate_.y) * 0.5f);
    // At 50 percent with rate (1, 0) and midpoint (0, 0.5), x runs from -0.25 to 0.25 and is then
    // shifted to 0..0.5; y stays 0..1.
    Vec2 lo = midpoint_ - half, hi = midpoint_ + half;
    // Pushed back inside the picture, keeping the shown size.
    if (lo.x < 0) { hi.x -= lo.x; lo.x = 0; }
    if (hi.x > 1) { lo.x -= hi.x - 1; hi.x = 1; }
    if (lo.y < 0) { hi.y -= lo.y; lo.y = 0; }
    if (hi.y > 1) { lo.y -= hi.y - 1; hi.y = 1; }
    // The change rate is stored unclamped, so the size can exceed 1 and shifting alone would leave
    // one side outside.
    lo = Vec2(clamp01(lo.x), clamp01(lo.y));
    hi = Vec2(clamp01(hi.x), clamp01(hi.y));
    // Needed for rate (0, 0), which keeps the rectangle at full size even at 0 percent.
    if (alpha <= 0) return;
    if (!reverse_) {
        addRect(points, indices, lo.x, lo.y, hi.x, hi.y);
        return;
    }
    // Reversed, the bar shows the rest of the picture.
    addRect(points, indices, 0, 0, lo.x, 1);
    addRect(points, indices, hi.x, 0, 1, 1);
    // These two span only lo.x to hi.x, so they do not overlap the full-height strips; translucent
    // pixels would otherwise blend twice.
    addRect(points, indices, lo.x, 0, hi.x, lo.y);
    addRect(points, indices, lo.x, hi.y, hi.x, 1);
}

void ProgressTimer::draw(DrawQueue& queue, const AffineTransform& nodeToWorld, uint8_t displayedOpacity,
                         const Color3B& displayedColor) {
    Vec2 corner[4], uv[4];
    if (!sprite_ || !sprite_->getQuad(corner, uv)) return;
    // The sprite's own opacity is multiplied in here, as is its colour below: 128 with 128 gives
    // 64.
    uint8_t opacity = uint8_t(unsigned(displayedOpacity) * sprite_->getOpacity() / 255);
    if (opacity == 0) return;
    const Color3B& tint = sprite_->getColor();
    Color4B color(uint8_t(unsigned(displayedColor.r) * tint.r / 255), uint8_t(unsigned(displayedColor.g) * tint.g / 255),
                  uint8_t(unsigned(displayedColor.b) * tint.b / 255), opacity);

    std::vector<Vec2> points;
    std::vector<int> indices;
    if (type_ == ProgressTimerType::Radial) {
        radialShape(points, indices);
    } else {
        barShape(points, indices);
    }
    if (indices.empty()) return;
    std::vector<Vertex> vertices;
    vertices.reserve(points.size());
    for (const Vec2& f : points) {
        // The quad's corners are bottom left, bottom right, top left, top right: bilinear in f.
        auto mix = [&](const Vec2* c) { return c[0] + (c[1] - c[0]) * f.x + (c[2] - c[0]) * f.y; };
        // One fraction picks both position and texture coordinate, which keeps the cut aligned
        // with the picture. The fourth corner is not read, so the quad must be a parallelogram.
        Vec2 world = nodeToWorld.apply(mix(corner));
        Vec2 t = mix(uv);
        vertices.push_back({world.x, world.y, t.x, t.y, color});
    }
    queue.addTriangles(sprite_->getTexture(), vertices.data(), int(vertices.size()), indices.data(), int(indices.size()),
                       sprite_->blendModeFor(opacity));
}

}  // namespace engine
