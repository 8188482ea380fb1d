#!/usr/bin/env bash
# Builds the client and the stand-in server and plays the client against the stand-in.
#
#   scripts/run.sh [client arguments]        stand-in on loopback (sandbox mode) + the client;
#                                            a stand-in already listening on the port is used
#                                            as it is, so its players survive client runs
#   scripts/run.sh standin [stand-in args]   only the stand-in, in the foreground (Ctrl-C ends it)
#
# With no arguments: where there is a display the game opens in its window; without one it
# plays the main-road script headless on a fresh data folder and writes screenshots (a PNG
# at each scene change and popup and at the end) into build/release/screenshots.
#
# Environment: SHELTER_STANDIN_PORT (default 12000); SHELTER_DATA_DIR (the client's stored
# settings and archive cache; default ~/.local/share/shelter). The stand-in serves the table
# archive built by the `table_archive` target under the download path the client asks for.
set -euo pipefail
cd "$(dirname "$0")/.."
cmake --preset release >/dev/null
cmake --build --preset release -j "$(nproc)" --target shelter shelter-standin table_archive >/dev/null
bin=build/release
port="${SHELTER_STANDIN_PORT:-12000}"
base="http://127.0.0.1:$port"

# The download route serves <files>/Android/server2/AssetBundles/csv_<version>.dravenholt.
files="$bin/standin-files"
mkdir -p "$files/Android/server2/AssetBundles"
cp "$bin"/content/csv_*.dravenholt "$files/Android/server2/AssetBundles/"

if [[ "${1:-}" == "standin" ]]; then
  shift
  exec "$bin/shelter-standin" --port "$port" --sandbox --files "$files" "$@"
fi

listening() { (exec 3<>"/dev/tcp/127.0.0.1/$port") 2>/dev/null; }

if ! listening; then
  log="$bin/standin.log"
  "$bin/shelter-standin" --port "$port" --sandbox --files "$files" >"$log" 2>&1 &
  standin=$!
  trap 'kill "$standin" 2>/dev/null || true' EXIT
  for _ in $(seq 100); do
    grep -q "listening on" "$log" 2>/dev/null && break
    kill -0 "$standin" 2>/dev/null || { cat "$log" >&2; exit 1; }
    sleep 0.05
  done
fi

args=("$@")
if [[ ${#args[@]} -eq 0 && -z "${DISPLAY:-}" && -z "${WAYLAND_DISPLAY:-}" ]]; then
  script=content/scripts/expedition.txt
  [[ -f "$script" ]] || script=content/scripts/login.txt
  shots="$bin/screenshots"
  rm -rf "$shots"
  if [[ -z "${SHELTER_DATA_DIR:-}" ]]; then
    SHELTER_DATA_DIR="$(mktemp -d)"
    export SHELTER_DATA_DIR
  fi
  echo "run.sh: no display: playing $script headless, screenshots in $shots" >&2
  args=(--script "$script" --screenshots "$shots")
fi

SHELTER_SERVER="$base" SHELTER_DOWNLOAD="$base/tovrask/" SHELTER_GEO_SERVICE="$base/geo" \
  "$bin/shelter" --config content/config/dev.ini "${args[@]}"
