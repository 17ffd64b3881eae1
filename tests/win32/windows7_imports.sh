#!/usr/bin/env bash
# Every function the programs import at load time is one that Windows 7 has
# (tests/win32/windows7_functions.txt), as the README promises: a program that
# imports a newer function does not start there at all.
#   tests/win32/windows7_imports.sh PROGRAM.exe...
set -euo pipefail
known=$(dirname "$0")/windows7_functions.txt
status=0
for program in "$@"; do
  newer=$(x86_64-w64-mingw32-objdump -p "$program" | awk '
      /^\tDLL Name:/ { dll = tolower($3); next }
      /^\tvma:/ { next }
      dll != "" && /^\t[0-9a-f]+\t/ { print dll, $NF }
      /^$/ { dll = "" }' | sort -u | comm -23 - <(grep -v '^#' "$known" | sort -u))
  if [ -n "$newer" ]; then
    echo "$(basename "$program") imports what Windows 7 may lack:" $newer
    status=1
  fi
done
exit "$status"
