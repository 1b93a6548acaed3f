/*
 * Popup and screen are tied only by the node's name: one function sets it, the other searches the
 * screen's direct children for it.
 */
#include "ui/RewardPopupMark.h"

#include "engine/Node.h"
#include "ui/ScreenFace.h"

void markRewardPopup(engine::Node* popup) { popup->setName(kRewardPopupName); }

const ScreenFace* rewardPopupFaceOver(const engine::Node* screen) {
    const ScreenFace* face = nullptr;
    if (!screen) return face;
    // The loop does not stop at a match, so the last one wins, even with null when that node is no
    // ScreenFace.
    for (const engine::Node* child : screen->getChildren())
        if (child->getName() == kRewardPopupName) face = dynamic_cast<const ScreenFace*>(child);
    return face;
}
