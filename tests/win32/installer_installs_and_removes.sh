#!/usr/bin/env bash
# The MSI installs both programs for the user with a Start-menu entry and an
# uninstall entry, the installed editor shows a character and closes when an
# automation client presses "Close", and the uninstall removes the programs.
# Builds the installer (scripts/package-windows) and runs in the caller's
# $WINEPREFIX (scripts/in-wine):
#   tests/win32/installer_installs_and_removes.sh BUILD_DIR
set -euo pipefail
build=$(realpath "${1:?build folder, e.g. build/windows}")
cd "$(dirname "$0")/../.."
msi=$(winepath -w "$(scripts/package-windows | tail -n 1)")
local_data=$(wine cmd /c echo %LOCALAPPDATA% </dev/null | tr -d '\r')
start_menu="$(winepath -u "$(wine cmd /c echo %APPDATA% </dev/null | tr -d '\r')")/Microsoft/Windows/Start Menu/Programs"
folder=$(winepath -u "$local_data\\Programs\\Duskmarrow")
timeout 120 wine msiexec /i "$msi" /qn </dev/null || { echo "msiexec /i failed"; exit 1; }
[ -f "$folder/duskmarrow-editor.exe" ] && [ -f "$folder/duskmarrow-character.exe" ] ||
  { echo "the programs are not in $folder"; exit 1; }
[ -f "$start_menu/Duskmarrow character editor.lnk" ] || { echo "no Start-menu entry"; exit 1; }
wine reg query 'HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall' /s </dev/null 2>/dev/null |
  grep -q 'Duskmarrow character editor' ||
  wine reg query 'HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall' /s </dev/null 2>/dev/null |
  grep -q 'Duskmarrow character editor' || { echo "no uninstall entry"; exit 1; }
timeout 60 wine "$build/tests/win32/win32_automation_client.exe" \
  "$local_data\\Programs\\Duskmarrow\\duskmarrow-editor.exe" </dev/null >/dev/null ||
  { echo "the installed editor did not show the character and close"; exit 1; }
timeout 120 wine msiexec /x "$msi" /qn </dev/null || { echo "msiexec /x failed"; exit 1; }
[ ! -e "$folder/duskmarrow-editor.exe" ] && [ ! -e "$start_menu/Duskmarrow character editor.lnk" ] ||
  { echo "the uninstall left the programs or the Start-menu entry"; exit 1; }
