#!/usr/bin/env bash
# Cross-builds the core and its tests for another processor and runs them there
# under qemu's user-mode emulation: cross-test.sh aarch64 [FOLDER...] (aarch64 is
# the only target so far). With test folders named (data engine game ...), only
# their test programs are built, and run one process per test suite; with none,
# everything is built and every test runs through CTest.
# Installs the cross compiler, qemu and the target's libraries (Debian multiarch),
# takes the generated assets from the native build in build/ (made if missing),
# and builds into build-aarch64/.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
target=${1:-}
if [ "$target" != "aarch64" ]; then
  echo "usage: scripts/cross-test.sh aarch64 [FOLDER...]" >&2
  exit 2
fi
shift
folders=("$@")
jobs=${JOBS:-$(nproc)}

bash scripts/deps.sh
sudo_cmd=""
[ "$(id -u)" -ne 0 ] && sudo_cmd="sudo"
# SDL2_mixer's development files reach jack through fluidsynth; naming jackd2's
# lets apt settle both architectures on the same jack.
packages=(g++-aarch64-linux-gnu qemu-user
  libsdl2-dev:arm64 libsdl2-image-dev:arm64 libsdl2-ttf-dev:arm64 libsdl2-mixer-dev:arm64 libjack-jackd2-dev:arm64
  libsqlite3-dev:arm64 libpugixml-dev:arm64 libpng-dev:arm64 libgtest-dev:arm64 libgmock-dev:arm64)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "installing: ${missing[*]}"
  dpkg --print-foreign-architectures | grep -qx arm64 || $sudo_cmd dpkg --add-architecture arm64
  $sudo_cmd apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo_cmd apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

# The asset generator runs on this machine; its tree is the same for every target.
if [ ! -f build/build.ninja ]; then
  bash scripts/build.sh build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZIBBO_REQUIRE_HOST_CHECKS=ON
fi
cmake --build build -j "$jobs" --target assets

launcher=()
command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
# CI builds the tree once: its tests read GoogleTest precompiled (tests/CMakeLists.txt),
# and each target's files compile in batches (scripts/test.sh says why).
once=()
if [ "${CI:-}" = "true" ]; then once=(-DZIBBO_TEST_PCH=ON -DCMAKE_UNITY_BUILD=ON -DCMAKE_UNITY_BUILD_BATCH_SIZE=32); fi
# Optimised as a phone's build is; line tables are all the debug information the
# emulated runs need (file and line in a backtrace), and a quarter cheaper to compile.
if [ ! -f build-aarch64/build.ninja ]; then
  cmake -S "$root" -B build-aarch64 -G Ninja "${launcher[@]}" \
    -DCMAKE_TOOLCHAIN_FILE="$root/cmake/aarch64-linux-gnu.cmake" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O2 -g1 -DNDEBUG" "-DCMAKE_C_FLAGS_RELWITHDEBINFO=-O2 -g1 -DNDEBUG" \
    -DZIBBO_PREBUILT_ASSETS="$root/build/assets" -DZIBBO_BUILD_HOSTS=OFF -DZIBBO_BUILD_BENCHMARKS=OFF "${once[@]}"
fi
# A death test in the thread-safe style starts its own program again from inside
# the emulated one, which needs the kernel to hand ARM programs to qemu (binfmt),
# and a sandbox or CI machine rarely has that.
# The test programs' memo of decoded pictures (engine/DecodeMemo.h) stays off: the
# pictures are decoded here by the ARM build of our code, not read back from what
# the native build decoded.
export ZIBBO_DECODE_MEMO_DIR=
if [ ${#folders[@]} -eq 0 ]; then
  cmake --build build-aarch64 -j "$jobs"
  ctest --test-dir build-aarch64 --output-on-failure -j "$((jobs + 1))" -E 'DeathTest'
  exit 0
fi
targets=()
for f in "${folders[@]}"; do targets+=("tests_$f"); done
cmake --build build-aarch64 -j "$jobs" --target "${targets[@]}"

# The named folders' programs run one process per test suite rather than one per
# case as CTest would: an emulated start costs about 0.2 s (the program loads some
# 80 libraries through SDL's), which made per-case processes well over half the
# run. Each suite gets a writable directory of its own, emptied first, as under
# CTest; a failing suite's whole output is printed.
out=build-aarch64/suites
rm -rf "$out"
mkdir -p "$out"
for f in "${folders[@]}"; do
  qemu-aarch64 "build-aarch64/tests/tests_$f" --gtest_list_tests | sed -n 's/^\([^ ][^ ]*\)\..*$/\1/p' |
    grep -v 'DeathTest$' | while read -r suite; do echo "$f $suite"; done
done > "$out/list"
run_suite() {
  local folder=$1 suite=$2 log="$out/$1-${2//\//_}.log"
  if ZIBBO_WRITABLE_DIR="$root/build-aarch64/test-writable/tests_$folder" \
     timeout 900 qemu-aarch64 "build-aarch64/tests/tests_$folder" --gtest_filter="$suite.*:-*DeathTest*" > "$log" 2>&1; then
    echo "passed $folder/$suite: $(sed -n 's/^\[==========\] \([0-9]*\) tests\{0,1\} from.*ran.*/\1/p' "$log") cases"
  else
    echo "FAILED $folder/$suite (exit $?):"
    cat "$log"
  fi
}
export -f run_suite
export out root
xargs -P "$((jobs + 1))" -L 1 bash -c 'run_suite "$0" "$1"' < "$out/list" | tee "$out/summary"
suites=$(wc -l < "$out/list")
if grep -q '^FAILED ' "$out/summary" || [ "$(grep -c '^passed ' "$out/summary")" -ne "$suites" ]; then
  echo "aarch64: $(grep -c '^FAILED ' "$out/summary") of $suites suites failed" >&2
  exit 1
fi
cases=$(awk '/^passed /{n += $(NF-1)} END {print n + 0}' "$out/summary")
echo "aarch64: $cases cases in $suites suites passed (${folders[*]})"
