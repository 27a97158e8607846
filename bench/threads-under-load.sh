#!/usr/bin/env bash
# Our kernels' threads beside FFTW's threads, first on free cores, then
# while stress-ng keeps every core of the machine busy: the benchmarks
# ThreadedRealFftVersusFftw (2048 and 1024) and ThreadedUnwrapVersusFftw
# (1024), pinned to PHAX_BENCH_CORES, each repeated PHAX_BENCH_REPETITIONS
# times; then the median and range over the repetitions of every figure.
# PHAX_BENCH_CONDITIONS="busy" (or "free") runs one condition only,
# PHAX_BENCH_FILTER narrows the benchmarks (a --benchmark_filter).
#
#   bench/threads-under-load.sh [build folder]     (default: build-bench)
#
# The build folder is a Release build without sanitizers with Debian's
# libfftw3-dev present (README, "Benchmarks"). stress-ng is installed from
# Debian when missing (as root), and stopped when the script ends, however
# it ends; its --timeout stops it even if the script is killed outright.
# The figures on free cores mean something only on a quiet machine: the
# script says when the load was not low.
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
build=${1:-$here/../build-bench}
bench=$build/bench/phax_bench
cores=${PHAX_BENCH_CORES:-0-3}
repetitions=${PHAX_BENCH_REPETITIONS:-10}
minTime=${PHAX_BENCH_MIN_TIME:-2}
filter=${PHAX_BENCH_FILTER:-^Threaded}
conditions=${PHAX_BENCH_CONDITIONS:-free busy}
python=/usr/bin/python3

if [[ ! -x $bench ]]; then
  echo "No $bench: build it first (README, \"Benchmarks\")." >&2
  exit 1
fi
if ! "$bench" --benchmark_list_tests | grep -q '^Threaded'; then
  echo "$bench has no threaded FFTW comparison: install libfftw3-dev and rebuild." >&2
  exit 1
fi
if ! command -v stress-ng >/dev/null; then
  if [[ $(id -u) != 0 ]]; then
    echo "stress-ng is missing: apt-get install stress-ng" >&2
    exit 1
  fi
  apt-get install -y stress-ng >/dev/null || { apt-get update >/dev/null && apt-get install -y stress-ng >/dev/null; }
fi

# The processes this script started, stopped when it ends, however it ends.
stressPid=
benchPid=
stop() {
  local pid
  for pid in "$@"; do
    if [[ -n $pid ]]; then
      kill -TERM "$pid" 2>/dev/null || true
      wait "$pid" 2>/dev/null || true
    fi
  done
}
out=$(mktemp -d)
trap 'stop "$benchPid" "$stressPid"; rm -rf "$out"' EXIT
trap 'exit 130' INT
trap 'exit 143' TERM
trap 'exit 129' HUP

# One run of the benchmarks into $out/$1.json; in the background, so that a
# signal to the script is handled at once, not when the benchmark ends.
measure() {
  taskset -c "$cores" "$bench" --benchmark_filter="$filter" \
    --benchmark_repetitions="$repetitions" --benchmark_min_time="$minTime" \
    --benchmark_out="$out/$1.json" --benchmark_out_format=json >/dev/null 2>&1 &
  benchPid=$!
  wait "$benchPid"
  benchPid=
}

load() { cut -d' ' -f1 /proc/loadavg; }

echo "Cores $cores of $(nproc), $repetitions repetitions of at least ${minTime} s each."
freeLoad=- freeLoadAfter=- busyLoad=-
if [[ $conditions == *free* ]]; then
  freeLoad=$(load)
  measure free
  freeLoadAfter=$(load)
fi
if [[ $conditions == *busy* ]]; then
  stress-ng --cpu "$(nproc)" --timeout 3600s --quiet &
  stressPid=$!
  sleep 3
  busyLoad=$(load)
  measure busy
  stop "$stressPid"
  stressPid=
fi

"$python" - "$out" "$freeLoad" "$freeLoadAfter" "$busyLoad" <<'EOF'
import json, os, statistics, sys

folder, free_load, free_after, busy_load = sys.argv[1:5]
order = ["ours_all_ms", "ours_one_ms", "fftw_all_ms", "fftw_one_ms",
         "ours_speedup", "fftw_speedup", "ours_vs_fftw"]

def figures(condition):
    if not os.path.exists(f"{folder}/{condition}.json"):
        return {}
    with open(f"{folder}/{condition}.json") as f:
        runs = json.load(f)["benchmarks"]
    table = {}
    for run in runs:
        if run.get("run_type") != "iteration" or "error_occurred" in run:
            continue
        name = run["run_name"].replace("/manual_time", "")
        for key in order:
            if key in run:
                table.setdefault(name, {}).setdefault(key, []).append(run[key])
    return table

def show(condition, note):
    table = figures(condition)
    if not table:
        return table
    print(f"\n{condition} ({note})")
    for name, counters in table.items():
        threads = None
        print(f"  {name}")
        for key in order:
            if key in counters:
                v = counters[key]
                print(f"    {key:13s} median {statistics.median(v):8.3f}   "
                      f"range {min(v):8.3f} .. {max(v):8.3f}   ({len(v)} runs)")
    return table

free = show("free", f"1-minute load {free_load} before, {free_after} after")
if free and (float(free_load) > 2.0 or float(free_after) > 2.0):
    print("  (the machine was not quiet: these are not figures of free cores)")
busy = show("busy", f"stress-ng --cpu on every core, 1-minute load {busy_load}")

def median(table, name, key):
    v = table.get(name, {}).get(key)
    return statistics.median(v) if v else float("nan")

print("\nTargets (medians)")
for name in busy:
    ours, theirs = median(busy, name, "ours_speedup"), median(busy, name, "fftw_speedup")
    print(f"  busy {name}: all threads {ours:.2f}x one thread (want >= 1), "
          f"FFTW's {theirs:.2f}x (want ours >= FFTW's): "
          f"{'met' if ours >= 1.0 and ours >= theirs else 'NOT MET'}")
for name in free:
    if "RealFft" in name and name.endswith("/2048"):
        ours = median(free, name, "ours_speedup")
        print(f"  free {name}: all threads {ours:.2f}x one thread (want >= 3.0): "
              f"{'met' if ours >= 3.0 else 'NOT MET'}")
EOF
