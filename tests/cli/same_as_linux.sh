#!/usr/bin/env bash
# The Windows tool under wine against the Linux tool, with the same FILE
# argument: show --json through a pipe prints the same bytes, and set makes
# the same file and says the same.
#   tests/cli/same_as_linux.sh LINUX_TOOL WINDOWS_TOOL MAKE_CHARACTER
set -Eeuo pipefail
# Never the user's own prefix: scripts/test makes a private one.
: "${WINEPREFIX:?set WINEPREFIX to a scratch wine prefix}"
export WINEDEBUG=-all
linux=$(realpath "$1")
windows=$(realpath "$2")
make_character=$(realpath "$3")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# A step that fails says which, with what either tool said into its file.
trap 'echo "same_as_linux.sh: line $LINENO failed: $BASH_COMMAND" >&2
      for out in "$work"/*.out; do [ -e "$out" ] && sed "s|^|${out##*/}: |" "$out" >&2; done' ERR
cd "$work"
export XDG_DATA_HOME=$work/data
"$make_character" hero.chr
cp hero.chr linux.chr
cp hero.chr windows.chr

"$linux" show --json hero.chr >linux.json
wine "$windows" show --json hero.chr | cat >windows.json
cmp linux.json windows.json

"$linux" set linux.chr Level=50 "Stat Points=5" class=Sorceress >linux.out 2>&1
wine "$windows" set windows.chr Level=50 "Stat Points=5" class=Sorceress 2>&1 | cat >windows.out
cmp linux.out windows.out
cmp linux.chr windows.chr
! cmp -s hero.chr windows.chr
echo "same bytes: show --json ($(wc -c <linux.json) bytes), set ($(wc -c <linux.chr) bytes)"
