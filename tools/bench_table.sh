#!/bin/sh
# The README's benchmark table, measured here and now: runs build/lanedash_bench twice with
# --benchmark_format=json, once on every core and once pinned to two (`taskset -c 0,1`, so Mesa's
# rasteriser starts two threads, as on a two-core phone), then prints one markdown table with a
# column for each. Needs python3 and taskset.
#   tools/bench_table.sh [--build DIR] [--filter REGEX] [--reps N] [--keep DIR]
# --filter narrows the benchmarks run (Google Benchmark's regex); --reps repeats each and reports
# the median; --keep leaves the two JSON files in DIR.
set -eu
build=build
filter='BM_(CheckedSave|BareStoreCommit|LoadDataSave|RenderFrame|FrameWithUnchangedLabels|HeadlessFrame|StartupToMenu|AutoplayTenMinutes|BuildWholePool|PhysicsStepMovingTrack|AnimationPhaseCharacters/12)'
reps=1
keep=""
while [ $# -gt 0 ]; do
    case "$1" in
    --build) build=$2; shift 2 ;;
    --filter) filter=$2; shift 2 ;;
    --reps) reps=$2; shift 2 ;;
    --keep) keep=$2; shift 2 ;;
    *) echo "usage: $0 [--build DIR] [--filter REGEX] [--reps N] [--keep DIR]" >&2; exit 2 ;;
    esac
done
command -v python3 >/dev/null || { echo "bench_table.sh: python3 is needed for the table" >&2; exit 1; }
command -v taskset >/dev/null || { echo "bench_table.sh: taskset (util-linux) is needed" >&2; exit 1; }
[ -x "$build/lanedash_bench" ] || { echo "bench_table.sh: no $build/lanedash_bench (configure with -DLANEDASH_BENCH=ON)" >&2; exit 1; }
out=${keep:-$(mktemp -d /tmp/lanedash-bench.XXXXXX)}
mkdir -p "$out"
[ -n "$keep" ] || trap 'rm -rf "$out"' EXIT
run() {
    SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy "$@" "$build/lanedash_bench" --benchmark_filter="$filter" \
        --benchmark_repetitions="$reps" --benchmark_format=json >"$out/$name.json" 2>"$out/$name.log" || {
        echo "bench_table.sh: the $name run failed; see $out/$name.log" >&2
        exit 1
    }
}
all=$(nproc)
name=all run env
name=two run taskset -c 0,1
python3 - "$out/all.json" "$out/two.json" "$all" <<'PY'
import json, re, sys

runs = [json.load(open(p)) for p in sys.argv[1:3]]
cores = sys.argv[3]

def by_name(doc):
    # With repetitions, the median aggregate stands for the benchmark; otherwise its one run.
    out = {}
    for b in doc["benchmarks"]:
        name = b.get("run_name", b["name"])
        if b.get("run_type") == "aggregate":
            if b.get("aggregate_name") == "median":
                out[name] = b
        elif name not in out or out[name].get("run_type") != "aggregate":
            out[name] = b
    return out

tables = [by_name(r) for r in runs]
scale = {"ns": 1e-9, "us": 1e-6, "ms": 1e-3, "s": 1.0}

def seconds(b):
    return b["real_time"] * scale[b.get("time_unit", "ns")]

def duration(s):
    for unit, f in (("s", 1.0), ("ms", 1e-3), ("µs", 1e-6)):
        if s >= f:
            return f"{s / f:.3g} {unit}"
    return f"{s / 1e-9:.3g} ns"

def find(table, pattern):
    for name, b in table.items():
        if re.fullmatch(pattern, name):
            return b
    return None

# Each row: what it measures, the benchmark (a regex over its full name), how to show it.
def time_of(b):
    return duration(seconds(b))

def counter(key, fmt):
    return lambda b: fmt.format(b[key]) if key in b else "n/a"

def autoplay(b):
    return (f"{b['sim_per_wall']:.0f}× real time; {b['us_frame_min2']:.1f} / {b['us_frame_min10']:.1f} µs a frame "
            f"in minutes 2 / 10; player {b['player_pct']:.0f} %, Bullet's step {b['bullet_step_pct']:.0f} %, "
            f"sync {b['physics_sync_pct']:.0f} %, UI+render {b['ui_render_pct']:.0f} %, rest of the game {b['game_pct']:.0f} %")

def physics(b):
    return f"{time_of(b)} (Bullet's step {b['us_bullet_step']:.1f} µs, sync {b['us_sync']:.1f} µs)"

def startup(b):
    return (f"{b['wall_ms']:.0f} ms of work for {b['sim_s']:.2f} s simulated, {b['frames']:.0f} frames, "
            f"longest frame {b['max_frame_ms']:.0f} ms")

def frame(b):
    return f"{b['scene_ms']:.1f} ms (empty frame {b['empty_ms']:.1f} ms, {b['ratio']:.1f}×; {b['draws']:.0f} draws)"

rows = [
    ("Save with integrity twin and flush (`BM_CheckedSave`)", r"BM_CheckedSave", time_of),
    ("Bare SQLite commit, WAL + `synchronous=NORMAL` (`BM_BareStoreCommit`)", r"BM_BareStoreCommit", time_of),
    ("Whole restore (`BM_LoadDataSave`)", r"BM_LoadDataSave", time_of),
    ("Frame, 540×960 (`BM_RenderFrame`)", r"BM_RenderFrame/540/960.*", frame),
    ("Frame, 1080×1920 (`BM_RenderFrame`)", r"BM_RenderFrame/1080/1920.*", frame),
    ("Frame with 40 unchanged HUD labels vs none (`BM_FrameWithUnchangedLabels`)", r"BM_FrameWithUnchangedLabels.*",
     counter("ratio", "{:.3f}×")),
    ("Headless frame (`BM_HeadlessFrame`)", r"BM_HeadlessFrame.*", time_of),
    ("Launch to first menu frame, headless (`BM_StartupToMenuHeadless`)", r"BM_StartupToMenuHeadless/.*", startup),
    ("Launch to first menu frame, online against a loopback server", r"BM_StartupToMenuHeadlessOnline.*", startup),
    ("Launch to first menu frame, windowed (`BM_StartupToMenuWindowed`)", r"BM_StartupToMenuWindowed.*", startup),
    ("10-minute autoplay run headless (`BM_AutoplayTenMinutes`)", r"BM_AutoplayTenMinutes.*", autoplay),
    ("Building the whole segment pool (`BM_BuildWholePool`)", r"BM_BuildWholePool", time_of),
    ("Physics step, 42 track boxes, dynamic runner (`BM_PhysicsStepMovingTrack`)", r"BM_PhysicsStepMovingTrack/0/42", physics),
    ("Physics step, 72 track boxes, dynamic runner", r"BM_PhysicsStepMovingTrack/0/72", physics),
    ("Physics step, 72 track boxes, kinematic runner", r"BM_PhysicsStepMovingTrack/1/72", physics),
    ("Animation phase, 12 characters (`BM_AnimationPhaseCharacters/12`)", r"BM_AnimationPhaseCharacters/12", time_of),
]

print(f"| What | {cores} cores | 2 cores (`taskset -c 0,1`) |")
print("|---|---|---|")
for label, pattern, show in rows:
    cells = []
    for t in tables:
        b = find(t, pattern)
        try:
            cells.append(show(b) if b else "not run")
        except KeyError as e:
            cells.append(f"{time_of(b)} (no counter {e})")
    if all(c == "not run" for c in cells):
        continue
    print(f"| {label} | {cells[0]} | {cells[1]} |")
PY
