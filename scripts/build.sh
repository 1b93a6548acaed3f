#!/usr/bin/env bash
# Configures and builds one build tree: build.sh DIR [--target NAME]... [-DNAME=VALUE...]
# JOBS=N limits the parallel jobs (default: every core). A tree configured before
# with other -D values than the ones given is configured again, so that an option
# asked for here is never silently left at an older value.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
dir=$1; shift
targets=()
defines=()
while [ $# -gt 0 ]; do
  case $1 in
    --target) targets+=(--target "$2"); shift 2 ;;
    *) defines+=("$1"); shift ;;
  esac
done

jobs=${JOBS:-$(nproc)}
if ! [[ $jobs =~ ^[1-9][0-9]*$ ]]; then
  echo "build.sh: JOBS wants a positive whole number, not '$jobs'" >&2
  exit 2
fi
# Builds of the same sources in other folders (the parent-project test, another clone
# of the repository) share objects: paths under the root are hashed as relative ones.
export CCACHE_NOHASHDIR=true
export CCACHE_BASEDIR=${CCACHE_BASEDIR:-$root}

# The cached value of NAME in DIR's CMakeCache.txt, empty when it is not there.
cached() {
  sed -n "s/^$1:[A-Za-z_]*=//p" "$dir/CMakeCache.txt" 2>/dev/null | head -n 1
}
# CMake's spellings of true and false, so that ON and TRUE count as the same value.
canonical() {
  case ${1^^} in
    ON|TRUE|YES|Y|1) echo ON ;;
    OFF|FALSE|NO|N|0|"") echo OFF ;;
    *) echo "$1" ;;
  esac
}

# CMake keeps the compiler a tree was first configured with: a tree configured with
# another compiler than CXX names (the sanitizer builds use clang) starts afresh.
if [ -n "${CXX:-}" ] && [ -f "$dir/CMakeCache.txt" ]; then
  want=$(readlink -f "$(command -v "$CXX" || echo "$CXX")")
  have=$(cached CMAKE_CXX_COMPILER)
  if [ "$want" != "$(readlink -f "${have:-none}")" ]; then
    echo "build.sh: configuring $dir afresh for $CXX (it was configured with ${have:-no compiler})"
    rm -rf "$dir/CMakeCache.txt" "$dir/CMakeFiles" "$dir/build.ninja"
  fi
fi

if [ ! -f "$dir/build.ninja" ]; then
  launcher=()
  command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
  cmake -S "$root" -B "$dir" -G Ninja "${launcher[@]}" "${defines[@]}"
else
  differs=()
  for define in "${defines[@]}"; do
    [[ $define =~ ^-D([A-Za-z_0-9]+)(:[A-Za-z]+)?=(.*)$ ]] || continue
    name=${BASH_REMATCH[1]}
    want=${BASH_REMATCH[3]}
    have=$(cached "$name")
    [ "$(canonical "$have")" = "$(canonical "$want")" ] || differs+=("$name=${have:-(unset)} -> $want")
  done
  if [ ${#differs[@]} -gt 0 ]; then
    echo "build.sh: configuring $dir again (${differs[*]})"
    cmake -S "$root" -B "$dir" "${defines[@]}"
  fi
fi
cmake --build "$dir" -j "$jobs" "${targets[@]}"
