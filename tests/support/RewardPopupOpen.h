#pragma once
// Whether a received-character popup is open over the screen holding `node`, as its face says.
#include "ui/ScreenFace.h"

inline bool rewardPopupOpenOver(engine::Node* node) {
    const ScreenFace* face = screenFaceOf(node);
    return face && face->isOpen("reward");
}
