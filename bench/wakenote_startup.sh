#!/usr/bin/env bash
# Measures the reminder's silent start-up on a folder of 1,000 people: the
# median whole-process time against bench_minimal_qt (wakenote_startup) and
# the peak memory of both programs (GNU time, "Maximum resident set size").
#
#   bench/wakenote_startup.sh [BUILD_DIR] [RUNS]
#
# BUILD_DIR must have been built with -DWHEREBOARD_BENCH=ON (default: build).
set -euo pipefail
build=${1:-build}
runs=${2:-10}
bin=$(cd "$build/bin" && pwd)
for tool in boardsetup Wakenote bench_minimal_qt wakenote_startup; do
  [ -x "$bin/$tool" ] || { echo "missing $bin/$tool: build with -DWHEREBOARD_BENCH=ON" >&2; exit 1; }
done
[ -x /usr/bin/time ] || { echo "GNU time is needed (Debian package: time)" >&2; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
folder="$work/board"
"$bin/boardsetup" "$folder" --people 1000 >/dev/null

# Person 0 of a generated folder (ASMITH) is In: the silent path.
export WHEREBOARD_LOGON_NAME=ASMITH
export QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen}

"$bin/wakenote_startup" --folder="$folder"

peak() { # largest peak of $runs runs, in MB
  local prog=$1 max=0 kb
  for _ in $(seq "$runs"); do
    kb=$(cd "$folder" && /usr/bin/time -v "$bin/$prog" 2>&1 >/dev/null |
         awk -F': ' '/Maximum resident set size/ {print $2}')
    [ "$kb" -gt "$max" ] && max=$kb
  done
  awk -v kb="$max" 'BEGIN {printf "%.1f", kb / 1024}'
}
echo
echo "peak memory (largest of $runs runs): Wakenote $(peak Wakenote) MB," \
     "minimal Qt program $(peak bench_minimal_qt) MB (goal for Wakenote: under 60 MB)"
