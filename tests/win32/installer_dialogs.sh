#!/usr/bin/env bash
# The installer as a player meets it: its tables hold the pages that wixl cannot write (read with
# msiinfo); a double-click installs through them and starts the editor from
# the last page; a rebuild of the same version installed over it leaves one
# uninstall entry, with its install location; the uninstall leaves no empty
# %LOCALAPPDATA%\Programs behind. Builds the installer (scripts/package-windows)
# and runs in the caller's $WINEPREFIX (scripts/in-wine):
#   tests/win32/installer_dialogs.sh BUILD_DIR
set -euo pipefail
build=$(realpath "${1:?build folder, e.g. build/windows}")
cd "$(dirname "$0")/../.."
fail() { echo "installer: $*"; exit 1; }

msi=$(scripts/package-windows | tail -n 1)
table() { msiinfo export "$msi" "$1" | tr -d '\r'; }
tables=$(msiinfo tables "$msi")
for table in Dialog Control ControlEvent EventMapping TextStyle CheckBox; do
  grep -qx "$table" <<<"$tables" || fail "the package has no $table table"
done
ui=$(table InstallUISequence)
for page in WelcomeDlg ProgressDlg ExitDlg UserExitDlg FatalErrorDlg MaintenanceDlg; do
  grep -q "^$page"$'\t' <<<"$ui" || fail "$page is not in the installer's sequence"
done
table Upgrade | grep -P '\t513\t\tWIX_UPGRADE_DETECTED$' >/dev/null ||
  fail "a build of the same version does not replace the one installed"
table CustomAction | grep -P '^SetInstallLocation\t51\tARPINSTALLLOCATION\t' >/dev/null ||
  fail "the uninstall entry gets no install location"

local_data=$(wine cmd /c echo %LOCALAPPDATA% </dev/null | tr -d '\r')
programs=$(winepath -u "$local_data\\Programs")
[ ! -e "$programs" ] || fail "$programs is there before the install; the test needs a fresh prefix"

# What the uninstall entries of the product say, one "name|location" a line.
entries() {
  local root
  for root in HKCU HKLM; do
    wine reg query "$root\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall" /s </dev/null 2>/dev/null |
      tr -d '\r' || true
  done | awk '
    /^HKEY_/ { if (name != "") print name "|" location; name = ""; location = "" }
    /^ +DisplayName +REG_SZ/ { sub(/^ +DisplayName +REG_SZ +/, ""); name = $0 }
    /^ +InstallLocation +REG_SZ/ { sub(/^ +InstallLocation +REG_SZ +/, ""); location = $0 }
    END { if (name != "") print name "|" location }' | grep '^Duskmarrow character editor|' || true
}

timeout 240 wine "$build/tests/win32/win32_installer_client.exe" "$(winepath -w "$msi")" </dev/null ||
  fail "the installation through its pages failed"
[ -f "$programs/Duskmarrow/duskmarrow-editor.exe" ] || fail "the editor is not in $programs/Duskmarrow"
[ "$(entries | wc -l)" -eq 1 ] || fail "not one uninstall entry after the install: $(entries)"
entries | grep -qF "|$local_data\\Programs\\Duskmarrow\\" || fail "the install location is not the folder: $(entries)"

# A rebuild of the same version: another product code, the same entry.
rebuilt=$(scripts/package-windows | tail -n 1)
timeout 120 wine msiexec /i "$(winepath -w "$rebuilt")" /qn </dev/null || fail "the rebuild did not install"
[ "$(entries | wc -l)" -eq 1 ] || fail "two uninstall entries after a rebuild of the same version: $(entries)"

timeout 120 wine msiexec /x "$(winepath -w "$rebuilt")" /qn </dev/null || fail "the uninstall failed"
[ -z "$(entries)" ] || fail "the uninstall left its entry: $(entries)"
[ ! -e "$programs" ] || fail "the uninstall left $programs: $(ls -A "$programs")"
echo "installer: pages shown, editor started, one entry with its location, nothing left"
