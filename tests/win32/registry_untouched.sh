#!/usr/bin/env bash
# The editor writes nothing into the registry: the registry (HKCU and HKLM)
# after a run that opens a character and closes is the one before it, but for
# wine's own keys (Software\Wine) and the system's state of its devices
# (HKLM\System, where wine's display driver notes the screen whenever a
# program starts). Runs in the caller's $WINEPREFIX:
#   tests/win32/registry_untouched.sh BUILD_DIR
set -euo pipefail
build=${1:?build folder, e.g. build/windows}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export_registry() {
  local root
  for root in HKCU HKLM; do
    wine reg export "$root" "$(winepath -w "$work/$1-$root.reg")" /y </dev/null >/dev/null
  done
}
export_registry before
timeout 60 wine "$build/tests/win32/win32_automation_client.exe" \
  "$(winepath -w "$build/src/win32/duskmarrow-editor.exe")" </dev/null >/dev/null
export_registry after
python3 - "$work" <<'PYTHON'
import pathlib, sys
work = pathlib.Path(sys.argv[1])

def sections(path):
    """The keys of a .reg export with their values, wine's and the devices' left out."""
    keys, current = {}, None
    for line in path.read_bytes().decode("utf-16").splitlines():
        if line.startswith("[") and line.endswith("]"):
            current = line[1:-1]
            keys[current] = []
        elif current is not None and line.strip():
            keys[current].append(line)
    return {k: v for k, v in keys.items()
            if "\\Software\\Wine" not in k and not k.startswith("HKEY_LOCAL_MACHINE\\System")}

changed = []
for root in ("HKCU", "HKLM"):
    before = sections(work / f"before-{root}.reg")
    after = sections(work / f"after-{root}.reg")
    changed += [k for k in sorted(set(before) | set(after)) if before.get(k) != after.get(k)]
if changed:
    print("the editor changed the registry: " + ", ".join(changed))
    sys.exit(1)
PYTHON
