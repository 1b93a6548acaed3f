#!/usr/bin/env bash
# Cross-builds the core and its tests for another processor and runs them there
# under qemu's user-mode emulation: cross-test.sh aarch64 [FOLDER...] (aarch64 is
# the only target so far). With test folders named (data engine game ...), only
# their test programs are built and run; with none, every test.
# Installs the cross compiler, qemu and the target's libraries (Debian multiarch),
# takes the generated assets from the native build in build/ (made if missing),
# builds into build-aarch64/ and runs the tests through CTest.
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
labels=()
if [ ${#folders[@]} -gt 0 ]; then
  targets=()
  for f in "${folders[@]}"; do targets+=("tests_$f"); done
  cmake --build build-aarch64 -j "$jobs" --target "${targets[@]}"
  labels=(-L "^($(IFS='|'; echo "${folders[*]}"))\$")
else
  cmake --build build-aarch64 -j "$jobs"
fi
# A death test in the thread-safe style starts its own program again from inside
# the emulated one, which needs the kernel to hand ARM programs to qemu (binfmt),
# and a sandbox or CI machine rarely has that.
ctest --test-dir build-aarch64 --output-on-failure -j "$((jobs + 1))" -E 'DeathTest' "${labels[@]}"
