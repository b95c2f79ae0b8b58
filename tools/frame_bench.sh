#!/usr/bin/env bash
# Frame figures of the real game window: the built-in player plays for N seconds on a virtual
# screen (Xvfb) at a phone's size, once on every core and once pinned to two (Mesa's software
# rasteriser then runs two threads, as a two-core phone would), each with --frame-stats; prints
# the JSON of each and a table. Needs a built game (build/lanedash, or --game PATH).
#
#   tools/frame_bench.sh [--seconds 30] [--size 1080x1920] [--game build/lanedash] [--only all|pinned]
set -euo pipefail

seconds=30
size=1080x1920
game=build/lanedash
only=""
while [[ $# -gt 0 ]]; do
  case "$1" in
    --seconds) seconds="$2"; shift 2 ;;
    --size) size="$2"; shift 2 ;;
    --game) game="$2"; shift 2 ;;
    --only) only="$2"; shift 2 ;;
    -h|--help) sed -n '2,7p' "$0"; exit 0 ;;
    *) echo "frame_bench: unknown option '$1'" >&2; exit 2 ;;
  esac
done
[[ -x "$game" ]] || { echo "frame_bench: no game at '$game' (build it first)" >&2; exit 2; }
[[ "$size" =~ ^[0-9]+x[0-9]+$ ]] || { echo "frame_bench: --size wants WIDTHxHEIGHT" >&2; exit 2; }
command -v xvfb-run >/dev/null || { echo "frame_bench: needs xvfb-run (Debian package xvfb)" >&2; exit 2; }

tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

# One window session; its JSON line goes to $tmp/$1.json.
run() {
  local name="$1"; shift
  mkdir -p "$tmp/$name-data"
  SDL_AUDIODRIVER=dummy xvfb-run -a -s "-screen 0 ${size}x24" "$@" "$game" \
    --window "$size" --autoplay --skip-guide --offline --seed 1 --no-focus-pause \
    --data-dir "$tmp/$name-data" --quit-after "$seconds" --frame-stats \
    >"$tmp/$name.out" 2>"$tmp/$name.err" || { echo "frame_bench: the $name run failed:" >&2; tail -5 "$tmp/$name.err" >&2; exit 1; }
  grep '^{' "$tmp/$name.out" | tail -1 >"$tmp/$name.json"
  echo "$name: $(cat "$tmp/$name.json")"
}

cores=$(nproc)
[[ "$only" == "pinned" ]] || run "all-${cores}-cores"
[[ "$only" == "all" ]] || run "pinned-2-cores" taskset -c 0,1

echo
echo "$seconds s of autoplay at $size (frame work: from a frame's start to the end of its swap)"
echo
echo "| cores | fps | work p50 / p99 / max (ms) | frames over 16.7 ms | run: work p99 (ms) | launch: longest frame (ms) | draw calls (mean) | RSS / peak (MB) |"
echo "|---|---|---|---|---|---|---|---|"
for f in "$tmp"/*.json; do
  name=$(basename "$f" .json)
  jq -r --arg n "$name" '"| \($n) | \(.fps) | \(.workMs.p50) / \(.workMs.p99) / \(.workMs.max) | \(.workMs.over16_7) of \(.frames) | \(.run.workMs.p99) | \(.launch.maxWorkMs) | \(.drawCalls.mean) | \(.rssMb) / \(.peakRssMb) |"' "$f"
done
