#!/bin/sh
# Resident memory of the windowed game over a long autoplay run: starts the game under a virtual
# screen (xvfb-run) with a throwaway save, lets the built-in player play, and prints the
# resident set (VmRSS from /proc/PID/status) every STEP seconds, then the peak.
#   tools/window_memory.sh [--seconds 900] [--step 30] [--size 540x960] [--build build]
set -eu
seconds=900
step=30
size=540x960
build=build
while [ $# -gt 0 ]; do
    case "$1" in
    --seconds) seconds=$2; shift 2 ;;
    --step) step=$2; shift 2 ;;
    --size) size=$2; shift 2 ;;
    --build) build=$2; shift 2 ;;
    *) echo "usage: $0 [--seconds S] [--step S] [--size WxH] [--build DIR]" >&2; exit 2 ;;
    esac
done
w=${size%x*}
h=${size#*x}
dir=$(mktemp -d /tmp/lanedash-mem.XXXXXX)
trap 'rm -rf "$dir"' EXIT
SDL_AUDIODRIVER=dummy xvfb-run -a -s "-screen 0 ${w}x${h}x24" \
    "$build/lanedash" --autoplay --skip-guide --offline --no-focus-pause --data-dir "$dir/save" \
    --quit-after "$((seconds + 5))" >"$dir/log" 2>&1 &
# xvfb-run forks: wait for the game itself to appear.
pid=""
for _ in $(seq 1 100); do
    pid=$(pgrep -n -f -- "--data-dir $dir/save" || true)
    [ -n "$pid" ] && [ -r "/proc/$pid/status" ] && grep -q lanedash "/proc/$pid/comm" 2>/dev/null && break
    pid=""
    sleep 0.1
done
[ -n "$pid" ] || { echo "the game did not start" >&2; cat "$dir/log" >&2; exit 1; }
peak=0
t=0
echo "seconds,rss_mb"
while [ "$t" -le "$seconds" ] && kill -0 "$pid" 2>/dev/null; do
    kb=$(awk '/^VmRSS:/ {print $2}' "/proc/$pid/status" 2>/dev/null || echo 0)
    echo "$t,$((kb / 1024))"
    [ "$kb" -gt "$peak" ] && peak=$kb
    sleep "$step"
    t=$((t + step))
done
wait || true
echo "peak_mb,$((peak / 1024))"
