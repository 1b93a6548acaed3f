#!/usr/bin/env bash
# scripts/build.sh against a two-target probe project: JOBS is the parallelism
# asked of the build, --target builds that target alone, and a tree configured
# with another value of a -D option is configured again instead of keeping it, and
# one made with another C++ compiler than CXX names is configured afresh.
# Usage: build_script_test.sh BUILD_SH
set -euo pipefail
build_sh=$1
work=$(mktemp -d "${TMPDIR:-/tmp}/zibbo-build-sh.XXXXXX")
trap 'rm -rf "$work"' EXIT

mkdir -p "$work/project/scripts" "$work/bin"
cp "$build_sh" "$work/project/scripts/build.sh"
cat > "$work/project/CMakeLists.txt" <<'CMAKE'
cmake_minimum_required(VERSION 3.20)
project(probe NONE)
option(PROBE_CHECKS "a check the tests ask for" OFF)
add_custom_target(game ALL COMMAND ${CMAKE_COMMAND} -E touch ${CMAKE_BINARY_DIR}/game.built)
add_custom_target(tests ALL COMMAND ${CMAKE_COMMAND} -E touch ${CMAKE_BINARY_DIR}/tests.built)
CMAKE
# cmake as build.sh finds it on the PATH, noting each call.
real_cmake=$(command -v cmake)
cat > "$work/bin/cmake" <<SH
#!/usr/bin/env bash
echo "\$*" >> "$work/cmake-calls"
exec "$real_cmake" "\$@"
SH
chmod +x "$work/bin/cmake"
export PATH="$work/bin:$PATH"

failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
tree=$work/tree
run() { : > "$work/cmake-calls"; bash "$work/project/scripts/build.sh" "$tree" "$@" > "$work/out" 2>&1; }
configured() { grep -v -- '--build' "$work/cmake-calls" | grep -q -- "-B $tree"; }

# The game alone, with the jobs asked for, on a first configure.
JOBS=3 run --target game -DPROBE_CHECKS=OFF || fail "first build failed: $(cat "$work/out")"
[ -f "$tree/game.built" ] || fail "--target game did not build the game"
[ ! -f "$tree/tests.built" ] || fail "--target game also built the tests"
grep -q -- "--build $tree -j 3" "$work/cmake-calls" || fail "JOBS=3 not passed on: $(cat "$work/cmake-calls")"

# The same options again: no configure, every target, every core by default.
run -DPROBE_CHECKS=OFF || fail "second build failed: $(cat "$work/out")"
configured && fail "configured again although nothing differed"
[ -f "$tree/tests.built" ] || fail "a build with no --target left the tests out"
grep -q -- "--build $tree -j $(nproc)" "$work/cmake-calls" || fail "no JOBS should mean every core: $(cat "$work/cmake-calls")"

# Another value of an option: configured again, and said so.
run -DPROBE_CHECKS=ON || fail "build with the option on failed: $(cat "$work/out")"
configured || fail "PROBE_CHECKS=ON did not configure the tree again"
grep -q "^PROBE_CHECKS:BOOL=ON" "$tree/CMakeCache.txt" || fail "the tree kept PROBE_CHECKS off"
grep -q "PROBE_CHECKS" "$work/out" || fail "the reconfigure was silent: $(cat "$work/out")"
# TRUE is ON: no needless configure for another spelling.
run -DPROBE_CHECKS=TRUE || fail "build with TRUE failed"
configured && fail "TRUE after ON configured again"

# A JOBS that is not a count is refused before anything runs.
for bad in 0 abc -2 "3 4"; do
  if JOBS=$bad run; then fail "JOBS='$bad' was accepted"; fi
  grep -q "JOBS" "$work/out" || fail "JOBS='$bad' refused without naming JOBS"
done

# A tree made with one C++ compiler and asked for with another (CXX) is configured
# afresh with the one asked for, since CMake would keep the first.
if command -v g++ >/dev/null && command -v clang++ >/dev/null; then
  mkdir -p "$work/compiled"
  cat > "$work/compiled/CMakeLists.txt" <<'CMAKE'
cmake_minimum_required(VERSION 3.20)
project(probe_cxx CXX)
add_custom_target(game ALL COMMAND ${CMAKE_COMMAND} -E echo "${CMAKE_CXX_COMPILER_ID}")
CMAKE
  cp -r "$work/project/scripts" "$work/compiled/"
  tree=$work/compiled-tree
  crun() { : > "$work/cmake-calls"; bash "$work/compiled/scripts/build.sh" "$tree" "$@" > "$work/out" 2>&1; }
  CXX=g++ crun || fail "the build with g++ failed: $(cat "$work/out")"
  grep -q "^CMAKE_CXX_COMPILER_ID:.*=GNU" "$tree/CMakeCache.txt" 2>/dev/null ||
    grep -q "GNU" "$work/out" || fail "CXX=g++ did not make a gcc tree: $(cat "$work/out")"
  CXX=g++ crun || fail "the second build with g++ failed"
  configured && fail "the same compiler again configured the tree afresh"
  CXX=clang++ crun || fail "the build with clang++ failed: $(cat "$work/out")"
  grep -q "Clang" "$work/out" || fail "CXX=clang++ kept the tree's first compiler: $(cat "$work/out")"
  grep -q "afresh" "$work/out" || fail "the fresh configure was silent: $(cat "$work/out")"
fi

[ "$failures" -eq 0 ] && echo "build.sh: all checks passed"
exit "$failures"
