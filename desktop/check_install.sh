#!/usr/bin/env bash
# Installs the build into a scratch prefix and checks that the executable, the
# desktop entry, the metainfo and the icon land in the standard places and pass
# the freedesktop validators. Usage: check_install.sh BUILD_DIR APP_ID
set -euo pipefail
build=$1
id=$2
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT

cmake --install "$build" --prefix "$prefix" >/dev/null

status=0
for file in bin/duskmarrow-editor \
            share/applications/$id.desktop \
            share/metainfo/$id.metainfo.xml \
            share/icons/hicolor/32x32/apps/$id.png; do
  if [ ! -s "$prefix/$file" ]; then
    echo "not installed: $file" >&2
    status=1
  fi
done
desktop-file-validate "$prefix/share/applications/$id.desktop" || status=1
appstreamcli validate --no-net "$prefix/share/metainfo/$id.metainfo.xml" || status=1
exit $status
