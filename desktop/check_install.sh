#!/usr/bin/env bash
# Installs the build into a scratch prefix and checks what lands there
# (check_desktop_files.sh). Usage: check_install.sh BUILD_DIR APP_ID
set -euo pipefail
build=$1
id=$2
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT

cmake --install "$build" --prefix "$prefix" >/dev/null
"$(dirname "$0")/check_desktop_files.sh" "$prefix" "$id"
