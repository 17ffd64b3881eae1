#!/usr/bin/env bash
# Checks an installed tree (a prefix such as /usr): the executable, the desktop
# entry, the metainfo and the icons are in the standard places and pass the
# freedesktop validators. Usage: check_desktop_files.sh PREFIX APP_ID
set -uo pipefail
prefix=$1
id=$2

status=0
for file in bin/duskmarrow-editor \
            share/applications/$id.desktop \
            share/metainfo/$id.metainfo.xml \
            share/icons/hicolor/32x32/apps/$id.png \
            share/icons/hicolor/128x128/apps/$id.png; do
  if [ ! -s "$prefix/$file" ]; then
    echo "not installed: $file" >&2
    status=1
  fi
done
desktop-file-validate "$prefix/share/applications/$id.desktop" || status=1
appstreamcli validate --no-net "$prefix/share/metainfo/$id.metainfo.xml" || status=1
exit $status
