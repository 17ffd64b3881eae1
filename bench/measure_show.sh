#!/usr/bin/env bash
# The headless tool's measure: `duskmarrow-character show --json` from process
# start to exit, of one 661-byte file and of 2,000 such files in one call,
# against show_floor doing the same files (open, fstat, read, hex, one write).
# hyperfine alternates the two in each round; medians over all rounds. Then the
# in-process shares of the read, the rows and the JSON (show_json_bench).
# Usage: bench/measure_show.sh BUILD_DIR [ROUNDS] [RUNS_PER_ROUND]
set -euo pipefail

build=${1:?build folder, e.g. build/release}
rounds=${2:-8}
runs=${3:-10}
tool="$PWD/$build/src/cli/duskmarrow-character"
floor="$PWD/$build/bench/show_floor"
parts="$PWD/$build/bench/show_json_bench"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export XDG_DATA_HOME="$work/data"

# One character of 661 bytes (both presence bytes 0xFF), and 2,000 copies.
"$parts" --benchmark_list_tests >/dev/null
head -c 661 /dev/urandom >"$work/one.chr"
printf '\xff\xff' | dd of="$work/one.chr" bs=1 seek=562 conv=notrunc status=none
mkdir "$work/many"
for i in $(seq -w 1 2000); do cp "$work/one.chr" "$work/many/c$i.chr"; done
cd "$work"
many_files=$(cd many && printf 'many/%s ' *.chr)
"$tool" show --json one.chr >/dev/null
"$floor" one.chr >/dev/null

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
quiet_hyperfine() { hyperfine --shell=none --style=none "$@" 2>"$work/hyperfine.log" >/dev/null || { cat "$work/hyperfine.log" >&2; exit 1; }; }

for case in one many; do
  if [ $case = one ]; then files=one.chr; else files=$many_files; fi
  quiet_hyperfine --warmup 3 --runs 1 "$tool show --json $files" "$floor $files"
  for round in $(seq "$rounds"); do
    quiet_hyperfine --runs "$runs" --export-json "$work/$case$round.json" \
      --command-name tool --command-name floor "$tool show --json $files" "$floor $files"
    times_of tool "$work/$case$round.json" >>"$work/$case.tool"
    times_of floor "$work/$case$round.json" >>"$work/$case.floor"
  done
done

# Per file, in process: nanoseconds of the read, the rows' view, the JSON text.
"$parts" --benchmark_repetitions=5 --benchmark_report_aggregates_only=true \
  --benchmark_format=csv 2>/dev/null >"$work/parts.csv"
part() { awk -F, -v name="\"showJson_$1_median\"" '$1 == name { print $3 }' "$work/parts.csv"; }

echo "show --json, medians of $((rounds * runs)) runs each ($rounds rounds of $runs), against the goals:"
awk -v t1="$(median <"$work/one.tool")" -v f1="$(median <"$work/one.floor")" \
    -v tm="$(median <"$work/many.tool")" -v fm="$(median <"$work/many.floor")" \
    -v read="$(part read)" -v rows="$(part rows)" -v json="$(part json)" '
  function line(ratio, goal, limit, what, t, f) {
    printf "%-8s%-9s%-40s%-12s%s%s\n", sprintf("%.2fx", ratio), goal, what, t, f,
      (limit == 0 || ratio <= limit ? "" : "   MISSED")
  }
  function ms(s) { return sprintf("%.2f ms", s * 1000) }
  BEGIN {
    printf "%-8s%-9s%-40s%-12s%s\n", "ratio", "goal", "measure", "tool", "floor"
    line(t1 / f1, "<=1.5x", 1.5, "one 661-byte file, start to exit", ms(t1), ms(f1))
    line(tm / fm, "<=3x", 3, "2,000 files in one call, start to exit", ms(tm), ms(fm))
    n = 2000e-9
    printf "Of the 2,000 files (%s): the reads %s (%.0f %%), the rows %s (%.0f %%), the JSON %s (%.0f %%)\n",
      ms(tm), ms(read * n), 100 * read * n / tm, ms(rows * n), 100 * rows * n / tm, ms(json * n), 100 * json * n / tm
  }'
