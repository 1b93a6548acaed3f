#pragma once
#include "engine/Geometry.h"

namespace engine {
class Node;
class Sprite;
}  // namespace engine

// The depth of a screen's own content over its backdrop: labels, buttons, gauges.
constexpr int kHudZ = 110;

// The placement convention every screen follows: design coordinates of the
// 720 x 1280 layout, shifted by the margins that centre it on the canvas.
engine::Vec2 designPos(float x, float y);

// A sprite of a sheet frame, or of a picture file. When it is missing (already
// logged by name) an empty sprite stands in, so a screen builds on.
engine::Sprite* frameSprite(const char* frame);
engine::Sprite* imageSprite(const char* file);
// Sets the sprite's anchor and its place in design coordinates, and adds it.
engine::Sprite* placeSprite(engine::Node* parent, engine::Sprite* sprite, float x, float y, int z,
                            const engine::Vec2& anchor = engine::Vec2(0.5f, 0.5f));

// Puts "Common/back.png" behind everything when the canvas is not exactly 9:16,
// so the bands outside the design area show a picture instead of black.
void addMarginFiller(engine::Node* layer);
