#!/usr/bin/env bash
# The load run: a private PostgreSQL cluster (tools/pg-cluster.sh) in a temporary folder, two
# lanedash-servers on its one database, and lanedash-load against both. Everything it starts
# is stopped and its folder removed at the end, also on Ctrl+C.
#
#   tools/load.sh [lanedash-load options]
#       default: --players 200 --seconds 60 --board-rows 100000 --max-rank-p99-ms 50
#
# Uses the build in build/ (LANEDASH_BUILD_DIR for another); exits with lanedash-load's status.
set -euo pipefail

ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BUILD_DIR="${LANEDASH_BUILD_DIR:-$ROOT/build}"
for exe in lanedash-server lanedash-load; do
  [ -x "$BUILD_DIR/$exe" ] || { echo "load: $BUILD_DIR/$exe is missing; build first" >&2; exit 2; }
done
[ $# -gt 0 ] || set -- --players 200 --seconds 60 --board-rows 100000 --max-rank-p99-ms 50

work="$(mktemp -d /tmp/lanedash-load.XXXXXX)"
# The cluster runs as the postgres user when this runs as root: it must reach its folder.
chmod 711 "$work"
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill -TERM "$pid" 2>/dev/null || true; done
  for pid in "${pids[@]}"; do wait "$pid" 2>/dev/null || true; done
  "$ROOT/tools/pg-cluster.sh" stop "$work/pg" || true
  rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 130' INT TERM

url="$("$ROOT/tools/pg-cluster.sh" start "$work/pg")"
echo "load: PostgreSQL at $url"

servers=()
for n in 1 2; do
  "$BUILD_DIR/lanedash-server" --database "$url" --port 0 --threads 512 \
    >"$work/server$n.out" 2>"$work/server$n.log" </dev/null &
  pids+=($!)
  for _ in $(seq 1 100); do
    grep -q "listening on" "$work/server$n.out" 2>/dev/null && break
    kill -0 "${pids[-1]}" 2>/dev/null || { cat "$work/server$n.log" >&2; exit 1; }
    sleep 0.1
  done
  address="$(sed -n 's/^lanedash-server: listening on //p' "$work/server$n.out")"
  [ -n "$address" ] || { echo "load: server $n did not start" >&2; cat "$work/server$n.log" >&2; exit 1; }
  echo "load: server $n at $address"
  servers+=(--server "$address")
done

status=0
"$BUILD_DIR/lanedash-load" "${servers[@]}" "$@" || status=$?
grep -h "^E " "$work"/server*.log | sort | uniq -c | head -5 || true
exit $status
