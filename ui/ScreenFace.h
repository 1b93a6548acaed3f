#pragma once
#include <string>
#include <vector>

#include "engine/Geometry.h"

namespace engine {
class Node;
}

// The small face a screen shows to bots, the screen tour and tests: what is open,
// where a named button is, what a named label says. Nothing else of a screen is
// read from outside it. Names are the screen's own ("start", "settings-close",
// "coins", ...), listed beside each screen's implementation.
class ScreenFace {
public:
    virtual ~ScreenFace() = default;

    // The popups open now, the newest last ("settings", "item-select", ...).
    virtual std::vector<std::string> openPopups() const = 0;
    // The node of a named button or picture while it is on show, else null.
    virtual const engine::Node* namedNode(const std::string& name) const = 0;
    // What a named label shows now; empty when there is no such label.
    virtual std::string labelText(const std::string& name) const = 0;
    // True once the screen has asked for the next one (its fade may not run yet).
    virtual bool isLeavingScreen() const { return false; }

    // Where a finger presses the named node: its centre in canvas points; false
    // when it is not on show.
    bool tapPoint(const std::string& name, engine::Vec2& at) const;
    bool isOpen(const std::string& popup) const;
    std::string topPopup() const;
};

// The face of the screen holding `node` (or of the node itself), or null.
ScreenFace* screenFaceOf(engine::Node* node);
