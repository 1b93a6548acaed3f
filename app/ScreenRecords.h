#pragma once
// Every screen of the game, one record each, in the order a player meets them:
//   SCREEN(id, name, layer class, tour states, bot part)
// The screen-switching place (app/Screens.cpp) makes each screen from its record's
// layer class; the screen tour and the session bot, which are not part of what a
// phone runs, expand the same records for the screen's tour states (a function
// adding them, declared in hosts/desktop/tour/Tour.h) and its bot part (a class
// with decide(scene, pace, tap)). NoTourStates and NoBot stand for none.
// Adding a screen: its folder, its layer class, its tour states, its bot, and its
// record here.
#define ZIBBO_SCREENS(SCREEN)                                                      \
    SCREEN(Loading, "loading", SceneLoading, addLoadingStates, NoBot)              \
    SCREEN(Menu, "menu", SceneMenu, addMenuStates, MenuBot)                        \
    SCREEN(Game, "game", GameLayer, addGameScreenStates, GameScreenBot)            \
    SCREEN(GameRePlay, "replay", SceneGameRePlay, NoTourStates, NoBot)             \
    SCREEN(Upgrade, "upgrade", SceneUpgrade, addUpgradeStates, UpgradeBot)         \
    SCREEN(DanceList, "dance-list", SceneDanceList, addDanceListStates, DanceListBot)
