#!/usr/bin/env bash
# Kills the Windows save under wine (SIGKILL to the wine process) at random
# moments and counts what each kill leaves: a torn character file, files beside
# it, hidden files among the backups. Not a test: it prints the figures.
#   tests/tools/crash_saves_wine.sh SAVE_FOREVER_EXE MAKE_CHARACTER [KILLS]
set -euo pipefail
: "${WINEPREFIX:?set WINEPREFIX to a scratch wine prefix}"
export WINEDEBUG=-all
save_forever=$(realpath "$1")
make_character=$(realpath "$2")
kills=${3:-100}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
mkdir saves data
"$make_character" saves/hero.chr
cp saves/hero.chr original.chr
torn=0 beside=0 hidden_backups=0 unsaved=0
for ((round = 0; round < kills; round++)); do
  before=$(md5sum <saves/hero.chr)
  wine "$save_forever" saves/hero.chr data &
  pid=$!
  # wine starts a program in about 0.15 s; the kill lands in its first saves.
  sleep "0.$((RANDOM % 5 + 2))$((RANDOM % 10))"
  kill -9 "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
  sleep 0.1  # the server closes the killed program's handles
  # Whole: the original's bytes but for the one skill byte the saves turn.
  if [ "$(stat -c %s saves/hero.chr)" != "$(stat -c %s original.chr)" ] ||
    [ "$(cmp -l original.chr saves/hero.chr | wc -l)" -gt 1 ]; then
    torn=$((torn + 1))
  fi
  [ "$(md5sum <saves/hero.chr)" = "$before" ] && unsaved=$((unsaved + 1))
  left=$(find saves -name '.duskmarrow-save.*' | wc -l)
  beside=$((beside + (left > 0 ? 1 : 0)))
  find saves -name '.duskmarrow-save.*' -delete
  hidden=$(find data -name '.duskmarrow-save.*' | wc -l)
  hidden_backups=$((hidden_backups + (hidden > 0 ? 1 : 0)))
  find data -name '.duskmarrow-save.*' -delete
done
echo "$kills kills: $torn torn files, $beside left a file beside the character," \
  "$hidden_backups a hidden file among the backups, $unsaved found the file as before"
