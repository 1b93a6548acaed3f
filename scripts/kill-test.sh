#!/usr/bin/env bash
# Kills the headless game (SIGKILL) KILLS times (default 300) at random moments,
# a third of them while a save is being written, and checks the save after each
# kill and that the game starts from it to the menu (tests/kill). The normal test
# run makes a few dozen of these kills; this is the long form. Prints the figures.
#   kill-test.sh [KILLS] [SEED]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
kills=${1:-300}
seed=${2:-20261225}
if ! [[ $kills =~ ^[1-9][0-9]*$ && $seed =~ ^[0-9]+$ ]]; then
  echo "usage: kill-test.sh [KILLS] [SEED]" >&2
  exit 2
fi
bash scripts/build.sh build --target zibbo --target tests_kill -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZIBBO_REQUIRE_HOST_CHECKS=ON
# A copy of the game, so that a build during the run never changes the program it starts.
work=$(mktemp -d "${TMPDIR:-/tmp}/zibbo-kill-XXXXXX")
trap 'rm -rf "$work"' EXIT
cp build/zibbo "$work/zibbo"
ZIBBO_KILLS=$kills ZIBBO_KILL_SEED=$seed ZIBBO_KILL_PROGRAM="$work/zibbo" ZIBBO_WRITABLE_DIR="$work/writable" \
  build/tests/tests_kill
