/*
 * Turns screen ids into scenes and scenes back into ids. The screen records are expanded into one
 * table, and each lookup here walks it, so a new record is picked up without touching the
 * functions.
 */
#include "app/Screens.h"

#include "app/SceneGameRePlay.h"
#include "app/SceneLoading.h"
#include "app/ScreenLayout.h"
#include "collection/SceneDanceList.h"
#include "collection/SceneUpgrade.h"
#include "engine/Scene.h"
#include "engine/SheetPreload.h"
#include "engine/ShownScene.h"
#include "game/GameLayer.h"
#include "menu/SceneMenu.h"
#include "menu/SceneRewardPopup.h"

using namespace engine;

namespace {
struct ScreenEntry {
    ScreenId id;
    const char* name;
    Scene* (*scene)();
    bool (*shows)(Scene*);
};

template <class T>
bool showsLayer(Scene* scene) {
    return shownLayer<T>(scene) != nullptr;
}

// The Menu record becomes {ScreenId::Menu, "menu", &SceneMenu::scene, &showsLayer<SceneMenu>}. The
// tour and bot arguments are dropped, so those names need no declaration here.
#define ZIBBO_SCREEN_ENTRY(id, name, layer, tour, bot) {ScreenId::id, name, &layer::scene, &showsLayer<layer>},
const ScreenEntry kScreens[] = {ZIBBO_SCREENS(ZIBBO_SCREEN_ENTRY)};
#undef ZIBBO_SCREEN_ENTRY

const ScreenEntry& entryOf(ScreenId id) {
    for (const ScreenEntry& entry : kScreens)
        if (entry.id == id) return entry;
    // An id without a record falls back to the second one, the menu; reordering the records
    // changes this fallback.
    return kScreens[1];
}
}  // namespace

Scene* sceneOf(ScreenId id) { return entryOf(id).scene(); }

void showScreen(ScreenId id, float fadeSeconds) {
    if (fadeSeconds > 0)
        replaceSceneWithFade([id] { return sceneOf(id); }, fadeSeconds);
    else
        replaceScene(sceneOf(id));
}

Layer* createRewardPopup() { return SceneRewardPopup::create(); }

std::unique_ptr<SheetPreload> prepareRewardPopup(int slot) {
    return std::make_unique<SheetPreload>(SceneRewardPopup::sheetsShown(), SceneRewardPopup::picturesShown(slot));
}

const char* screenName(ScreenId id) { return entryOf(id).name; }

bool screenIdOf(Scene* scene, ScreenId& id) {
    for (const ScreenEntry& entry : kScreens) {
        if (entry.shows(scene)) {
            id = entry.id;
            return true;
        }
    }
    // id is left untouched here, so callers must check the result before using it.
    return false;
}
