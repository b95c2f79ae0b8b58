#!/usr/bin/env bash
# Installs what is missing, builds and starts Lane Dash. Extra arguments go to the game.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/tools/setup.sh"
install_missing
configure_and_build -DLANEDASH_TESTS=OFF -DLANEDASH_BENCH=OFF
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ "$#" -eq 0 ]; then
  echo "play: no display found; starting a window on a virtual screen (xvfb) instead."
  echo "play: run on a desktop to see the game, or pass --headless --autoplay --summary."
  exec xvfb-run -a -s "-screen 0 1280x1024x24" "$BUILD_DIR/lanedash" --quit-after 20
fi
exec "$BUILD_DIR/lanedash" "$@"
