#pragma once

// The player's stock of booster items as the item popup moves it: every change
// is saved at once. Counts read below zero count as none; a return never wraps
// past the largest count.
namespace ItemStock {

// The count owned, never below 0 (an odd value read is logged).
int count(int itemId);
// Takes one for the game; false (nothing changed) when there is none.
bool take(int itemId);
// Puts one back.
void giveBack(int itemId);

}  // namespace ItemStock
