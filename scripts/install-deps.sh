#!/usr/bin/env bash
# Installs every Debian package that the build, the tests, the benchmarks and the fuzzers need.
# cpp-httplib is built with TLS, zlib and brotli support: its pkg-config file requires
# openssl, zlib and the brotli libraries, whose development files are listed too.
set -euo pipefail
packages=(
  build-essential cmake ninja-build pkg-config git clang libclang-rt-14-dev
  libcurl4-openssl-dev libssl-dev openssl libzip-dev zip
  libcpp-httplib-dev zlib1g-dev libbrotli-dev nlohmann-json3-dev libbox2d-dev
  libgtest-dev libgmock-dev libbenchmark-dev rapidjson-dev libsimdjson-dev python3
  libsdl2-dev libsdl2-ttf-dev libsdl2-image-dev fonts-wqy-microhei xvfb libsqlite3-dev
  libpng-dev
)
missing=()
for p in "${packages[@]}"; do
  dpkg -s "$p" >/dev/null 2>&1 || missing+=("$p")
done
if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi
SUDO=""
[ "$(id -u)" -eq 0 ] || SUDO="sudo"
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
