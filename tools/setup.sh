#!/usr/bin/env bash
# Installs what the game needs from Debian's packages (only what is missing), then configures
# and builds it. Sourced by play.sh and test.sh; safe to run again: quick when all is there.
set -euo pipefail

ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BUILD_DIR="${LANEDASH_BUILD_DIR:-$ROOT/build}"

PACKAGES=(
  build-essential cmake pkg-config ccache
  libsdl2-dev libsdl2-ttf-dev libsdl2-mixer-dev libepoxy-dev libgl1-mesa-dri libegl-mesa0
  libglm-dev libbullet-dev nlohmann-json3-dev libcurl4-openssl-dev libsqlite3-dev
  libcpp-httplib-dev libstb-dev libfribidi-dev
  fonts-noto-core fonts-noto-cjk
  postgresql libpq-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  xvfb xauth
)

as_root() {
  if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi
}

install_missing() {
  local missing=()
  for p in "${PACKAGES[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  if [ ${#missing[@]} -gt 0 ]; then
    echo "setup: installing ${missing[*]}"
    as_root env DEBIAN_FRONTEND=noninteractive apt-get update -qq
    as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}" </dev/null
  fi
}

configure_and_build() {
  local jobs
  jobs="$(nproc 2>/dev/null || echo 2)"
  cmake -S "$ROOT" -B "$BUILD_DIR" -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@" >/dev/null
  cmake --build "$BUILD_DIR" -j "$jobs"
}
