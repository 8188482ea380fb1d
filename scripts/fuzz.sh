#!/usr/bin/env bash
# Builds the libFuzzer targets (preset "fuzz", clang) and runs each one for a while from its
# seed corpus in fuzz/corpus/<target>, all at once. Fails when any target finds a crash, a
# leak or an undocumented exception; the input that did it is kept in build/fuzz/findings.
#   scripts/fuzz.sh            every target for 30 seconds
#   scripts/fuzz.sh 900        every target for 15 minutes
#   scripts/fuzz.sh 60 json_fuzz reply_fuzz
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-30}"
shift || true
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j "$(nproc)" >/dev/null
targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  for dir in fuzz/corpus/*/; do targets+=("$(basename "$dir")"); done
fi
work="build/fuzz/runs"
findings="build/fuzz/findings"
rm -rf "$work"
mkdir -p "$work" "$findings"
pids=()
for target in "${targets[@]}"; do
  # The corpus grows in a copy, so the committed seeds stay as they are.
  mkdir -p "$work/$target/corpus"
  cp -r "fuzz/corpus/$target/." "$work/$target/corpus/"
  ( cd "$work/$target" &&
    "../../fuzz/$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
      -artifact_prefix="../../findings/$target-" corpus >log.txt 2>&1 ) &
  pids+=($!)
done
failed=0
passed=0
for i in "${!targets[@]}"; do
  target="${targets[$i]}"
  if wait "${pids[$i]}"; then
    runs=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$work/$target/log.txt" | grep -o '[0-9]*$' || echo "?")
    start=$(grep 'INITED' "$work/$target/log.txt" | grep -o 'cov: [0-9]*' | head -1 | grep -o '[0-9]*' || echo "?")
    end=$(grep -o 'cov: [0-9]*' "$work/$target/log.txt" | tail -1 | grep -o '[0-9]*' || echo "?")
    echo "fuzz $target: ok, $runs runs, coverage $start at start, $end at the end"
    passed=$((passed + 1))
  else
    echo "fuzz $target: FAILED (see $work/$target/log.txt)"
    tail -n 30 "$work/$target/log.txt"
    failed=$((failed + 1))
  fi
done
echo "fuzz: $passed passed, $failed failed"
[ "$failed" -eq 0 ]
