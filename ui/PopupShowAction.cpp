// The popup show animation belongs to the player state by name (screens call it
// there), but it runs engine actions, so it is defined with the popup frame.
#include "data/UserOptions.h"
#include "engine/Layer.h"
#include "engine/Sprite.h"
#include "engine/actions/Actions.h"

using namespace engine;

namespace {
// A layer sits on its bottom left corner and would grow out of it; the popup
// grows out of the middle of the screen instead, resting where it was placed.
void pivotOnCentre(Node* popup) {
    if (!popup->isIgnoreAnchorPointForPosition()) return;
    Vec2 corner = popup->getPosition();
    popup->setIgnoreAnchorPointForPosition(false);
    popup->setPosition(corner + popup->getAnchorPointInPoints());
}
}  // namespace

void UserOptions::setActionPopup(Layer* popup) {
    popupLayer = popup;
    if (!popup) return;
    pivotOnCentre(popup);
    popup->setScale(0.5f);
    popup->runAction(Sequence::create(ScaleTo::create(0.1f, 1.07f), ScaleTo::create(0.12f, 1.0f)));
}

void UserOptions::setActionPopup(Sprite* shade, Layer* popup) {
    popupShade = shade;
    if (shade) {
        shade->setOpacity(0);
        shade->runAction(FadeIn::create(0.1f));
    }
    setActionPopup(popup);
}
