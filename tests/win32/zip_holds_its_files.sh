#!/usr/bin/env bash
# The Windows zip holds the window, the tool, the tool's text and the licence,
# nothing else, and both programs need the system's DLLs alone, no DLL of the
# compiler. Builds the zip (scripts/package-windows):
#   tests/win32/zip_holds_its_files.sh
set -euo pipefail
cd "$(dirname "$0")/../.."
zip=$(scripts/package-windows | tail -n 2 | head -n 1)
[ "$(unzip -Z1 "$zip" | LC_ALL=C sort | tr '\n' ' ')" = "LICENSE.txt duskmarrow-character.exe duskmarrow-character.txt duskmarrow-editor.exe " ] || {
  echo "the Windows zip holds other files than LICENSE.txt, duskmarrow-character.exe, duskmarrow-character.txt and duskmarrow-editor.exe"
  exit 1
}
unpacked=$(mktemp -d)
trap 'rm -rf "$unpacked"' EXIT
unzip -q "$zip" -d "$unpacked"
for program in duskmarrow-editor.exe duskmarrow-character.exe; do
  others=$(x86_64-w64-mingw32-objdump -p "$unpacked/$program" | sed -n 's/^\s*DLL Name: //p' |
    grep -viE '^(advapi32|comctl32|comdlg32|gdi32|kernel32|msvcrt|ole32|shell32|user32)\.dll$' || true)
  [ -z "$others" ] || { echo "$program needs DLLs beyond the system's: $others"; exit 1; }
done
