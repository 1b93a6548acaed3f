#include "app/Screens.h"

#include "app/SceneGameRePlay.h"
#include "app/SceneLoading.h"
#include "app/ScreenLayout.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "game/GameLayer.h"
#include "menu/SceneMenu.h"
#include "menu/SceneRewardPopup.h"

using namespace engine;

namespace {
struct ScreenEntry {
    ScreenId id;
    const char* name;
    Scene* (*scene)();
};

// The collection screens are not on this build yet; they open as the menu.
Scene* menuInsteadOf(const char* name) {
    log("Screens: the %s screen is not built yet, showing the menu", name);
    return SceneMenu::scene();
}
Scene* danceListScene() { return menuInsteadOf("dance card book"); }
Scene* upgradeScene() { return menuInsteadOf("character collection"); }

const ScreenEntry kScreens[] = {
    {ScreenId::Loading, "loading", &SceneLoading::scene},
    {ScreenId::Menu, "menu", &SceneMenu::scene},
    {ScreenId::Game, "game", &GameLayer::scene},
    {ScreenId::GameRePlay, "replay", &SceneGameRePlay::scene},
    {ScreenId::DanceList, "dance-list", &danceListScene},
    {ScreenId::Upgrade, "upgrade", &upgradeScene},
};

const ScreenEntry& entryOf(ScreenId id) {
    for (const ScreenEntry& entry : kScreens)
        if (entry.id == id) return entry;
    return kScreens[1];
}
}  // namespace

Scene* sceneOf(ScreenId id) { return entryOf(id).scene(); }

void showScreen(ScreenId id, float fadeSeconds) {
    Scene* scene = sceneOf(id);
    if (fadeSeconds > 0)
        replaceSceneWithFade(scene, fadeSeconds);
    else
        replaceScene(scene);
}

Layer* createRewardPopup() { return SceneRewardPopup::create(); }

const char* screenName(ScreenId id) { return entryOf(id).name; }
