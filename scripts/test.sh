#!/usr/bin/env bash
# Builds the sanitizer test build (warnings as errors) and runs every test.
set -euo pipefail
cd "$(dirname "$0")/.."
cmake --preset test >/dev/null
cmake --build --preset test -j "$(nproc)"
ctest --preset test "$@"
