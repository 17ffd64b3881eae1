#!/usr/bin/env bash
# The window and its Backups dialog start scaled to a screen of 144 and of 192
# DPI (the prefix's LogPixels, read when a program starts), every text of the
# dialog with the room it needs, also as a system without the per-monitor DPI
# functions has it; then the prefix is back at 96. Runs
# in the caller's $WINEPREFIX (scripts/in-wine):
#   tests/win32/starts_at_higher_dpi.sh BUILD_DIR
set -euo pipefail
build=$(realpath "${1:?build folder, e.g. build/windows}")
cd "$(dirname "$0")/../.."
status=0
for dpi in 144 192; do
  scripts/wine-prefix "$dpi"
  for older in "" 1; do
    DUSKMARROW_NO_PER_MONITOR_DPI=$older DUSKMARROW_SCREEN_DPI=$dpi timeout 60 \
      wine "$build/tests/win32/win32_window_tests.exe" \
      --gtest_filter=Form1Test.StartsScaledToTheScreensDpi:BackupsDialogTest.StartsScaledToTheScreensDpi* \
      </dev/null || status=1
  done
done
scripts/wine-prefix 96
exit "$status"
