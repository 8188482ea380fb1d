#!/usr/bin/env bash
# Builds the client and the stand-in server and plays the client against the stand-in.
#
#   scripts/run.sh [--new] [client arguments]   play: your shelter, kept in the data folder
#   scripts/run.sh --script FILE [arguments]    a script of play, on a fresh data folder
#                                               against a new stand-in of its own
#   scripts/run.sh standin [stand-in args]      only the stand-in, in the foreground
#   scripts/run.sh --help                       this text and the client's options
#
# Play keeps the shelter: the client's stored settings and the stand-in's players live in
# the data folder (SHELTER_DATA_DIR, default ~/.local/share/shelter; the stand-in's in its
# "standin" folder), so closing the window and running again comes back to the same
# shelter. --new moves that folder aside (to <folder>.<time>) and starts a fresh shelter.
# A stand-in already listening on the port is used as it is.
#
# A script plays alone: a scratch data folder and a new stand-in on a free port, started with
# the options its first line names ("# stand-in: --new-tutorial"). With SHELTER_DATA_DIR set
# it plays on that device, against a stand-in keeping its players beside it, or else the one
# listening on the port (when the script names no options), so scripts can follow each other.
#
# With no arguments and no display it plays the main-road script headless and writes
# screenshots (a PNG at each scene, popup and panel, and at the end) into
# build/release/screenshots/<time>/.
#
# Environment: SHELTER_STANDIN_PORT (default 12000), SHELTER_DATA_DIR. The stand-in serves
# the table archive built by the `table_archive` target under the download path the client
# asks for.
set -euo pipefail
cd "$(dirname "$0")/.."
bin=build/release

usage() { sed -n '2,/^set -euo/p' "$0" | sed '$d' | sed 's/^# \{0,1\}//'; }

if [[ "${1:-}" == "--help" || "${1:-}" == "-h" ]]; then
  usage
  if [[ -x "$bin/shelter" ]]; then
    echo "Client options:"
    "$bin/shelter" --help
  fi
  exit 0
fi

fresh=0
if [[ "${1:-}" == "--new" ]]; then
  fresh=1
  shift
fi

# The build shows a line per step (the first one takes some minutes).
if [[ ! -f "$bin/build.ninja" ]]; then
  echo "run.sh: first build of the client and the stand-in: this takes a few minutes" >&2
  cmake --preset release >/dev/null
fi
cmake --build --preset release -j "$(nproc)" --target shelter shelter-standin table_archive 2>&1 |
  grep --line-buffered -v '^ninja: no work to do' >&2 || true
[[ -x "$bin/shelter" && -x "$bin/shelter-standin" ]] || { echo "run.sh: the build failed" >&2; exit 1; }

# The download route serves <files>/Android/server2/AssetBundles/csv_<version>.dravenholt.
files="$bin/standin-files"
mkdir -p "$files/Android/server2/AssetBundles"
cp -u "$bin"/content/csv_*.dravenholt "$files/Android/server2/AssetBundles/"

standin_keeps_state() { "$bin/shelter-standin" --help 2>/dev/null | grep -q -- '--data-dir'; }

if [[ "${1:-}" == "standin" ]]; then
  shift
  port="${SHELTER_STANDIN_PORT:-12000}"
  keep=()
  if standin_keeps_state && [[ " $* " != *" --data-dir "* && " $* " != *" --memory "* ]]; then
    data="${SHELTER_DATA_DIR:-$HOME/.local/share/shelter}"
    mkdir -p "$data/standin"
    keep=(--data-dir "$data/standin")
  fi
  exec "$bin/shelter-standin" --port "$port" --sandbox --files "$files" ${keep[@]+"${keep[@]}"} "$@"
fi

args=("$@")
script=""
for ((i = 0; i < ${#args[@]}; ++i)); do
  [[ "${args[$i]}" == "--script" && $((i + 1)) -lt ${#args[@]} ]] && script="${args[$((i + 1))]}"
done
if [[ ${#args[@]} -eq 0 && -z "${DISPLAY:-}" && -z "${WAYLAND_DISPLAY:-}" ]]; then
  script=content/scripts/expedition.txt
  shots="$bin/screenshots/$(date +%Y%m%d-%H%M%S)"
  echo "run.sh: no display: playing $script headless, screenshots in $shots" >&2
  args=(--script "$script" --screenshots "$shots")
fi

log="$bin/standin.log"
standin=""
scratch=""
finish() {
  [[ -n "$standin" ]] && kill "$standin" 2>/dev/null
  [[ -n "$scratch" ]] && rm -rf "$scratch"
  return 0
}
trap finish EXIT
# Starts the stand-in in the background with the given options; sets base to its address.
start_standin() {
  "$bin/shelter-standin" --sandbox --files "$files" "$@" >"$log" 2>&1 &
  standin=$!
  for _ in $(seq 200); do
    base="$(sed -n 's/^shelter-standin listening on \([^ ]*\).*/\1/p' "$log" 2>/dev/null)"
    [[ -n "$base" ]] && return 0
    kill -0 "$standin" 2>/dev/null || { cat "$log" >&2; exit 1; }
    sleep 0.05
  done
  echo "run.sh: the stand-in did not start" >&2
  exit 1
}

if [[ -n "$script" ]]; then
  # A script plays alone: its own data folder and its own stand-in.
  [[ -f "$script" ]] || { echo "run.sh: no script $script" >&2; exit 2; }
  if [[ -z "${SHELTER_DATA_DIR:-}" ]]; then
    # A scratch device, gone after the run; the stand-in's log goes with it.
    scratch="$(mktemp -d)"
    export SHELTER_DATA_DIR="$scratch"
    log="$scratch/standin.log"
  fi
  read -r -a options <<<"$(sed -n '1s/^# *stand-in: *//p' "$script")"
  port="${SHELTER_STANDIN_PORT:-12000}"
  if [[ -z "$scratch" ]] && standin_keeps_state; then
    # A device of your own: its stand-in's players are kept beside it.
    mkdir -p "$SHELTER_DATA_DIR/standin"
    start_standin --port 0 --data-dir "$SHELTER_DATA_DIR/standin" ${options[@]+"${options[@]}"}
  elif [[ -z "$scratch" && ${#options[@]} -eq 0 ]] && (exec 3<>"/dev/tcp/127.0.0.1/$port") 2>/dev/null; then
    # A device of your own and a stand-in that keeps its players while it runs.
    base="http://127.0.0.1:$port"
  else
    start_standin --port 0 ${options[@]+"${options[@]}"}
  fi
else
  export SHELTER_DATA_DIR="${SHELTER_DATA_DIR:-$HOME/.local/share/shelter}"
  if [[ $fresh -eq 1 && -e "$SHELTER_DATA_DIR" ]]; then
    aside="$SHELTER_DATA_DIR.$(date +%Y%m%d-%H%M%S)"
    mv "$SHELTER_DATA_DIR" "$aside"
    echo "run.sh: a fresh shelter; the old one is kept in $aside" >&2
  fi
  mkdir -p "$SHELTER_DATA_DIR"
  port="${SHELTER_STANDIN_PORT:-12000}"
  base="http://127.0.0.1:$port"
  if ! (exec 3<>"/dev/tcp/127.0.0.1/$port") 2>/dev/null; then
    if standin_keeps_state; then
      mkdir -p "$SHELTER_DATA_DIR/standin"
      start_standin --port "$port" --data-dir "$SHELTER_DATA_DIR/standin"
    else
      echo "run.sh: this stand-in forgets its players when it stops: to keep your shelter between" \
        "runs, keep 'scripts/run.sh standin' running in another terminal" >&2
      start_standin --port "$port"
    fi
  fi
fi

SHELTER_SERVER="$base" SHELTER_DOWNLOAD="$base/tovrask/" SHELTER_GEO_SERVICE="$base/geo" \
  "$bin/shelter" --config content/config/dev.ini ${args[@]+"${args[@]}"}
