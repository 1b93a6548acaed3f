#pragma once
#include <functional>
#include <string>

#include "ui/PopupMsg.h"

namespace engine {
class Node;
}
class PopupStack;

// The game screen's one-button message, over the result: the theme-collected
// message, whose OK leads on to the character collection.
class GameMessagePopup {
public:
    static constexpr const char* kName = "message";

    struct Hooks {
        engine::Node* screen = nullptr;
        PopupStack* stack = nullptr;
        std::function<bool()> isLeaving;
        // Called before the collection replaces the screen.
        std::function<void()> leave;
    };

    void init(Hooks hooks);
    // toCollection: OK (or the back key) goes on to the character collection. A show
    // while one is open keeps the first; a hide of a closed one does nothing.
    void show(bool show, const char* text, bool toCollection = false);
    // The OK button.
    void close();
    bool isShowing() const { return msg_.isShowing(); }
    bool isGoingToCollection() const { return isGoToCollection; }

    // "message-ok" while open, else null.
    const engine::Node* namedNode(const std::string& name) const;
    // "message-text".
    std::string labelText(const std::string& name) const;

private:
    void closed();

    Hooks hooks_;
    PopupMsg msg_;
    bool isGoToCollection = false;
};
