/*
 * Shows one of up to three child nodes according to the button's enabled and selected state. Every
 * change of state or picture ends in showCurrentLook, which sets the visibility of all three
 * again. The looks are held as plain pointers and stay alive because they are children of the
 * button, so they must be swapped through replaceImage.
 */
#include "engine/MenuItemImage.h"

#include "engine/Log.h"
#include "engine/Sprite.h"

namespace engine {
namespace {
// A missing picture (already logged) is no look at all, so the normal one stands in.
Node* pictureOrNull(const std::string& path) {
    // An empty path means no picture was asked for, so nothing is loaded.
    if (path.empty()) return nullptr;
    Sprite* sprite = Sprite::create(path);
    return sprite && sprite->getTexture() ? sprite : nullptr;
}
}  // namespace

MenuItemImage* MenuItemImage::create(const std::string& normalImage, const std::string& selectedImage,
                                     const Callback& callback) {
    return create(normalImage, selectedImage, "", callback);
}

MenuItemImage* MenuItemImage::create(const std::string& normalImage, const std::string& selectedImage,
                                     const std::string& disabledImage, const Callback& callback) {
    MenuItemImage* item = new MenuItemImage();
    if (!item->initWithImages(normalImage, selectedImage, disabledImage, callback)) {
        delete item;
        return nullptr;
    }
    item->autorelease();
    return item;
}

bool MenuItemImage::initWithImages(const std::string& normalImage, const std::string& selectedImage,
                                   const std::string& disabledImage, const Callback& callback) {
    if (!initWithCallback(callback)) return false;
    setNormalImage(pictureOrNull(normalImage));
    setSelectedImage(pictureOrNull(selectedImage));
    setDisabledImage(pictureOrNull(disabledImage));
    return true;
}

void MenuItemImage::replaceImage(Node*& slot, Node* image) {
    if (image == slot) return;
    // addChild would refuse such a node, leaving the slot pointing at something the button does
    // not hold. The old look stays.
    if (image && image->getParent()) {
        log("MenuItemImage: a look that already has a parent was ignored");
        return;
    }
    // The removal may destroy the old look, so the slot is overwritten straight after.
    if (slot) removeChild(slot, true);
    slot = image;
    if (image) {
        // Each look fills the button's box from its bottom left corner.
        image->setAnchorPoint(Vec2(0, 0));
        image->setPosition(Vec2(0, 0));
        addChild(image);
    }
    showCurrentLook();
}

void MenuItemImage::setNormalImage(Node* image) {
    replaceImage(normal_, image);
    // Read from the slot, not the argument, so an ignored image leaves the size as it was. With no
    // normal picture the size is empty and a menu cannot hit the button.
    setContentSize(normal_ ? normal_->getContentSize() : Size());
}

void MenuItemImage::setSelectedImage(Node* image) { replaceImage(selected_, image); }
void MenuItemImage::setDisabledImage(Node* image) { replaceImage(disabled_, image); }

void MenuItemImage::selected() {
    MenuItem::selected();
    showCurrentLook();
}

void MenuItemImage::unselected() {
    MenuItem::unselected();
    showCurrentLook();
}

void MenuItemImage::setEnabled(bool enabled) {
    MenuItem::setEnabled(enabled);
    showCurrentLook();
}

// A state without its own picture falls back to the normal one: a button disabled while pressed,
// with no disabled picture, shows normal and not selected. With no normal picture either, nothing
// is shown.
void MenuItemImage::showCurrentLook() {
    Node* shown = normal_;
    if (!isEnabled() && disabled_) {
        shown = disabled_;
    } else if (isEnabled() && isSelected() && selected_) {
        shown = selected_;
    }
    for (Node* look : {normal_, selected_, disabled_})
        if (look) look->setVisible(look == shown);
}

}  // namespace engine
