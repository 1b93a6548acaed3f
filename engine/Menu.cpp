/*
 * Turns one finger at a time into the selection and activation of a child item. The menu is
 * registered for touches between onEnter and onExit; touchBegan claims a touch that hits an item,
 * and the later handlers ignore any other touch. Moves repeat the hit test and shift the
 * selection, and the lift tests once more before activating. Lifting, cancelling, disabling and
 * exiting all clear the press through releaseTouch.
 */
#include "engine/Menu.h"

#include "engine/Director.h"
#include "engine/ScrollView.h"
#include "engine/Touch.h"

namespace engine {
namespace {
TouchDispatcher* menuDispatcher() { return Director::getInstance()->getTouchDispatcher(); }
}  // namespace

Menu* Menu::create() { return createWithArray({}); }

Menu* Menu::createWithItem(MenuItem* item) { return createWithArray({item}); }

Menu* Menu::createWithArray(const std::vector<MenuItem*>& items) {
    Menu* menu = new Menu();
    if (!menu->initWithArray(items)) {
        delete menu;
        return nullptr;
    }
    menu->autorelease();
    return menu;
}

Menu::~Menu() {
    if (menuDispatcher()->hasDelegate(static_cast<TargetedTouchDelegate*>(this)))
        menuDispatcher()->removeDelegate(static_cast<TargetedTouchDelegate*>(this));
}

bool Menu::initWithArray(const std::vector<MenuItem*>& items) {
    setIgnoreAnchorPointForPosition(true);
    setAnchorPoint(Vec2(0.5f, 0.5f));
    setContentSize(Director::getInstance()->getWinSize());
    int z = 0;
    // Rising z orders put later items on top; a null entry uses up no number.
    for (MenuItem* item : items)
        if (item) addChild(item, z++);
    return true;
}

void Menu::setEnabled(bool enabled) {
    enabled_ = enabled;
    // Forgetting the touch means that lifting the finger later activates nothing, even if the menu
    // is enabled again by then.
    if (!enabled) releaseTouch();
}

void Menu::onEnter() {
    Node::onEnter();
    menuDispatcher()->addTargetedDelegate(this, TouchDispatcher::MENU_PRIORITY, true);
}

void Menu::onExit() {
    releaseTouch();
    menuDispatcher()->removeDelegate(static_cast<TargetedTouchDelegate*>(this));
    Node::onExit();
}

bool Menu::ancestorsVisible() const {
    for (const Node* n = this; n; n = n->getParent())
        if (!n->isVisible()) return false;
    return true;
}

// A button scrolled out of a clipping scroll view cannot be seen, so it cannot be pressed.
bool Menu::insideClippingViews(const Touch* touch) const {
    // Every clipping view up the tree must contain the touch, so nested scroll views all count.
    for (const Node* n = getParent(); n; n = n->getParent()) {
        const ScrollView* view = dynamic_cast<const ScrollView*>(n);
        if (view && view->isClippingToBounds() && !view->getViewRect().containsPoint(touch->getLocation()))
            return false;
    }
    return true;
}

MenuItem* Menu::itemForTouch(const Touch* touch) const {
    // Item boxes are in the menu's space, so the touch is brought there first.
    Vec2 local = convertTouchToNodeSpace(touch);
    const std::vector<Node*>& children = getChildren();
    // The item drawn last is on top: ask it first.
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
        MenuItem* item = dynamic_cast<MenuItem*>(*it);
        if (!item || !item->isVisible() || !item->isEnabled()) continue;
        Rect box = item->getBoundingBox();
        // An item without width or height cannot be pressed, such as an image button with no
        // normal picture.
        if (box.size.width > 0 && box.size.height > 0 && box.containsPoint(local)) return item;
    }
    return nullptr;
}

void Menu::select(MenuItem* item) {
    // Staying on the same item must not call selected() again on every move.
    if (item == selectedItem_.get()) return;
    if (selectedItem_) selectedItem_->unselected();
    selectedItem_.reset(item);
    if (item) item->selected();
}

void Menu::releaseTouch() {
    select(nullptr);
    touch_ = nullptr;
}

bool Menu::touchBegan(Touch* touch, Event*) {
    if (touch_ || !enabled_ || !isRunning() || !ancestorsVisible() || !insideClippingViews(touch)) return false;
    // The hit test relies on draw order, which is out of date if items were added or reordered
    // since the last visit.
    sortAllChildren();
    MenuItem* item = itemForTouch(touch);
    if (!item) return false;
    touch_ = touch;
    select(item);
    return true;
}

void Menu::touchMoved(Touch* touch, Event*) {
    if (touch != touch_) return;
    // Sliding onto another item selects that one; sliding off clears the selection but keeps the
    // touch, so the finger can come back.
    select(insideClippingViews(touch) ? itemForTouch(touch) : nullptr);
}

void Menu::touchEnded(Touch* touch, Event*) {
    if (touch != touch_) return;
    // Copied first, because releaseTouch empties selectedItem_.
    RefPtr<MenuItem> item = selectedItem_;
    bool liftedOnIt = item && insideClippingViews(touch) && itemForTouch(touch) == item.get();
    // Done before the callback, which then finds the item unselected and the menu free for a new
    // touch.
    releaseTouch();
    if (!liftedOnIt || !enabled_) return;
    // The callback may tear this menu down (a popup closing): keep both alive
    // until the frame's pool is drained.
    retain();
    autorelease();
    item->retain();
    item->autorelease();
    item->activate();
}

void Menu::touchCancelled(Touch* touch, Event*) {
    if (touch == touch_) releaseTouch();
}

// Starting at -padding leaves gaps only between items. Heights 40 and 20 with padding 5 total 65,
// so y starts at 32.5 and the centres land at 12.5 and -22.5. The first child is at the top, and
// positions are centres only for items anchored in the middle.
void Menu::alignItemsVertically(float padding) {
    float height = -padding;
    for (Node* child : getChildren()) height += child->getContentSize().height * child->getScaleY() + padding;
    float y = height / 2;
    for (Node* child : getChildren()) {
        float h = child->getContentSize().height * child->getScaleY();
        child->setPosition(Vec2(0, y - h / 2));
        y -= h + padding;
    }
}

// Works from left to right: widths 100 and 60 with padding 10 total 170, so x starts at -85 and
// the centres land at -35 and 55.
void Menu::alignItemsHorizontally(float padding) {
    float width = -padding;
    for (Node* child : getChildren()) width += child->getContentSize().width * child->getScaleX() + padding;
    float x = -width / 2;
    for (Node* child : getChildren()) {
        float w = child->getContentSize().width * child->getScaleX();
        child->setPosition(Vec2(x + w / 2, 0));
        x += w + padding;
    }
}

}  // namespace engine
