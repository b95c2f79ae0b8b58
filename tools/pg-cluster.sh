#!/usr/bin/env bash
# A private PostgreSQL cluster in a folder of its own, for the tests and the load run: never
# the machine's own server, nothing outside DIR, reachable on 127.0.0.1 only.
#
#   tools/pg-cluster.sh start DIR   creates and starts it; prints its address and writes it to
#                                   DIR/url (postgresql://postgres@127.0.0.1:PORT/postgres)
#   tools/pg-cluster.sh stop DIR    stops it (DIR stays; remove it yourself)
#
# PostgreSQL refuses to run as root: as root, DIR is handed to the `postgres` user (its parent
# folders must let that user through) and the cluster runs as that user. Exits 3 when PostgreSQL is not installed, 1 on any other failure.
# Made for throwaway data: fsync is off. Autovacuum looks every 10 s, so a board filled just
# before a load run is soon read by index-only scans, as a board at rest would be.
set -euo pipefail

usage() { echo "usage: $0 start|stop DIR" >&2; exit 2; }
[ $# -eq 2 ] || usage
command="$1"
dir="$2"

bindir=""
for candidate in /usr/lib/postgresql/*/bin; do
  [ -x "$candidate/initdb" ] && bindir="$candidate"
done
if [ -z "$bindir" ] && command -v initdb >/dev/null 2>&1; then bindir="$(dirname "$(command -v initdb)")"; fi
if [ -z "$bindir" ]; then
  echo "pg-cluster: PostgreSQL is not installed (no initdb; Debian package postgresql)" >&2
  exit 3
fi

as_owner() {
  if [ "$(id -u)" -eq 0 ]; then runuser -u postgres -- "$@" </dev/null; else "$@" </dev/null; fi
}

case "$command" in
  start)
    mkdir -p "$dir"
    dir="$(cd "$dir" && pwd)"
    if [ "$(id -u)" -eq 0 ]; then
      if ! id postgres >/dev/null 2>&1; then echo "pg-cluster: no postgres user to run the cluster as" >&2; exit 1; fi
      chown postgres "$dir"
    fi
    chmod 700 "$dir"
    if [ ! -f "$dir/data/PG_VERSION" ]; then
      as_owner "$bindir/initdb" -D "$dir/data" -A trust -U postgres --no-sync -E UTF8 >"$dir/initdb.log" 2>&1 ||
        { echo "pg-cluster: initdb failed, see $dir/initdb.log" >&2; exit 1; }
    fi
    # A port nobody listens on; a race with another program is caught by pg_ctl and retried.
    for attempt in 1 2 3 4 5; do
      port=$(( 20000 + (RANDOM * 32768 + RANDOM) % 40000 ))
      if as_owner "$bindir/pg_ctl" -D "$dir/data" -l "$dir/pg.log" -w -t 30 \
           -o "-p $port -k $dir -c listen_addresses=127.0.0.1 -c fsync=off -c full_page_writes=off -c max_connections=300 -c autovacuum_naptime=10s" \
           start >/dev/null 2>&1; then
        echo "postgresql://postgres@127.0.0.1:$port/postgres" >"$dir/url"
        cat "$dir/url"
        exit 0
      fi
    done
    echo "pg-cluster: the cluster did not start, see $dir/pg.log" >&2
    exit 1
    ;;
  stop)
    [ -d "$dir/data" ] || exit 0
    as_owner "$bindir/pg_ctl" -D "$dir/data" -m fast -w -t 30 stop >/dev/null 2>&1 || true
    ;;
  *) usage ;;
esac
