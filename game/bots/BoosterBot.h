#pragma once
#include "engine/Geometry.h"

class BotPace;
class GameFace;

// The item popup's part of the game bot: puts in the strongest item it has of
// each kind, one tap at a time (slot, entry, entry again), then presses play.
// False when the popup is not up or waits under the guide or a tutorial.
bool pickBoosters(const GameFace& game, BotPace& pace, engine::Vec2& tap);
