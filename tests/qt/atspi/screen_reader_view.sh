#!/usr/bin/env bash
# Starts the editor on the display of the test run, with a private session bus
# and accessibility bus, and checks what the AT-SPI bus tells a screen reader.
# Exits 77 (skipped) where the bus, its Python bindings or a program named in
# SCREEN_READER_NEEDS are missing, before anything is started. With
# MAKE_CHARACTER, the editor opens the character it writes. Everything it
# starts runs in one process group, ended as a whole.
#   screen_reader_view.sh EDITOR SCRIPT [MAKE_CHARACTER]
set -uo pipefail
editor=$1 script=$2 make_character=${3:-}
launcher=/usr/libexec/at-spi-bus-launcher
python=/usr/bin/python3
for program in ${SCREEN_READER_NEEDS:-}; do
  if [ ! -x "$program" ]; then
    echo "skipped: needs $program (Debian's $(basename "$program"))"
    exit 77
  fi
done
if [ -z "${DISPLAY:-}" ] || ! command -v dbus-run-session >/dev/null || [ ! -x "$launcher" ] ||
  ! "$python" -c 'import gi; gi.require_version("Atspi", "2.0")' 2>/dev/null; then
  echo "skipped: needs DISPLAY, dbus-run-session, at-spi2-core, python3-gi, gir1.2-atspi-2.0"
  exit 77
fi
data_home=$(mktemp -d)
session=
# A daemon the buses started on the test's behalf (the registry) goes with them.
trap '[ -z "$session" ] || kill -KILL -- "-$session" 2>/dev/null; rm -rf "$data_home"' EXIT
export XDG_DATA_HOME=$data_home
# The scripts share a module; its compiled copy stays out of the source tree.
export PYTHONDONTWRITEBYTECODE=1
files=()
if [ -n "$make_character" ]; then
  "$make_character" "$data_home/hero.chr" || exit 1
  files=("$data_home/hero.chr")
fi
# Not exec'd: the trap must still remove the data home and end the group. A
# background child of this shell leads no group, so setsid makes it one, of
# the same id; the daemons write nowhere near ctest's output.
setsid dbus-run-session -- bash -c '
  "$1" --launch-immediately >/dev/null 2>&1 & bus=$!
  QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 timeout 60 "$2" "${@:5}" & editor=$!
  timeout 45 "$3" "$4"; status=$?
  kill "$editor" "$bus" 2>/dev/null; wait
  exit "$status"' bash "$launcher" "$editor" "$python" "$script" "${files[@]}" &
session=$!
wait "$session"
