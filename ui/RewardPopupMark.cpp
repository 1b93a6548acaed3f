#include "ui/RewardPopupMark.h"

#include "engine/Node.h"

void markRewardPopup(engine::Node* popup) { popup->setName(kRewardPopupName); }

bool isRewardPopupOver(const engine::Node* screen) {
    if (!screen) return false;
    for (const engine::Node* child : screen->getChildren()) {
        if (child->getName() == kRewardPopupName) return true;
        for (const engine::Node* inner : child->getChildren())
            if (inner->getName() == kRewardPopupName) return true;
    }
    return false;
}
