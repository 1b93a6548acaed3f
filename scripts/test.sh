#!/usr/bin/env bash
# Installs what is missing, builds and runs every test. Under CI=true the tests run
# a second time in a build with AddressSanitizer and UndefinedBehaviorSanitizer
# (which also holds the libFuzzer targets), the monkey plays on it, the threaded
# tests run once more under ThreadSanitizer, the data, rules and engine tests are
# cross-built for 64-bit ARM and run under qemu, and the fuzz targets run.
# JOBS=N limits the parallel jobs of the builds and of CTest (which runs one test
# more than that: several tests spend most of their time waiting on a program).
set -euo pipefail
jobs=${JOBS:-$(nproc)}
tests_at_once=$((jobs + 1))
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
ci=false
if [ "${CI:-}" = "true" ] || [ "${ZIBBO_SANITIZE:-}" = "1" ]; then ci=true; fi
# With the sanitizer builds to come, clang too (the parent-project test uses it as well).
if [ "$ci" = "true" ]; then bash scripts/deps.sh fuzz; else bash scripts/deps.sh; fi
plain=(-DCMAKE_BUILD_TYPE=RelWithDebInfo -DZIBBO_REQUIRE_HOST_CHECKS=ON)
# A CI tree is built once and thrown away: line tables (file and line in every
# backtrace) are all its debug information, which saves a quarter of its compile
# time, its tests read GoogleTest precompiled (a third of theirs), lld links in a
# third of the time of the default linker, and each target's files compile 32 to a
# batch (a unity build), which reads the headers they share once instead of 32 times:
# half the compile time again. A developer's tree compiles file by file, so that a
# file which only builds beside its batch-mates shows there.
once=()
if [ "${CI:-}" = "true" ]; then
  plain+=("-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O2 -g1 -DNDEBUG" "-DCMAKE_C_FLAGS_RELWITHDEBINFO=-O2 -g1 -DNDEBUG")
  once=(-DZIBBO_TEST_PCH=ON -DCMAKE_EXE_LINKER_FLAGS=-fuse-ld=lld -DCMAKE_SHARED_LINKER_FLAGS=-fuse-ld=lld
        -DCMAKE_MODULE_LINKER_FLAGS=-fuse-ld=lld -DCMAKE_UNITY_BUILD=ON -DCMAKE_UNITY_BUILD_BATCH_SIZE=32)
fi
plain+=("${once[@]}")
bash scripts/build.sh build "${plain[@]}"
ctest --test-dir build --output-on-failure -j "$tests_at_once"
if [ "$ci" = "true" ]; then
  # clang for the sanitizer builds: it compiles them in about half gcc's time, and
  # its libFuzzer lets one AddressSanitizer build serve the tests, the monkey and the
  # fuzz targets. The code under test is built at -O1 (the sanitizers' own advice; it
  # runs about twice as fast as -O0 under them), the tests themselves at -O0.
  CC=clang CXX=clang++ bash scripts/build.sh build-asan -DCMAKE_BUILD_TYPE=Debug \
    "-DCMAKE_CXX_FLAGS_DEBUG=-O1 -g1" "-DCMAKE_C_FLAGS_DEBUG=-O1 -g1" \
    -DZIBBO_SANITIZE=address -DZIBBO_FUZZ=ON -DZIBBO_BUILD_TESTS=ON -DZIBBO_BUILD_HOSTS=ON \
    -DZIBBO_BUILD_BENCHMARKS=OFF -DZIBBO_PREBUILT_ASSETS="$root/build/assets" "${once[@]}"
  ASAN_OPTIONS=detect_leaks=0 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
    ctest --test-dir build-asan --output-on-failure -j "$tests_at_once" -LE nosan
  # A careless player over every screen for a minute of game time, three seeds side
  # by side, the third on a seasoned player's save (MONKEY_SEEDS="4 5 veteran:6" for
  # others); a failure's log names its seed, and its recording stays in build-asan/monkey/.
  bash scripts/monkey.sh build-asan/zibbo 60 ${MONKEY_SEEDS:-1 2 veteran:3}
  CC=clang CXX=clang++ bash scripts/build.sh build-tsan -DCMAKE_BUILD_TYPE=Debug \
    "-DCMAKE_CXX_FLAGS_DEBUG=-g1" "-DCMAKE_C_FLAGS_DEBUG=-g1" \
    -DZIBBO_SANITIZE=thread -DZIBBO_TSAN_ONLY=ON -DZIBBO_PREBUILT_ASSETS="$root/build/assets" "${once[@]}"
  # The threaded tests decode their pictures for real rather than read them back
  # from the other builds' memo (engine/DecodeMemo.h), so the thread checker sees the
  # decode workers at their own work.
  ZIBBO_DECODE_MEMO_DIR= ctest --test-dir build-tsan --output-on-failure -j "$tests_at_once" -L tsan
  # Phones run 64-bit ARM: the data, rules and engine tests once more, built for it.
  bash scripts/cross-test.sh aarch64 data engine game
  FUZZ_BUILD=build-asan bash scripts/fuzz.sh 20
fi
