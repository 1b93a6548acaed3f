/*
 * Turns the back key flag kept in UserOptions into one action per press, walking the entries in
 * order and stopping at the first open one.
 */
#include "ui/BackKeyTable.h"

#include "data/UserOptions.h"
#include "ui/RewardPopupMark.h"

BackKeyTable::BackKeyTable(engine::Node* screen, std::vector<BackKeyEntry> entries, std::function<void()> otherwise)
    : screen_(screen), entries_(std::move(entries)), otherwise_(std::move(otherwise)) {}

void BackKeyTable::press() const {
    for (const BackKeyEntry& entry : entries_) {
        if (entry.isOpen && entry.isOpen()) {
            // An open entry without a close function still uses up the press.
            if (entry.close) entry.close();
            return;
        }
    }
    if (otherwise_) otherwise_();
}

bool BackKeyTable::runCheckBackKey() const {
    UserOptions* options = UserOptions::getInstance();
    if (!options->getShowExit()) return false;
    if (isRewardPopupOver(screen_)) return true;
    press();
    options->setShowExit(false);
    return true;
}
