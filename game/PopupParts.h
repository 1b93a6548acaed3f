#pragma once
#include <functional>
#include <string>

#include "engine/Geometry.h"

namespace engine {
class LabelTTF;
class Menu;
class Node;
class Ref;
}  // namespace engine

// A menu of one image button at a design point, added to the parent.
engine::Menu* placeButton(engine::Node* parent, const char* normal, const char* pressed, float x, float y, int z,
                          std::function<void(engine::Ref*)> callback);

// A TrueType label with a box, centred both ways, at a canvas point.
engine::LabelTTF* placeBoxLabel(engine::Node* parent, const std::string& text, const char* font, float size,
                                const engine::Size& box, const engine::Vec2& at, int z);

// Takes a popup's node off the screen and forgets it; nothing when already gone.
template <class T>
void removeNode(T*& node) {
    if (node) node->removeFromParentAndCleanup(true);
    node = nullptr;
}
