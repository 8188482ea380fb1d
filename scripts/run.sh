#!/usr/bin/env bash
# Builds the client and the stand-in server, starts the stand-in on loopback and runs the client against it.
# Extra arguments go to the client.
set -euo pipefail
cd "$(dirname "$0")/.."
cmake --preset release >/dev/null
cmake --build --preset release -j "$(nproc)" --target shelter shelter-standin
bin=build/release
port="${SHELTER_STANDIN_PORT:-12000}"
"$bin/shelter-standin" --port "$port" --sandbox &
standin=$!
trap 'kill $standin 2>/dev/null || true' EXIT
sleep 0.3
SHELTER_SERVER="http://127.0.0.1:$port" SHELTER_DOWNLOAD="http://127.0.0.1:$port/tovrask/" \
  SHELTER_GEO_SERVICE="http://127.0.0.1:$port/geo" \
  "$bin/shelter" --config content/config/dev.ini "$@"
