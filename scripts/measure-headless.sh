#!/usr/bin/env bash
# Measures what a newcomer without a display pays for the screenshots: the main-road script
# as `scripts/run.sh` plays it with no display (headless, a screenshot at each scene, popup
# and panel) against `scripts/run.sh --headless --script content/scripts/expedition.txt`
# with a display (a virtual one, Xvfb, started once: headless, nothing drawn). Both run in turn, REPS times
# each (default 5), and the script prints each time, the medians and their ratio, which
# should stay at or under 2. It also checks that the run without a display wrote files only
# into its screenshot folder.
#
#   scripts/measure-headless.sh [REPS]
set -euo pipefail
cd "$(dirname "$0")/.."
reps="${1:-5}"
command -v Xvfb >/dev/null || { echo "measure-headless.sh: Xvfb is missing (scripts/install-deps.sh)" >&2; exit 1; }

# One virtual display for all the runs with a display, so that none pays for starting it.
displayfile="$(mktemp)"
Xvfb -displayfd 3 -screen 0 1280x1024x24 3>"$displayfile" >/dev/null 2>&1 &
xvfb=$!
trap 'kill "$xvfb" 2>/dev/null; rm -f "$displayfile"' EXIT
for _ in $(seq 100); do [[ -s "$displayfile" ]] && break; sleep 0.05; done
display=":$(cat "$displayfile")"
[[ "$display" != ":" ]] || { echo "measure-headless.sh: Xvfb did not start" >&2; exit 1; }

# Build once, so that no run pays for it.
env -u DISPLAY -u WAYLAND_DISPLAY scripts/run.sh --help >/dev/null
scripts/run.sh --script content/scripts/login.txt --headless >/dev/null 2>&1 || true

seconds() {
  local start end
  start=$(date +%s.%N)
  "$@" >/dev/null 2>&1
  end=$(date +%s.%N)
  awk -v a="$start" -v b="$end" 'BEGIN { printf "%.2f\n", b - a }'
}
median() { sort -g | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

marker="$(mktemp)"
no_display=()
with_display=()
for ((i = 1; i <= reps; ++i)); do
  touch "$marker"
  no_display+=("$(seconds env -u DISPLAY -u WAYLAND_DISPLAY SHELTER_DATA_DIR= scripts/run.sh)")
  # Files the run wrote in the project, outside build/release/screenshots (the build and the
  # stand-in's table files are made before the timed runs).
  stray=$(find . -path ./build/release/screenshots -prune -o -path ./.git -prune -o -newer "$marker" -type f \
    ! -name .ninja_log ! -name .ninja_deps -print | head -5)
  [[ -z "$stray" ]] || echo "written outside the screenshot folder: $stray"
  with_display+=("$(seconds env DISPLAY="$display" scripts/run.sh --headless --script content/scripts/expedition.txt)")
  echo "run $i: no display ${no_display[-1]} s (screenshots), with a display, --headless ${with_display[-1]} s"
done
rm -f "$marker"
a=$(printf '%s\n' "${no_display[@]}" | median)
b=$(printf '%s\n' "${with_display[@]}" | median)
echo "median: no display $a s, with a display --headless $b s, ratio $(awk -v a="$a" -v b="$b" 'BEGIN { printf "%.2f", a / b }')"
