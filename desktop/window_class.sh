#!/usr/bin/env bash
# Starts the editor on the display given, prints its window's X11 class
# (WM_CLASS's second string) and ends it. Usage: window_class.sh EDITOR
set -uo pipefail
"$1" >/dev/null 2>&1 &
editor=$!
trap 'kill "$editor" 2>/dev/null; wait "$editor" 2>/dev/null' EXIT
for _ in $(seq 100); do
  window=$(xwininfo -root -tree 2>/dev/null | awk '/"Duskmarrow - Editor/ { print $1; exit }')
  if [ -n "$window" ]; then
    xprop -id "$window" WM_CLASS | sed -n 's/^WM_CLASS(STRING) = "[^"]*", "\([^"]*\)"$/\1/p'
    exit 0
  fi
  sleep 0.1
done
exit 1
