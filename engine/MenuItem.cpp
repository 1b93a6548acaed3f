/*
 * Builds a centre-anchored item around a callback and runs it on activation, passing the item as
 * sender, unless the item is disabled or has no callback.
 */
#include "engine/MenuItem.h"

namespace engine {

MenuItem* MenuItem::create(const Callback& callback) {
    MenuItem* item = new MenuItem();
    if (!item->initWithCallback(callback)) {
        delete item;
        return nullptr;
    }
    item->autorelease();
    return item;
}

bool MenuItem::initWithCallback(const Callback& callback) {
    setAnchorPoint(Vec2(0.5f, 0.5f));
    callback_ = callback;
    return true;
}

void MenuItem::activate() {
    if (enabled_ && callback_) callback_(this);
}

}  // namespace engine
