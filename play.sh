#!/usr/bin/env bash
# Installs what is missing, builds and starts Lane Dash. Extra arguments go to the game.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/tools/setup.sh"
install_missing
# A first build makes the game alone, which is quick; a build folder that test.sh (or a
# developer) configured keeps its tests and benchmarks buildable.
options=()
[ -f "$BUILD_DIR/CMakeCache.txt" ] || options=(-DLANEDASH_TESTS=OFF -DLANEDASH_BENCH=OFF)
cmake -S "$ROOT" -B "$BUILD_DIR" -DCMAKE_BUILD_TYPE=RelWithDebInfo "${options[@]}" >/dev/null
cmake --build "$BUILD_DIR" -j "$(nproc 2>/dev/null || echo 2)" --target lanedash

if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ "$#" -eq 0 ]; then
  shot="${TMPDIR:-/tmp}/lanedash-play.png"
  data="$(mktemp -d)"
  echo "play: no display here (DISPLAY and WAYLAND_DISPLAY are unset), so the game cannot be shown."
  echo "play: as a check that it runs, the built-in player now plays for 20 seconds on a virtual"
  echo "play: screen (xvfb-run), with a throwaway save, and a screenshot goes to $shot."
  echo "play: on a desktop ./play.sh opens the game's window; without one, try"
  echo "play:   $BUILD_DIR/lanedash --headless --autoplay --seconds 60 --summary"
  status=0
  xvfb-run -a -s "-screen 0 1280x1024x24" "$BUILD_DIR/lanedash" --data-dir "$data" --autoplay --skip-guide \
    --screenshot "15:$shot" --quit-after 20 || status=$?
  rm -rf "$data"
  [ "$status" -eq 0 ] && echo "play: done; the screenshot is $shot"
  exit "$status"
fi
exec "$BUILD_DIR/lanedash" "$@"
