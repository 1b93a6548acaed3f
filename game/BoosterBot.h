#pragma once
#include "engine/Geometry.h"

class BotPace;
class GameLayer;

// The item popup's part of the game bot: puts in the strongest item it has of
// each kind, one tap at a time (slot, entry, entry again), then presses play.
// False when the popup is not up or waits under the guide or a tutorial.
bool pickBoosters(GameLayer& game, BotPace& pace, engine::Vec2& tap);
