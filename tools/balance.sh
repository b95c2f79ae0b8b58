#!/usr/bin/env bash
# The built-in player at several skills over several seeds, headless: one line per skill with
# the median run length, the runs played, the fatal crashes by kind, the chaser's catches and
# the stumbles by what was bumped.
#
#   tools/balance.sh [--game build/lanedash] [--skills "0.1 0.3 0.5 0.7 1"] [--seeds 5] [--seconds 600] [--jobs 4]
#
# Needs python3 for the table. Every run is a fresh save folder, so the figures repeat exactly.
set -euo pipefail

game=build/lanedash
skills="0.1 0.3 0.5 0.7 0.9 1"
seeds=5
seconds=600
jobs=4
while [ $# -gt 0 ]; do
  case "$1" in
    --game) game=$2; shift 2 ;;
    --skills) skills=$2; shift 2 ;;
    --seeds) seeds=$2; shift 2 ;;
    --seconds) seconds=$2; shift 2 ;;
    --jobs) jobs=$2; shift 2 ;;
    -h|--help) sed -n '2,8p' "$0"; exit 0 ;;
    *) echo "balance.sh: unknown option '$1'" >&2; exit 2 ;;
  esac
done
[ -x "$game" ] || { echo "balance.sh: no game at '$game' (build it first)" >&2; exit 1; }
command -v python3 >/dev/null || { echo "balance.sh: python3 is needed for the table" >&2; exit 1; }
case "$seeds$seconds$jobs" in *[!0-9.]*) echo "balance.sh: --seeds, --seconds and --jobs want numbers" >&2; exit 2 ;; esac

out=$(mktemp)
trap 'rm -f "$out"' EXIT
for s in $skills; do
  for seed in $(seq 1 "$seeds"); do echo "$s $seed"; done
done | xargs -P "$jobs" -n 2 sh -c '
  summary=$("$0" --headless --autoplay --bot-skill "$1" --seed "$2" --seconds '"$seconds"' --summary 2>/dev/null)
  printf "%s %s\n" "$1" "$summary"' "$game" >> "$out"

python3 - "$out" "$seeds" "$seconds" <<'PY'
import json, statistics, sys
path, seeds, seconds = sys.argv[1], sys.argv[2], sys.argv[3]
rows = {}
for line in open(path):
    skill, _, summary = line.strip().partition(" ")
    rows.setdefault(float(skill), []).append(json.loads(summary))
print(f"{seeds} seeds x {seconds} s headless per skill; a run still going at the end counts with its length so far")
print()
print("| skill | median run (s) | runs | crashes by kind | catches | stumbles by cause |")
print("|---|---|---|---|---|---|")
def counts(ds, key):
    total = {}
    for d in ds:
        for k, v in d[key].items():
            total[k] = total.get(k, 0) + v
    return ", ".join(f"{k} {v}" for k, v in sorted(total.items())) or "none"
for skill in sorted(rows):
    ds = rows[skill]
    runs = [r for d in ds for r in d["runSeconds"]]
    median = statistics.median(runs) if runs else 0
    print(f"| {skill:g} | {median:.1f} | {len(runs)} | {counts(ds, 'crashKinds')} | {sum(d['chaserCatches'] for d in ds)} | {counts(ds, 'stumbleCauses')} |")
PY
