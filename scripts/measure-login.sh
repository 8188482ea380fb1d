#!/usr/bin/env bash
# Times the headless login script, the client alone: one stand-in started once and kept
# running, then `content/scripts/login.txt` played REPS times (default 21), each on a fresh
# data folder with a nickname of its own. Prints each run's wall time, then the median,
# the fastest and slowest run and the load average.
#
#   scripts/measure-login.sh [REPS]
set -euo pipefail
cd "$(dirname "$0")/.."
reps="${1:-21}"
bin=build/release
# Builds the client, the stand-in and the table archive, and lays out the stand-in's files.
scripts/run.sh --help >/dev/null

work="$(mktemp -d)"
standin=""
trap '[[ -n "$standin" ]] && kill "$standin" 2>/dev/null; rm -rf "$work"' EXIT
"$bin/shelter-standin" --sandbox --files "$bin/standin-files" --port 0 --memory >"$work/standin.log" 2>&1 &
standin=$!
base=""
for _ in $(seq 200); do
  base="$(sed -n 's/^shelter-standin listening on \([^ ]*\).*/\1/p' "$work/standin.log")"
  [[ -n "$base" ]] && break
  sleep 0.05
done
[[ -n "$base" ]] || { echo "measure-login.sh: the stand-in did not start" >&2; exit 1; }

times=()
for ((i = 1; i <= reps; ++i)); do
  run="$work/run$i"
  mkdir "$run"
  sed "s/\"Rin\"/\"Rin$i$$\"/" content/scripts/login.txt >"$run/login.txt"
  start=$(date +%s%N)
  status=0
  SHELTER_DATA_DIR="$run/data" SHELTER_SERVER="$base" SHELTER_DOWNLOAD="$base/tovrask/" \
    SHELTER_GEO_SERVICE="$base/geo" "$bin/shelter" --config content/config/dev.ini --headless \
    --script "$run/login.txt" >"$run/out" 2>&1 || status=$?
  end=$(date +%s%N)
  [[ $status -eq 0 ]] || { echo "run $i failed ($status):" >&2; tail -5 "$run/out" >&2; exit 1; }
  times+=("$(( (end - start) / 1000 ))")
  echo "run $i: $(awk -v t="${times[-1]}" 'BEGIN { printf "%.1f", t / 1000 }') ms"
done
printf '%s\n' "${times[@]}" | sort -n | awk -v load="$(cut -d' ' -f1-3 /proc/loadavg)" '
  { v[NR] = $1 }
  END {
    m = (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2
    printf "median %.1f ms, fastest %.1f ms, slowest %.1f ms over %d runs; load average %s\n", m / 1000, v[1] / 1000, v[NR] / 1000, NR, load
  }'
