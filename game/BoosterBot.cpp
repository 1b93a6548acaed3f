#include "game/BoosterBot.h"

#include "app/BotPace.h"
#include "engine/MenuItemImage.h"
#include "game/BoosterItems.h"
#include "game/GameLayer.h"
#include "game/ItemStock.h"

using namespace engine;

namespace {
// The strongest level of the kind in stock, or -1.
int strongestInStock(int kind) {
    for (int level = BoosterItems::kLevels - 1; level >= 0; --level)
        if (ItemStock::count(BoosterItems::idOf(kind, level)) > 0) return level;
    return -1;
}
}  // namespace

bool pickBoosters(GameLayer& game, BotPace& pace, Vec2& tap) {
    if (!game.isItemSelectShow || !game.itemSelect.playButton || game.isItemGuideShow || game.isTutorialShow ||
        game.isLeaving)
        return false;
    for (int kind = 0; kind < BoosterItems::kKinds; ++kind) {
        if (game.itemId[kind] >= 0) continue;
        const int level = strongestInStock(kind);
        if (level < 0) continue;
        // The slot opens the kind's list; the entry's first tap highlights it, the second chooses.
        tap = game.openKind == kind ? game.itemEntryTapPoint(level) : game.itemSlotTapPoint(kind);
        pace.next();
        return true;
    }
    tap = game.itemSelect.playButton->convertToWorldSpaceAR(Vec2());
    pace.next();
    return true;
}
