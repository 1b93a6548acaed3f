#include "ui/RewardPopupMark.h"

#include "engine/Node.h"

void markRewardPopup(engine::Node* popup) { popup->setName(kRewardPopupName); }
