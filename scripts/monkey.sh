#!/usr/bin/env bash
# Runs the monkey (zibbo --headless --monkey) once per seed, side by side, under
# the sanitizers when the program was built with them; fails when any seed fails,
# showing its log. Usage: monkey.sh PROGRAM SECONDS SEED...
# A seed written veteran:S starts from a seasoned player's save (--veteran).
# Logs and the recordings of failed seeds go to the program's folder, monkey/.
set -euo pipefail
program=$1
seconds=$2
shift 2
out="$(cd "$(dirname "$program")" && pwd)/monkey"
mkdir -p "$out"
pids=()
seeds=("$@")
for seed in "${seeds[@]}"; do
  extra=()
  if [[ $seed == veteran:* ]]; then extra=(--veteran); fi
  TMPDIR="$out" ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1} UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1} \
    "$program" --headless --monkey --seconds "$seconds" --seed "${seed#veteran:}" "${extra[@]}" > "$out/seed-$seed.log" 2>&1 &
  pids+=($!)
done
failed=0
for i in "${!seeds[@]}"; do
  if wait "${pids[$i]}"; then
    grep -h "played" "$out/seed-${seeds[$i]}.log" || true
  else
    failed=1
    echo "monkey seed ${seeds[$i]} failed:"
    cat "$out/seed-${seeds[$i]}.log"
  fi
done
exit $failed
