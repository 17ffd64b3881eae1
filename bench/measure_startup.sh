#!/usr/bin/env bash
# The start-up measure, run inside an X server (scripts/bench starts one): the
# time from process start until the program has painted its first frame and
# quit, and its peak memory, for the editor and for the reference window.
# Medians over ROUNDS rounds; each round runs both programs, so that a busy
# spell of the machine falls on both alike.
# Usage: bench/measure_startup.sh BUILD_DIR [ROUNDS] [RUNS_PER_ROUND]
set -euo pipefail

build=${1:?build folder, e.g. build/release}
rounds=${2:-8}
runs=${3:-5}
editor="$build/bench/editor_startup"
reference="$build/bench/reference_window"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export QT_QPA_PLATFORM=xcb
export XDG_RUNTIME_DIR="$work/runtime"
mkdir -m 700 "$XDG_RUNTIME_DIR"

# A program that does not end by itself fails here, not as a figure.
"$editor"
"$reference"

# The run times of one command in hyperfine's JSON, one per line.
times_of() {
  awk -v name="$1" '
    /"command":/ { inside = index($0, "\"" name "\"") > 0 }
    inside && /"times":/ { collect = 1; next }
    collect && /\]/ { collect = 0 }
    collect { gsub(/[ ,]/, ""); print }' "$2"
}
median() {
  sort -g | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}

# hyperfine's advice on outliers is kept out of the table; its errors are not.
quiet_hyperfine() { hyperfine --shell=none --style=none "$@" 2>"$work/hyperfine.log" || { cat "$work/hyperfine.log" >&2; exit 1; }; }

quiet_hyperfine --warmup 3 --runs 1 "$editor" "$reference"
for round in $(seq "$rounds"); do
  quiet_hyperfine --runs "$runs" --export-json "$work/round$round.json" \
    --command-name editor --command-name reference "$editor" "$reference"
  times_of editor "$work/round$round.json" >>"$work/editor.times"
  times_of reference "$work/round$round.json" >>"$work/reference.times"
  for _ in $(seq "$runs"); do
    /usr/bin/time -a -o "$work/editor.usage" -f "%M %U %S" "$editor"
    /usr/bin/time -a -o "$work/reference.usage" -f "%M %U %S" "$reference"
  done
done

total=$((rounds * runs))
echo "Start-up, medians of $total runs each ($rounds rounds of $runs), against the goals:"
rss() { awk '{ print $1 }' "$1" | median; }
cpu() { awk '{ print $2 + $3 }' "$1" | median; }
awk -v et="$(median <"$work/editor.times")" -v rt="$(median <"$work/reference.times")" \
    -v em="$(rss "$work/editor.usage")" -v rm="$(rss "$work/reference.usage")" \
    -v ec="$(cpu "$work/editor.usage")" -v rc="$(cpu "$work/reference.usage")" '
  function line(ratio, goal, what, e, r) {
    printf "%-8s%-11s%-28s%-12s%s%s\n", sprintf("%.2fx", ratio), goal, what, e, r,
      (goal == "-" || ratio <= 1.25 ? "" : "   MISSED")
  }
  BEGIN {
    printf "%-8s%-11s%-28s%-12s%s\n", "ratio", "goal", "measure", "editor", "reference"
    line(et / rt, "<=1.25x", "time to first frame", sprintf("%.1f ms", et * 1000), sprintf("%.1f ms", rt * 1000))
    line(em / rm, "<=1.25x", "peak memory (max RSS)", sprintf("%.1f MiB", em / 1024), sprintf("%.1f MiB", rm / 1024))
    # For a busy machine: CPU time is less disturbed than wall time (10 ms steps).
    if (rc > 0) line(ec / rc, "-", "CPU time (user+sys)", sprintf("%.0f ms", ec * 1000), sprintf("%.0f ms", rc * 1000))
  }'
