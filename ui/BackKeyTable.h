#pragma once
#include <functional>
#include <vector>

namespace engine {
class Node;
}

// One popup the back key can close: whether it is open, and what closing it does
// (a tutorial's is its Next; a popup that ignores the key closes with nothing).
struct BackKeyEntry {
    std::function<bool()> isOpen;
    std::function<void()> close;
};

// The device's back key on one screen: the first open popup of the table, in the
// screen's order, takes it; with none open the screen's own back action runs.
//   backKeys = BackKeyTable(this, {{[this] { return popupMsg.isShowing(); }, [this] { popupMsg.show(false, ""); }},
//                                  {[this] { return popupTutorial.isShowing(); }, [this] { popupTutorial.next(); }}},
//                           [this] { callBackClose(nullptr); });
//   void update(float dt) { if (backKeys.runCheckBackKey()) return; ... }
class BackKeyTable {
public:
    BackKeyTable() = default;
    BackKeyTable(engine::Node* screen, std::vector<BackKeyEntry> entries, std::function<void()> otherwise);

    // What one press does.
    void press() const;
    // Polled first in the screen's update: false when the key was not pressed.
    // Otherwise the press is handled and the flag cleared, and the screen ends its
    // update for this frame. A reward popup over the screen takes the key itself
    // (it closes like its GET button), so the flag is left to it.
    bool runCheckBackKey() const;

private:
    engine::Node* screen_ = nullptr;
    std::vector<BackKeyEntry> entries_;
    std::function<void()> otherwise_;
};
