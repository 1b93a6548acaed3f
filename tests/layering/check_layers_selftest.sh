#!/usr/bin/env bash
# Runs check_layers.sh on a small tree with one of each fault it must find and
# the includes it must let through, so that a check that quietly passes
# everything fails here. Usage: check_layers_selftest.sh CHECK_SCRIPT
set -euo pipefail
check=$1
tree=$(mktemp -d)
trap 'rm -rf "$tree"' EXIT

# put FILE LINE...: writes the lines into the tree.
put() {
  local file=$tree/$1
  shift
  mkdir -p "$(dirname "$file")"
  printf '%s\n' "$@" > "$file"
}

# Allowed.
put app/Screen.h 'template <class T> class Screen {};'
put game/GameLayer.h '#include "app/Screen.h"' '#include "game/GameRules.h"' \
    'class GameLayer : public Screen<GameLayer> {};'
put game/GameLayerMission.cpp '#include "game/GameLayer.h"' '#include "app/Screens.h"'
put game/GameFace.h '#include "ui/ScreenFace.h"'
put game/bots/GameBot.cpp '#include "game/GameFace.h"' '#include "app/bots/BotPace.h"'
put game/GameRules.h '#include "engine/Log.h"'
put menu/SceneMenu.h '#include "app/Screen.h"' 'class SceneMenu : public Screen<SceneMenu> {};'
put menu/SceneMenu.cpp '#include "menu/SceneMenu.h"' '#include "ui/Popup.h"' '#include "data/UserOptions.h"'
put menu/bots/MenuBot.cpp '#include "ui/ScreenFace.h"'
put app/SceneLoading.h 'class SceneLoading : public Screen<SceneLoading> {};'
put app/SceneLoading.cpp '#include "app/SceneLoading.h"' '#include "services/AppManager.h"'
put app/Screens.cpp '#include "game/GameLayer.h"' '#include "menu/SceneMenu.h"' '#include "app/SceneLoading.h"'
put app/bots/SessionBot.h '#include "game/bots/GameBot.h"' '#include "menu/bots/MenuBot.h"'
put ui/Popup.cpp '#include "data/UserOptions.h"' '#include "engine/Node.h"' '#include "services/AppManager.h"' \
    '#include "services/BGMManager.h"'
put services/BGMManager.cpp '#include "services/BGMManager.h"' '#include "engine/AudioEngine.h"'
put engine/Window.cpp '#include <SDL.h>' '#include "engine/Node.h"'
put engine/render/Surface.cpp '#include <SDL2/SDL_image.h>'
put data/Store.cpp '#include <sqlite3.h>'
put hosts/android/Jni.cpp '#include <jni.h>' '#include "app/host/NativeUtils.h"'
put hosts/desktop/tour/GameTour.cpp '#include "game/GameLayer.h"' '#include "hosts/desktop/tour/Tour.h"'

if ! out=$(bash "$check" "$tree" 2>&1); then
  echo "$out"
  echo "FAIL the check rejects a tree that keeps its layers"
  exit 1
fi

# Faults, each on a line of its own file.
put engine/Node.cpp '#include "engine/Node.h"' '#include "game/GameLayer.h"'
put data/Levels.cpp '#include <SDL2/SDL.h>'
put ui/Frame.cpp '#include "app/Screens.h"'
put ui/Save.cpp '#include <sqlite3.h>'
put data/Widgets.cpp '#include "ui/Popup.h"'
put app/AppDelegate.cpp '#include "game/GameLayer.h"'
put menu/SceneShop.h 'class SceneShop : public Screen<SceneShop> {};'
put menu/SceneShop.cpp '#include "menu/SceneShop.h"' '#include "menu/SceneMenu.h"'
put menu/SceneMenuPopups.cpp '#include "game/GameLayer.h"'
put game/GameRules.cpp '#include "game/GameRules.h"' '#include "engine/Sprite.h"'
put hosts/desktop/Window.cpp '#include <jni.h>'
put hosts/desktop/Tools.cpp '#include "hosts/android/Jni.h"'
put data/Metrics.cpp '#include "services/AppManager.h"'
put services/AppManager.cpp '#include "services/AppManager.h"' '#include "ui/Popup.h"'
put services/Music.cpp '#include "app/Screens.h"'
put services/Store.cpp '#include "data/UserOptions.h"'
put game/GameLayerPlay.cpp '#include "game/GameLayer.h"' '#include "game/bots/GameBot.h"'
put ui/Driven.cpp '#include "engine/testing/HeadlessDriver.h"'
put collection/SceneShop.h '#include "app/Screen.h"' 'class SceneShop : public Screen<SceneShop> {};'
put collection/bots/ShopBot.cpp '#include "collection/bots/ShopBot.h"' '#include "collection/SceneShop.h"'
expected="app/AppDelegate.cpp:1
collection/bots/ShopBot.cpp:2
data/Levels.cpp:1
data/Metrics.cpp:1
data/Widgets.cpp:1
engine/Node.cpp:2
game/GameLayerPlay.cpp:2
game/GameRules.cpp:2
hosts/desktop/Tools.cpp:1
hosts/desktop/Window.cpp:1
menu/SceneMenuPopups.cpp:1
menu/SceneShop.cpp:2
services/AppManager.cpp:2
services/Music.cpp:1
services/Store.cpp:1
ui/Driven.cpp:1
ui/Frame.cpp:1
ui/Save.cpp:1"

if out=$(bash "$check" "$tree" 2>&1); then
  echo "$out"
  echo "FAIL the check passes a tree with layering faults"
  exit 1
fi
found=$(echo "$out" | sed -nE 's/^FAIL ([^: ]+:[0-9]+).*/\1/p' | sort -u)
if [ "$found" != "$expected" ]; then
  echo "$out"
  echo "FAIL the check reported:"
  echo "$found"
  echo "instead of:"
  echo "$expected"
  exit 1
fi
echo "$out"
echo "the check finds every planted fault and nothing else"
