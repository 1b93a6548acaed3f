#include "engine/Log.h"
#include "game/GameLayer.h"

// The combo records, milestones and achievements replace this.
void GameLayer::setCheckGetAllMsg() { engine::log("GameLayer: collection message is not built yet"); }
