#!/usr/bin/env bash
# Installs what is missing, builds and starts the game: a window when a display is
# there, otherwise a headless autoplay that writes screenshots to ./screenshots.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
bash scripts/deps.sh
# Only the game and its assets: the test programs are built by test.sh.
bash scripts/build.sh build --target zibbo -DCMAKE_BUILD_TYPE=RelWithDebInfo
if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  exec build/zibbo "$@"
else
  echo "no display: playing headless, screenshots go to $root/screenshots"
  exec build/zibbo --headless --autoplay --screenshots "$root/screenshots" "$@"
fi
