#!/usr/bin/env bash
# The Win32 window's start-up under wine: the time from process start until
# the window and all its controls have painted their first frame and the
# program has ended, for the editor (win32_first_frame_editor, Form1Window as
# duskmarrow-editor.exe builds it), for its floor (win32_first_frame_controls:
# the same window and controls made in plain Win32 from the form's description)
# and for a bare Win32 window of the same size and font (win32_first_frame_bare,
# informative). Medians over ROUNDS rounds of the three, side by side, in a
# private X server and wine prefix whose services stay up (scripts/in-wine), so
# that wine's own start is paid alike by all. Goal: within 1.05x of the floor.
# Usage: bench/measure_startup_wine.sh [ROUNDS] [RUNS_PER_ROUND]
set -euo pipefail
cd "$(dirname "$0")/.."

rounds=${1:-6}
runs=${2:-5}
cmake --preset windows >/dev/null
cmake --build --preset windows --target win32_first_frame_editor win32_first_frame_controls \
  win32_first_frame_bare >/dev/null
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
scripts/in-wine bash -s "$work" "$rounds" "$runs" <<'MEASURE'
set -euo pipefail
work=$1 rounds=$2 runs=$3
editor=build/windows/bench/win32/win32_first_frame_editor.exe
bare=build/windows/bench/win32/win32_first_frame_bare.exe
controls=build/windows/bench/win32/win32_first_frame_controls.exe
# Each program prints when it painted its first frame, in ms since its process
# was created; a round runs both, so that a busy spell falls on both alike.
for _ in 1 2 3; do wine "$editor" >/dev/null; wine "$controls" >/dev/null; wine "$bare" >/dev/null; done
for round in $(seq "$rounds"); do
  for _ in $(seq "$runs"); do
    wine "$editor" </dev/null | tr -d '\r' >>"$work/editor.times"
    wine "$controls" </dev/null | tr -d '\r' >>"$work/controls.times"
    wine "$bare" </dev/null | tr -d '\r' >>"$work/bare.times"
  done
done
median() {
  sort -g | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}
e=$(median <"$work/editor.times")
c=$(median <"$work/controls.times")
b=$(median <"$work/bare.times")
awk -v e="$e" -v c="$c" -v b="$b" 'BEGIN {
  printf "%-36s %10s %10s %7s %6s\n", "start to first frame (wine)", "editor ms", "floor ms", "ratio", "goal"
  r = e / c
  printf "%-36s %10.1f %10.1f %6.2fx %5.2fx%s\n", "against the same controls", e, c, r, 1.05, (r <= 1.05 ? "" : "  MISSED")
  printf "%-36s %10.1f %10.1f %6.2fx %6s\n", "against a bare window", e, b, e / b, "(info)"
}'
MEASURE
