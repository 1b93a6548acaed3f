#!/usr/bin/env bash
# Builds the libFuzzer targets of tests/fuzz with clang (AddressSanitizer and
# UndefinedBehaviorSanitizer) into build-fuzz/ and runs each for SECONDS (default
# 20) on its kept corpus; fails when any of them finds a crash, a leak or a hang.
#   fuzz.sh [SECONDS] [TARGET...]     targets: sheet font image settings save
# New inputs go to build-fuzz/corpus/<target>/, never into the kept corpus
# (tests/fuzz/corpus/<target>/); what a failure found is in build-fuzz/artifacts/.
# FUZZ_BUILD=DIR runs the targets of a tree configured with -DZIBBO_FUZZ=ON already
# (CI's sanitizer build, scripts/test.sh) instead of building build-fuzz/.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
seconds=${1:-20}
[ $# -gt 0 ] && shift
targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  for src in tests/fuzz/fuzz_*.cpp; do
    name=${src##*/fuzz_}
    targets+=("${name%.cpp}")
  done
fi

bash scripts/deps.sh fuzz
out=${FUZZ_BUILD:-build-fuzz}
if [ -n "${FUZZ_BUILD:-}" ]; then
  if ! grep -q '^ZIBBO_FUZZ:BOOL=ON' "$out/CMakeCache.txt" 2>/dev/null; then
    echo "fuzz.sh: FUZZ_BUILD=$out is no tree configured with -DZIBBO_FUZZ=ON" >&2
    exit 2
  fi
  fuzz_targets=()
  for name in "${targets[@]}"; do fuzz_targets+=(--target "fuzz_$name"); done
  cmake --build "$out" -j "${JOBS:-$(nproc)}" "${fuzz_targets[@]}"
else
  CC=clang CXX=clang++ bash scripts/build.sh build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZIBBO_FUZZ=ON
fi

export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
# The targets write every input to files (saves sync them): memory is faster than a disk.
if [ -z "${FUZZ_TMPDIR:-}" ] && [ -d /dev/shm ] && [ -w /dev/shm ]; then FUZZ_TMPDIR=/dev/shm; fi
export TMPDIR=${FUZZ_TMPDIR:-${TMPDIR:-/tmp}}
# Each target runs on one core; as many run at once as JOBS allows (default: every core).
jobs=${JOBS:-$(nproc)}
run_target() {
  local name=$1 work=$out/corpus/$1 artifacts=$out/artifacts/$1
  mkdir -p "$work" "$artifacts"
  # -timeout: one input taking longer is a hang; the log is kept for the figures.
  "$out"/tests/fuzz/fuzz_"$name" "$work" "tests/fuzz/corpus/$name" \
      -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
      -artifact_prefix="$artifacts/" > "$out/fuzz_$name.log" 2>&1
}
declare -A running=()
failed=()
finish_one() {
  local pid
  wait -n -p pid "${!running[@]}" && status=0 || status=$?
  local name=${running[$pid]}
  unset "running[$pid]"
  echo "== fuzz $name for ${seconds}s"
  if [ "$status" -ne 0 ]; then
    failed+=("$name")
    grep -E "ERROR|SUMMARY|broken|Test unit written" "$out/fuzz_$name.log" | head -20 || true
  fi
  grep -E "^#[0-9]+.*(DONE|pulse)|stat::number_of_executed_units|stat::peak_rss_mb" "$out/fuzz_$name.log" | tail -3 || true
}
for name in "${targets[@]}"; do
  [ ${#running[@]} -ge "$jobs" ] && finish_one
  run_target "$name" &
  running[$!]=$name
done
while [ ${#running[@]} -gt 0 ]; do finish_one; done
if [ ${#failed[@]} -gt 0 ]; then
  echo "fuzz: failures in ${failed[*]} (inputs in $out/artifacts/, logs in $out/fuzz_*.log)" >&2
  exit 1
fi
echo "fuzz: ${#targets[@]} targets ran ${seconds}s each without a finding"
