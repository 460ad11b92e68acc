#!/usr/bin/env bash
# Compares two builds of the engine on the benchmarks that set it beside bare
# SQLite: bench_engine, bench_status and bench_history (the engine/bare time
# ratio of each operation) and `liveboard latency` (median and 99th percentile
# from a commit in one process to the board in another).
#
#   bench/compare-builds.sh BEFORE_BIN AFTER_BIN [--rounds N] [--out DIR]
#
# BEFORE_BIN and AFTER_BIN are bin/ folders of builds made with
# -DWHEREBOARD_BENCH=ON. Ratios, not times, are compared: both sides of a ratio
# run in the same process seconds apart, so a busy neighbour mostly cancels
# out, while the two builds' runs are minutes apart. The builds take turns
# (before, after, before, after ...), each program N times per build (default
# 2); a figure is the median over the rounds. --out keeps every run's raw
# output (Google Benchmark JSON, logs) in DIR.
#
# The writes' wall time is mostly fsync, and on a shared disk that jumps
# between spells of about 10 ms and of over 100 ms per sync, each lasting
# seconds. So bench_engine and bench_status run REPETITIONS (default 3)
# repetitions of MIN_TIME seconds of CPU time each (default 0.05), randomly
# interleaved, and a run's figure is the median repetition: both sides of a
# ratio then see the same spells. bench_history runs each benchmark once at
# 0.2 s: repetitions would repeat its one-iteration deletes (half a minute)
# and walk whole. CHANGES sets liveboard's changes per run (default
# 60); WHEREBOARD_BENCH_HISTORY reaches bench_status as usual.
#
# Duration on the 2-core machine: one round is one run of each program from
# each build (per build: bench_engine 15 s, bench_status 40-60 s and
# bench_history 70-100 s, both of which first make a folder with a million
# history rows, liveboard 40 s), 5-7 minutes. The default 2 rounds took
# 14 minutes with other builds sharing the machine (load average 7); each
# more round adds 5-7.
#
# Prints Markdown: the wall-time ratios, the CPU-time ratios, then the
# latencies. The spread column is (largest - smallest) / median over the
# rounds: the noise to read a change against. Running a build against itself
# shows what "no change" looks like on the machine at hand.
set -euo pipefail

usage() {
  echo "usage: $0 BEFORE_BIN AFTER_BIN [--rounds N] [--out DIR]" >&2
  exit 2
}

[ $# -ge 2 ] || usage
before=$(cd "$1" && pwd) || usage
after=$(cd "$2" && pwd) || usage
shift 2
rounds=2
out=
while [ $# -gt 0 ]; do
  case $1 in
  --rounds)
    [ $# -ge 2 ] || usage
    rounds=$2
    shift 2
    ;;
  --out)
    [ $# -ge 2 ] || usage
    out=$2
    shift 2
    ;;
  *) usage ;;
  esac
done
[[ $rounds =~ ^[1-9][0-9]*$ ]] || usage
min_time=${MIN_TIME:-0.05}
repetitions=${REPETITIONS:-3}
changes=${CHANGES:-60}

benchmarks=(bench_engine bench_status bench_history)
for bin in "$before" "$after"; do
  for tool in "${benchmarks[@]}" liveboard; do
    [ -x "$bin/$tool" ] || {
      echo "missing $bin/$tool: build with -DWHEREBOARD_BENCH=ON" >&2
      exit 1
    }
  done
done

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
if [ -n "$out" ]; then
  mkdir -p "$out"
  out=$(cd "$out" && pwd)
else
  out=$work
fi

# The pairs and the report, in one place: `filter TOOL` prints the benchmarks
# a run needs, `report DIR ROUNDS BEFORE AFTER` reads the runs.
cat >"$work/compare.py" <<'PY'
import json
import re
import statistics
import sys
from pathlib import Path

SIDES = ("before", "after")

# Each engine operation and the same work in bare SQLite. The bare side of a
# write runs at the engine's sync level ("extra"); the status change is set
# against the one transaction over the two attached files, as the engine
# writes it.
PAIRS = {
    "bench_engine": [
        ("append one history row", "Engine_AppendEventLogRow", "Bare_AppendEventLogRow/extra"),
        ("update one board row", "Engine_UpdateInOutRow", "Bare_UpdateInOutRow/extra"),
        ("refresh a 1,000-row board cursor", "Engine_RefreshInOut1000", "Bare_RefreshInOut1000"),
        ("locate a name among 1,000 rows", "Engine_LocateByName1000", "Bare_LocateByName1000"),
    ],
    "bench_status": [
        ("check-out and return", "Engine_CheckOutAndReturn", "Bare_CheckOutAndReturnAttached"),
        ("the receptionist's whole path", "Engine_ReceptionistPath",
         "Bare_CheckOutAndReturnAttached"),
    ],
    "bench_history": [
        ("history: first screen", "Engine_HistoryFirstRows", "Bare_HistoryFirstRows"),
        ("history: jump to the last row", "Engine_HistoryJumpToLast", "Bare_HistoryJumpToLast"),
        ("history: one person", "Engine_HistoryPersonFilter", "Bare_HistoryPersonFilter"),
        ("history: one department", "Engine_HistoryDepartmentView", "Bare_HistoryDepartmentView"),
        ("history: names only in the history", "Engine_HistoryNames", "Bare_HistoryNamesScan"),
        ("history: delete before a date", "Engine_HistoryDeleteBefore",
         "Bare_HistoryDeleteBeforeOneStatement"),
    ],
}
UNIT_NS = {"ns": 1.0, "us": 1e3, "ms": 1e6, "s": 1e9}


def benchmark_filter(tool):
    """Every engine benchmark (an unpaired one still shows, as its own time)
    and the bare ones paired with them; the other bare variants are skipped."""
    bare = sorted({re.escape(b) for _, _, b in PAIRS[tool]})
    return "^(Engine_.*|" + "|".join(bare) + ")(/iterations:[0-9]+)?$"


def load(path):
    """(wall ns, CPU ns) by benchmark name, the median of its repetitions, and
    the load average, of one run."""
    data = json.loads(path.read_text())
    reps = {}
    for b in data["benchmarks"]:
        if b.get("run_type", "iteration") != "iteration" or b.get("error_occurred"):
            continue
        # A fixed iteration count is part of the reported name.
        name = re.sub(r"/(iterations|min_time|repeats):[^/]*", "", b.get("run_name", b["name"]))
        scale = UNIT_NS[b.get("time_unit", "ns")]
        reps.setdefault(name, []).append((b["real_time"] * scale, b["cpu_time"] * scale))
    times = {name: tuple(statistics.median(r[i] for r in rs) for i in (0, 1))
             for name, rs in reps.items()}
    load_avg = data.get("context", {}).get("load_avg", [None])[0]
    return times, load_avg


def spread(values):
    if len(values) < 2:
        return None
    return (max(values) - min(values)) / statistics.median(values) * 100


def number(v, whole):
    if v is None:
        return "—"
    return f"{v:.0f}" if whole else f"{v:.3f}"


def row(label, per_side, whole=False):
    b, a = (statistics.median(per_side[s]) if per_side[s] else None for s in SIDES)
    change = "—" if b is None or a is None else f"{(a / b - 1) * 100:+.1f} %"
    sb, sa = (spread(per_side[s]) for s in SIDES)
    noise = "—" if sb is None and sa is None else f"{number(sb, True)} % / {number(sa, True)} %"
    return f"| {label} | {number(b, whole)} | {number(a, whole)} | {change} | {noise} |"


def report(out, rounds, before_bin, after_bin):
    rounds = range(1, rounds + 1)
    runs, loads = {}, []
    for tool in PAIRS:
        for s in SIDES:
            for r in rounds:
                runs[(tool, s, r)], load_avg = load(out / f"{tool}-{s}-{r}.json")
                if load_avg is not None:
                    loads.append(load_avg)

    paired = {e for pairs in PAIRS.values() for _, e, _ in pairs}
    unpaired = sorted({(tool, name) for (tool, _, _), times in runs.items() for name in times
                       if name.startswith("Engine_") and name not in paired})
    for tool, name in unpaired:
        print(f"note: {tool} {name} has no bare partner; its own time is shown", file=sys.stderr)

    print(f"Before: `{before_bin}`; after: `{after_bin}`; {len(rounds)} round(s), the builds "
          "taking turns" + (f"; load average {min(loads):.1f}–{max(loads):.1f}." if loads else "."))
    for title, which in (("Wall time", 0), ("CPU time", 1)):
        print(f"\n{title}, engine / bare SQLite (median of the rounds):\n")
        print("| operation | before ratio | after ratio | change % "
              "| spread of the rounds, before / after |")
        print("|---|---|---|---|---|")
        for tool, pairs in PAIRS.items():
            for label, engine, bare in pairs:
                per_side = {s: [] for s in SIDES}
                for s in SIDES:
                    for r in rounds:
                        t = runs[(tool, s, r)]
                        if engine in t and bare in t and t[bare][which] > 0:
                            per_side[s].append(t[engine][which] / t[bare][which])
                print(row(label, per_side))
        for tool, name in unpaired:
            per_side = {s: [runs[(tool, s, r)][name][which] / 1e6 for r in rounds
                            if name in runs[(tool, s, r)]] for s in SIDES}
            print(row(f"`{name}` (ms, no bare side)", per_side, whole=True))

    latency = re.compile(r"median (\d+) ms, p99 (\d+) ms")
    figures = {k: {s: [] for s in SIDES} for k in ("median", "p99")}
    for s in SIDES:
        for r in rounds:
            m = latency.search((out / f"liveboard-{s}-{r}.log").read_text())
            if m:
                figures["median"][s].append(float(m.group(1)))
                figures["p99"][s].append(float(m.group(2)))
    print("\n`liveboard latency`, commit to the other process's board (median of the rounds):\n")
    print("| figure | before | after | change % | spread of the rounds, before / after |")
    print("|---|---|---|---|---|")
    print(row("median (ms)", figures["median"], whole=True))
    print(row("99th percentile (ms)", figures["p99"], whole=True))


if sys.argv[1] == "filter":
    print(benchmark_filter(sys.argv[2]))
else:
    report(Path(sys.argv[2]), int(sys.argv[3]), sys.argv[4], sys.argv[5])
PY
compare() { /usr/bin/python3 "$work/compare.py" "$@"; }

export QT_QPA_PLATFORM=offscreen

# One run of one program from one build. The JSON goes to a file of its own,
# as the programs also write to stdout and stderr.
run_benchmark() { # TOOL SIDE BIN ROUND
  local stem="$out/$1-$2-$4" timing
  timing=(--benchmark_min_time="$min_time" --benchmark_repetitions="$repetitions"
    --benchmark_enable_random_interleaving=true)
  [ "$1" = bench_history ] && timing=(--benchmark_min_time=0.2)
  "$3/$1" --benchmark_filter="$(compare filter "$1")" "${timing[@]}" \
    --benchmark_out="$stem.json" --benchmark_out_format=json >"$stem.log" 2>&1 || {
    echo "$3/$1 failed; its output is in $stem.log" >&2
    return 1
  }
}

run_liveboard() { # SIDE BIN ROUND
  local stem="$out/liveboard-$1-$3"
  "$2/liveboard" latency --changes "$changes" >"$stem.log" 2>&1 || {
    echo "$2/liveboard failed; its output is in $stem.log" >&2
    return 1
  }
}

started=$SECONDS
for ((round = 1; round <= rounds; ++round)); do
  for tool in "${benchmarks[@]}" liveboard; do
    for side in before after; do
      bin=$before
      [ $side = after ] && bin=$after
      echo "round $round/$rounds, $((SECONDS - started)) s: $tool from $side" >&2
      if [ "$tool" = liveboard ]; then
        run_liveboard $side "$bin" $round
      else
        run_benchmark "$tool" $side "$bin" $round
      fi
    done
  done
done
echo "all runs done in $((SECONDS - started)) s" >&2

compare report "$out" "$rounds" "$before" "$after"
