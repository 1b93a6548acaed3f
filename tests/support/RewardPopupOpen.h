#pragma once
// Whether a received-character popup stands on the stack of the screen holding `node`.
#include "ui/PopupStack.h"

inline bool rewardPopupOpenOver(engine::Node* node) {
    const PopupStack* stack = popupStackOf(node);
    return stack && stack->isOpen("reward");
}
