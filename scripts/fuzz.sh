#!/usr/bin/env bash
# Builds the libFuzzer targets with clang (the "fuzz" preset) and runs each for the
# given number of seconds, all at once: bash scripts/fuzz.sh [seconds] [format...]
# (30 seconds and every format by default). Each target starts from the game's own
# media and keeps what it learns in build/fuzz/corpus/<format>; an input that breaks a
# target is written to build/fuzz/crashes/<format>/ and the script fails. Copy such an
# input into fuzz/regressions/<format>/ with the fix, and the tests run it from then on.
set -euo pipefail
cd "$(dirname "$0")/.."

seconds="${1:-30}"
shift || true
formats=("$@")
if [ ${#formats[@]} -eq 0 ]; then
  formats=(property_file scrambled_property_file media_archive question_file player_list
           settings_file)
fi

cmake --preset fuzz >/dev/null
cmake --build --preset fuzz --parallel "${ORBQUIZ_JOBS:-$(nproc)}"

# Absolute: the targets work in a scratch folder of their own.
root="$PWD/build/fuzz"
pids=()
for format in "${formats[@]}"; do
  corpus="$root/corpus/$format"
  crashes="$root/crashes/$format"
  mkdir -p "$corpus" "$crashes"
  inputs=("$root/fuzz/seeds/$format")
  if [ -d "fuzz/regressions/$format" ]; then
    inputs+=("$PWD/fuzz/regressions/$format")
  fi
  # Inputs up to 16 KiB reach every parser path and keep the runs quick.
  "$root/fuzz/fuzz_$format" -max_total_time="$seconds" -timeout=20 -rss_limit_mb=2048 \
    -max_len=16384 -print_final_stats=1 -artifact_prefix="$crashes/" "$corpus" "${inputs[@]}" \
    >"$root/$format.log" 2>&1 &
  pids+=($!)
done

failed=0
for i in "${!formats[@]}"; do
  if wait "${pids[$i]}"; then
    echo "fuzz ${formats[$i]}: $(grep -m1 -o 'stat::number_of_executed_units: *[0-9]*' "$root/${formats[$i]}.log" || true)"
  else
    echo "fuzz ${formats[$i]} FAILED; see $root/${formats[$i]}.log and $root/crashes/${formats[$i]}/"
    tail -n 40 "$root/${formats[$i]}.log"
    failed=1
  fi
done
exit "$failed"
