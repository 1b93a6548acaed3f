#pragma once
#include <functional>
#include <string>

#include "engine/Geometry.h"
#include "game/GameRules.h"
#include "game/ItemPopupNodes.h"

namespace engine {
class Node;
}
class PopupStack;

// The item popup before every game: a kind's slot opens its level list, a level's
// first tap highlights it and the second takes it from the stock (a third, or the
// slot again, gives it back); an advert fills the empty kinds with free items.
// What is chosen stays the popup's own until play hands it to the rules.
class ItemSelectPopup {
public:
    static constexpr const char* kName = "item-select";

    struct Hooks {
        engine::Node* screen = nullptr;  // the game's layer
        PopupStack* stack = nullptr;
        bool* openFlag = nullptr;        // the screen's isItemSelectShow
        // True while a tutorial or the guide lies over it: its buttons wait.
        std::function<bool()> isCovered;
        std::function<bool()> isLeaving;
        // Home: called before the menu replaces the screen.
        std::function<void()> leave;
        // Play: the popup has closed; the choice is the rules' from now on.
        std::function<void(const ItemChoice&)> play;
        std::function<void()> openGuide;
    };

    void init(Hooks hooks);
    // Opens with nothing chosen, or closes; closing drops a pending advert request.
    void show(bool show);
    bool isShowing() const { return nodes.layer != nullptr; }
    // The highlight's turn.
    void step(float dt);

    // A finger down on a slot (clickItemSelectSetItem), a tap ended on a level (clickItemSelectMyItem).
    void clickSetItem(const engine::Vec2& point);
    void clickMyItem(const engine::Vec2& point);

    // The buttons.
    void askFreeItems();
    void home();
    void play();
    void guide();
    // A watched advert: the free items, true, only when this popup asked for it.
    bool videoWatched();
    void videoClosed() { isFreeItemVideoAsked = false; }

    const ItemChoice& choice() const { return chosen; }
    int getOpenKind() const { return openKind; }
    int getStartIndex() const { return openStartId; }
    int getPickedEntry() const { return pickedEntry; }
    bool isFreeItemAsked() const { return isFreeItemVideoAsked; }
    bool isListShown() const;
    // Where a finger taps a kind's slot or a level of the open list.
    static engine::Vec2 slotTapPoint(int kind);
    static engine::Vec2 entryTapPoint(int level);

    // "item-play", "item-home", "item-free", "item-guide", "item-slot-0" ... "-3",
    // "item-entry-0" ... "-3", "item-entry-cover-0" ... "-3", "item-slot-icon-0" ... "-3",
    // "item-slot-marker", "item-choice-0" and "-1", "item-sparkle-0" ... "-5".
    const engine::Node* namedNode(const std::string& name) const;
    // "item-title", "item-message", "item-count-0" ... "-3".
    std::string labelText(const std::string& name) const;

    // The popup's parts, by the game's documented names.
    void refreshSetItemList();
    void refreshMyItemList();
    void refreshMsg();
    void showStarEffect(bool on);

private:
    bool isBusy() const;
    void buildFrame();
    void buildSlots();
    void buildButtons();
    void buildList();
    void buildHighlight();
    void returnChosenItem(int kind);
    void rewardFreeItems();

    Hooks hooks_;
    ItemSelectNodes nodes;
    ItemChoice chosen;
    int openKind = -1;
    int openStartId = 0;
    int pickedEntry = -1;
    // A free-item advert was asked for and its result has not come yet.
    bool isFreeItemVideoAsked = false;
};

// The guide over the item popup: what every kind does, level by level.
class ItemGuidePopup {
public:
    static constexpr const char* kName = "item-guide";

    void init(engine::Node* screen, PopupStack* stack, bool* openFlag);
    void show(bool show);
    bool isShowing() const { return nodes.layer != nullptr; }

    // "guide-close".
    const engine::Node* namedNode(const std::string& name) const;
    // "guide-name-0" ... "-3", "guide-description-0" ... "-3".
    std::string labelText(const std::string& name) const;

private:
    void buildRows();

    engine::Node* screen_ = nullptr;
    PopupStack* stack_ = nullptr;
    bool* openFlag_ = nullptr;
    ItemGuideNodes nodes;
};
