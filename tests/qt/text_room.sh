#!/usr/bin/env bash
# Runs the text-room tests in a private X server, with the desktop asking for
# larger text: a platform theme (qt6ct) whose font has POINTS points, or the X
# resources' Xft.dpi. Exits 77 (skipped) where qt6ct or xrdb is missing.
#   text_room.sh theme POINTS TESTS    text_room.sh dpi DPI TESTS
set -uo pipefail
mode=$1 number=$2 tests=$3
case $mode in
  theme) needs=qt6ct ;;
  dpi) needs=xrdb ;;
  *) echo "unknown mode $mode" >&2; exit 2 ;;
esac
if ! command -v "$needs" >/dev/null || ! command -v xvfb-run >/dev/null; then
  echo "skipped: needs $needs (Debian's ${needs/xrdb/x11-xserver-utils}) and xvfb-run"
  exit 77
fi
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
export XDG_CONFIG_HOME=$scratch/config
unset QT_QPA_PLATFORMTHEME QT_SCALE_FACTOR QT_FONT_DPI QT_SCREEN_SCALE_FACTORS
if [ "$mode" = theme ]; then
  mkdir -p "$XDG_CONFIG_HOME/qt6ct"
  cat >"$XDG_CONFIG_HOME/qt6ct/qt6ct.conf" <<END
[Fonts]
general="Liberation Sans,$number,-1,5,400,0,0,0,0,0,0,0,0,0,0,1"
fixed="Liberation Mono,$number,-1,5,400,0,0,0,0,0,0,0,0,0,0,1"
END
  export QT_QPA_PLATFORMTHEME=qt6ct
  export DUSKMARROW_EXPECTED_SCALE=$(awk "BEGIN { print $number / 8 }")
else
  export DUSKMARROW_EXPECTED_SCALE=$(awk "BEGIN { print $number / 96 }")
fi
# The X server forgets its resources when its last client leaves: xprop stays
# connected (it has printed the root window's properties) while the resources
# are set and the tests run.
xvfb-run -a -s "-screen 0 1280x1024x24" bash -c '
  if [ "$1" = dpi ]; then
    xprop -root -spy >"$4/holder" & holder=$!
    for _ in $(seq 50); do
      [ -s "$4/holder" ] || { sleep 0.1; continue; }
      printf "Xft.dpi:\t%s\n" "$2" | xrdb -nocpp -merge
      xrdb -query | grep -q "^Xft.dpi:" && break
      sleep 0.1
    done
  fi
  QT_QPA_PLATFORM=xcb "$3"; status=$?
  [ -n "${holder:-}" ] && kill "$holder"
  exit "$status"' bash "$mode" "$number" "$tests" "$scratch"
