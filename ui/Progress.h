#pragma once
#include "engine/Sprite.h"

// A horizontal gauge: one picture whose visible width is cut from the right in
// proportion to cur / max, its left edge staying where the full gauge's left edge was.
class Progress : public engine::Sprite {
public:
    // Null when the picture cannot be loaded.
    static Progress* create(const char* file);

    // Call once after positioning the sprite: the current position and width are the full gauge.
    void initProgress(double max);
    void setCur(double value);
    double getMax() const { return max; }
    double getCur() const { return cur; }
    float getStartX() const { return startPos.x; }
    float getStartY() const { return startPos.y; }
    // Takes effect at the next setCur.
    void setStartPos(const engine::Vec2& point) { startPos = point; }

private:
    engine::Vec2 startPos;
    double max = 0;
    double cur = 0;
    float fullWidth = 0;
};
