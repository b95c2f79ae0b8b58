#!/usr/bin/env bash
# Installs what is missing, builds everything and runs the whole test suite.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/tools/setup.sh"
install_missing
configure_and_build -DLANEDASH_TESTS=ON -DLANEDASH_BENCH=ON
export SDL_AUDIODRIVER=dummy SDL_VIDEODRIVER=offscreen
cd "$BUILD_DIR"
ctest --output-on-failure -j "$(nproc 2>/dev/null || echo 2)" --timeout 600
