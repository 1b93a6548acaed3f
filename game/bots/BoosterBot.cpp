#include "game/bots/BoosterBot.h"

#include "app/bots/BotPace.h"
#include "game/BoosterItems.h"
#include "game/GameFace.h"
#include "game/ItemSelectPopup.h"
#include "game/ItemStock.h"

using namespace engine;

namespace {
// The strongest level of the kind in stock, or -1.
int strongestInStock(int kind) {
    for (int level = kItemLevelCount - 1; level >= 0; --level)
        if (ItemStock::count(itemIdOf(kind, level)) > 0) return level;
    return -1;
}
}  // namespace

bool pickBoosters(const GameFace& game, BotPace& pace, Vec2& tap) {
    // Nothing while the guide or a tutorial lies over the popup.
    if (game.topPopup() != ItemSelectPopup::kName || !game.namedNode("item-play") || game.isLeavingScreen())
        return false;
    const ItemSelectPopup& popup = game.itemSelectPopup();
    for (int kind = 0; kind < kItemKindCount; ++kind) {
        if (popup.choice().itemId[kind] >= 0) continue;
        const int level = strongestInStock(kind);
        if (level < 0) continue;
        // The slot opens the kind's list; the entry's first tap highlights it, the second chooses.
        tap = popup.getOpenKind() == kind ? ItemSelectPopup::entryTapPoint(level) : ItemSelectPopup::slotTapPoint(kind);
        pace.next();
        return true;
    }
    if (!game.tapPoint("item-play", tap)) return false;
    pace.next();
    return true;
}
