#pragma once
#include <vector>

#include "engine/MenuItem.h"
#include "engine/Node.h"
#include "engine/Ref.h"
#include "engine/TouchDispatcher.h"

namespace engine {

// Holds menu items and presses them. While running, visible and enabled it asks
// for touches at MENU_PRIORITY, before layers and scroll views; a touch that
// lands on an item (its bounding box) is the menu's alone: it selects the item
// while the finger stays on it and activates it when the finger lifts there.
// Touches that miss every item, or fall outside a clipping scroll view the menu
// sits in, pass on. Like a layer, the menu sits with its
// bottom left corner on its position, which is (0, 0) until set.
class Menu : public Node, public TargetedTouchDelegate {
public:
    static Menu* create();
    static Menu* createWithItem(MenuItem* item);
    // Null entries are skipped, so Menu::create(button, nullptr) works.
    static Menu* createWithArray(const std::vector<MenuItem*>& items);
    template <typename... More>
    static Menu* create(MenuItem* first, More... more) {
        return createWithArray({first, static_cast<MenuItem*>(more)...});
    }
    ~Menu() override;
    bool initWithArray(const std::vector<MenuItem*>& items);

    void setEnabled(bool enabled);
    bool isEnabled() const { return enabled_; }
    MenuItem* getSelectedItem() const { return selectedItem_.get(); }

    // Lines the items up through the menu's origin, centred, in child order.
    void alignItemsVertically(float padding = 5);
    void alignItemsHorizontally(float padding = 5);

    bool touchBegan(Touch* touch, Event* event) override;
    void touchMoved(Touch* touch, Event* event) override;
    void touchEnded(Touch* touch, Event* event) override;
    void touchCancelled(Touch* touch, Event* event) override;
    Node* touchOrderNode() override { return this; }

    void onEnter() override;
    void onExit() override;

private:
    MenuItem* itemForTouch(const Touch* touch) const;
    bool ancestorsVisible() const;
    bool insideClippingViews(const Touch* touch) const;
    void select(MenuItem* item);
    void releaseTouch();

    bool enabled_ = true;
    Touch* touch_ = nullptr;
    RefPtr<MenuItem> selectedItem_;
};

}  // namespace engine
