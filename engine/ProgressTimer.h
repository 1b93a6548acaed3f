#pragma once
#include "engine/Node.h"

namespace engine {

class Sprite;

enum class ProgressTimerType {
    Radial,  // a sweep from 12 o'clock, clockwise (counter-clockwise when reversed)
    Bar,     // a rectangle growing from the midpoint along the bar change rate
};

// Shows part of a sprite's picture by percentage, drawn as triangles of the
// sprite's texture. The sprite is held, not added as a child: its place and
// anchor are ignored, its picture, colour, opacity and flips are used.
class ProgressTimer : public Node {
public:
    static ProgressTimer* create(Sprite* sprite);
    ~ProgressTimer() override;
    bool initWithSprite(Sprite* sprite);

    void setSprite(Sprite* sprite);
    Sprite* getSprite() const { return sprite_; }
    void setType(ProgressTimerType type) { type_ = type; }
    ProgressTimerType getType() const { return type_; }
    // Clamped to 0..100.
    void setPercentage(float percentage);
    float getPercentage() const { return percentage_; }
    void setReverseDirection(bool reverse) { reverse_ = reverse; }
    void setReverseProgress(bool reverse) { reverse_ = reverse; }
    bool isReverseDirection() const { return reverse_; }
    // Fraction of the picture: the centre of the sweep, or where the bar grows from.
    void setMidpoint(const Vec2& midpoint);
    const Vec2& getMidpoint() const { return midpoint_; }
    // For bars: (1, 0) grows along x only, (0, 1) along y only.
    void setBarChangeRate(const Vec2& rate) { barChangeRate_ = rate; }
    const Vec2& getBarChangeRate() const { return barChangeRate_; }

    void draw(DrawQueue& queue, const AffineTransform& nodeToWorld, uint8_t displayedOpacity,
              const Color3B& displayedColor) override;

private:
    // Builds the shape in the picture's fraction space (0..1 over its quad), as triangles.
    void radialShape(std::vector<Vec2>& points, std::vector<int>& indices) const;
    void barShape(std::vector<Vec2>& points, std::vector<int>& indices) const;

    Sprite* sprite_ = nullptr;
    ProgressTimerType type_ = ProgressTimerType::Radial;
    float percentage_ = 0;
    bool reverse_ = false;
    Vec2 midpoint_{0.5f, 0.5f};
    Vec2 barChangeRate_{1, 1};
};

}  // namespace engine
