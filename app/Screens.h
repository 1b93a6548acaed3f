#pragma once
#include <memory>

#include "app/ScreenRecords.h"

namespace engine {
class Layer;
class Scene;
class SheetPreload;
}  // namespace engine

// Every screen the game can show, one per record of app/ScreenRecords.h. Screens
// ask for the next one by this id and never include each other's headers;
// app/Screens.cpp is the one place that does.
#define ZIBBO_SCREEN_ID(id, name, layer, tour, bot) id,
enum class ScreenId { ZIBBO_SCREENS(ZIBBO_SCREEN_ID) };
#undef ZIBBO_SCREEN_ID

// A new scene holding a new layer of that screen.
engine::Scene* sceneOf(ScreenId id);

// Replaces the running scene with a new screen, behind a fade of that many
// seconds, or at once when fadeSeconds is 0.
void showScreen(ScreenId id, float fadeSeconds = 0.0f);

// The reward popup, made to be added as a child over the running screen; null
// when it cannot be made.
engine::Layer* createRewardPopup();
// What the reward popup for that character slot will show, decoding on worker
// threads from now on: hand it to the caches (addToCaches) right before
// createRewardPopup, and the popup opens without decoding.
std::unique_ptr<engine::SheetPreload> prepareRewardPopup(int slot);

// The name screens, logs and the tour use for it ("menu", "game", ...).
const char* screenName(ScreenId id);

// Which screen the scene shows (through a running fade, its incoming scene):
// false when its layer is none of the records' (or there is no scene).
bool screenIdOf(engine::Scene* scene, ScreenId& id);
