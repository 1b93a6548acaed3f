#!/usr/bin/env bash
# Installs what is missing, builds and runs every test. Under CI=true the tests run
# a second time in a build with AddressSanitizer and UndefinedBehaviorSanitizer,
# the threaded host-flag test once more under ThreadSanitizer, and the data, rules and
# engine tests cross-built for 64-bit ARM and run under qemu. JOBS=N limits the
# parallel jobs of the builds and of CTest.
set -euo pipefail
jobs=${JOBS:-$(nproc)}
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
bash scripts/deps.sh
bash scripts/build.sh build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZIBBO_REQUIRE_HOST_CHECKS=ON
ctest --test-dir build --output-on-failure -j "$jobs"
if [ "${CI:-}" = "true" ] || [ "${ZIBBO_SANITIZE:-}" = "1" ]; then
  bash scripts/build.sh build-asan -DCMAKE_BUILD_TYPE=Debug -DZIBBO_SANITIZE=address \
    -DZIBBO_PREBUILT_ASSETS="$root/build/assets"
  ASAN_OPTIONS=detect_leaks=0 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
    ctest --test-dir build-asan --output-on-failure -j "$jobs" -LE nosan
  # A careless player over every screen for a minute of game time, three seeds side
  # by side, the third on a seasoned player's save (MONKEY_SEEDS="4 5 veteran:6" for
  # others); a failure's log names its seed, and its recording stays in build-asan/monkey/.
  bash scripts/monkey.sh build-asan/zibbo 60 ${MONKEY_SEEDS:-1 2 veteran:3}
  bash scripts/build.sh build-tsan -DCMAKE_BUILD_TYPE=Debug -DZIBBO_SANITIZE=thread -DZIBBO_TSAN_ONLY=ON \
    -DZIBBO_PREBUILT_ASSETS="$root/build/assets"
  ctest --test-dir build-tsan --output-on-failure -j "$jobs" -L tsan
  # Phones run 64-bit ARM: the data, rules and engine tests once more, built for it.
  bash scripts/cross-test.sh aarch64 data engine game
  bash scripts/fuzz.sh 20
fi
