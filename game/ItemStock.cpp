/*
 * Reads and rewrites the per-item counts kept in UserOptions. Both changing calls start from
 * count(), so a negative stored value is treated as 0 and the next giveBack() writes 1 over it.
 */
#include "game/ItemStock.h"

#include <climits>

#include "data/UserOptions.h"
#include "engine/Log.h"
#include "game/BoosterItems.h"

namespace ItemStock {

int count(int itemId) {
    if (!isItemId(itemId)) return 0;
    const int stock = UserOptions::getInstance()->getItem(itemId);
    if (stock < 0) {
        engine::log("item stock: item %d holds %d; counted as none", itemId, stock);
        return 0;
    }
    return stock;
}

bool take(int itemId) {
    const int stock = count(itemId);
    if (stock < 1) return false;
    UserOptions* options = UserOptions::getInstance();
    options->setItem(itemId, stock - 1);
    options->saveData();
    return true;
}

void giveBack(int itemId) {
    if (!isItemId(itemId)) {
        engine::log("item stock: no item %d to give back", itemId);
        return;
    }
    const int stock = count(itemId);
    // Adding 1 to INT_MAX would be signed overflow, undefined in C++, so a full count is written
    // back unchanged.
    if (stock == INT_MAX) engine::log("item stock: item %d is full; the one given back is not counted", itemId);
    UserOptions* options = UserOptions::getInstance();
    options->setItem(itemId, stock == INT_MAX ? stock : stock + 1);
    options->saveData();
}

}  // namespace ItemStock
