#pragma once
#include <functional>
#include <string>
#include <vector>

#include "engine/Ref.h"
#include "ui/TouchBlocker.h"

// One open popup as its screen's stack knows it.
struct PopupEntry {
    // "settings", "item-select", ...: logs, the automation face, the tour and the bots.
    std::string name;
    // The back key when this popup is on top: close, act (a tutorial's Next), or,
    // left empty, refuse: the press is dropped and nothing beneath hears it.
    std::function<void()> onBackKey;
    // The screen's documented flag for this popup (isSetupShowing, isResultShow, ...),
    // kept true while the popup is on the stack.
    bool* openFlag = nullptr;
    // A touch blocker is put there at that z, above the content beneath and below
    // the popup's own buttons; null when the popup blocks touches itself.
    engine::Node* blockerParent = nullptr;
    int blockerZ = 0;
};

// The popups of one screen, the newest on top. Opening pushes: the flag is set,
// touches are blocked for everything beneath, the back key goes to the top popup
// first. Closing pops. The one rule for the back key, for every screen:
//   - a press is taken in the frame it arrives and never held over to a later one;
//   - while the screen is busy (a fade, leaving, an advert awaited) it is dropped;
//   - otherwise the top popup answers it, or with none open the screen's own action.
class PopupStack {
public:
    PopupStack() = default;
    ~PopupStack();
    PopupStack(const PopupStack&) = delete;
    PopupStack& operator=(const PopupStack&) = delete;

    // screen: the screen's layer; otherwise: its back action with no popup open.
    void attach(engine::Node* screen, std::function<void()> otherwise);
    // True while presses are to be dropped (the screen adds its own waits).
    void setBusy(std::function<bool()> busy) { busy_ = std::move(busy); }

    // False (and logged) when a popup of that name is open already: a quick second
    // press opens nothing twice.
    bool push(PopupEntry entry);
    // Closes that popup wherever it stands; false when it was not open.
    bool pop(const std::string& name);
    // Every popup closed at once (the screen tears its popups down).
    void clear();

    bool isOpen(const std::string& name) const;
    bool isAnyOpen() const { return !entries_.empty(); }
    // The top popup's name, empty with none open.
    std::string top() const;
    std::vector<std::string> openNames() const;

    // Polled first in the screen's update, every frame, before anything may return
    // early. True when a press arrived this frame (handled or dropped).
    bool runCheckBackKey();
    // What one press does now, the busy rule included.
    void pressBackKey();
    // True while a scene change runs or the screen is not the one shown.
    bool isBusy() const;

private:
    struct Open {
        PopupEntry entry;
        engine::RefPtr<TouchBlocker> blocker;
    };
    void release(Open& open);

    engine::Node* screen_ = nullptr;
    std::function<void()> otherwise_;
    std::function<bool()> busy_;
    std::vector<Open> entries_;
};

// What a screen exposes so that a popup added over it as a child (the reward
// popup) can stand on the same stack.
class PopupStackOwner {
public:
    virtual PopupStack& popupStack() = 0;

protected:
    virtual ~PopupStackOwner() = default;
};

// The stack of the nearest screen holding `node`, or null.
PopupStack* popupStackOf(engine::Node* node);
