#!/usr/bin/env bash
# The stages are functions run through timed, which shellcheck cannot follow.
# shellcheck disable=SC2317
# The README's two commands on a fresh machine: debootstraps a minimal Debian 12
# (bookworm, --variant=minbase, from the Debian mirror apt uses here) into
# FOLDER/root, adds git, clones this repository's HEAD (committed work only) and
# runs, in a chroot as root with `env -i HOME=/root PATH=...` (no locale, no
# TERM, no display) and standard input from /dev/null, first `scripts/run` until
# its window is up, then `scripts/test`. Prints each stage's time, the skipped
# tests with their reasons, and what each command left in ~ and /tmp.
#   tests/tools/fresh_machine.sh [FOLDER]     (default /var/tmp/duskmarrow-fresh)
# Needs root; takes half an hour or more; not run by scripts/test. Everything it
# mounts is unmounted at its end, also when it fails; FOLDER stays for a look
# (logs/ holds each stage's output) and is removed by the next run.
set -euo pipefail
cd "$(dirname "$0")/../.."

if [ "$(id -u)" -ne 0 ]; then
  echo "fresh_machine.sh: needs root (debootstrap, chroot, mount)" >&2
  exit 1
fi
base=$(realpath -m "${1:-/var/tmp/duskmarrow-fresh}")
root=$base/root
logs=$base/logs
marker=$base/.duskmarrow-fresh-machine

mounts_under() {
  findmnt -rn -o TARGET | awk -v root="$1" 'index($0, root "/") == 1 || $0 == root' | sort -r
}
if [ -e "$base" ] && [ ! -e "$marker" ]; then
  echo "$base exists and is not a fresh machine of this script; not touching it" >&2
  exit 1
elif [ -n "$(mounts_under "$base")" ]; then
  echo "something is still mounted under $base" >&2
  exit 1
fi
rm -rf "$base"
mkdir -p "$logs"
touch "$marker"

# The Debian mirror of bookworm in apt's sources (one-line or deb822 form),
# and the one of its security updates.
debian_source() {
  local suite=$1 file files=()
  for file in /etc/apt/sources.list /etc/apt/sources.list.d/*.list /etc/apt/sources.list.d/*.sources; do
    [ -f "$file" ] && files+=("$file")
  done
  [ ${#files[@]} -gt 0 ] || return 0
  awk -v suite="$suite" '
      function check() { if (uris != "" && (" " suites " ") ~ (" " suite " ")) { print uris; found = 1; exit } }
      FNR == 1 { check(); uris = ""; suites = "" }
      /^[[:space:]]*#/ { next }
      /^deb[[:space:]]/ {
        sub(/\[[^]]*\][[:space:]]*/, "")
        if ($3 == suite) { print $2; found = 1; exit }
        next
      }
      /^URIs:/ { uris = $2 }
      /^Suites:/ { sub(/^Suites:[[:space:]]*/, ""); suites = $0 }
      /^[[:space:]]*$/ { check(); uris = ""; suites = "" }
      END { if (!found) check() }' "${files[@]}"
}
mirror=$(debian_source bookworm)
mirror=${mirror:-http://deb.debian.org/debian}
security=$(debian_source bookworm-security)

stage_times=()
timed() {
  local name=$1 started=$SECONDS
  shift
  echo "== $name ($(date -u +%H:%M:%S) UTC)"
  "$@"
  stage_times+=("$(printf '%-34s %5d s' "$name" $((SECONDS - started)))")
}

in_chroot() {
  chroot "$root" /usr/bin/env -i HOME=/root PATH=/usr/sbin:/usr/bin:/sbin:/bin "$@" </dev/null
}

chroot_processes() {
  local proc
  for proc in /proc/[0-9]*; do
    [ "$(readlink "$proc/root" 2>/dev/null)" = "$root" ] && echo "${proc#/proc/}"
  done
  return 0
}

cleanup() {
  local status=$? pids target
  pids=$(chroot_processes)
  if [ -n "$pids" ]; then
    # shellcheck disable=SC2086
    kill -TERM $pids 2>/dev/null || true
    sleep 2
    pids=$(chroot_processes)
    # shellcheck disable=SC2086
    [ -z "$pids" ] || kill -KILL $pids 2>/dev/null || true
    sleep 1
  fi
  # Deepest first: whatever a test left mounted, then the machine's own mounts.
  for target in $(mounts_under "$root"); do
    umount "$target" 2>/dev/null || umount -l "$target" || echo "could not unmount $target" >&2
  done
  exit "$status"
}
trap cleanup EXIT

make_machine() {
  scripts/setup debootstrap
  debootstrap --variant=minbase bookworm "$root" "$mirror" >"$logs/debootstrap.log" 2>&1 || {
    tail -n 20 "$logs/debootstrap.log" >&2
    return 1
  }
  {
    echo "deb $mirror bookworm main"
    echo "deb $mirror bookworm-updates main"
    [ -z "$security" ] || echo "deb $security bookworm-security main"
  } >"$root/etc/apt/sources.list"
  cp /etc/resolv.conf "$root/etc/resolv.conf"
  # As in every chroot: packages do not start their services here.
  printf '#!/bin/sh\nexit 101\n' >"$root/usr/sbin/policy-rc.d"
  chmod 755 "$root/usr/sbin/policy-rc.d"
}

mount_machine() {
  # Its root a mount point, as a machine's is, so that tests can make a
  # private mount namespace (making / private fails where it is none).
  mount --bind "$root" "$root"
  mount -t proc proc "$root/proc"
  mount -t sysfs sysfs "$root/sys"
  mount --bind /dev "$root/dev"
  mount --bind /dev/pts "$root/dev/pts"
  mount -t tmpfs -o mode=1777 shm "$root/dev/shm"
  mount -t tmpfs -o mode=1777 tmp "$root/tmp"
}

add_git() {
  if ! in_chroot DEBIAN_FRONTEND=noninteractive apt-get update -qq >"$logs/git.log" 2>&1 ||
    ! in_chroot DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends \
      git ca-certificates >>"$logs/git.log" 2>&1; then
    tail -n 20 "$logs/git.log" >&2
    return 1
  fi
}

clone() {
  git bundle create "$root/root/duskmarrow-editor.bundle" HEAD 2>"$logs/clone.log"
  in_chroot git -C /root clone -q duskmarrow-editor.bundle duskmarrow-editor >>"$logs/clone.log" 2>&1
  rm "$root/root/duskmarrow-editor.bundle"
  echo "cloned $(git rev-parse --short HEAD) ($(git log -1 --format=%s | cut -c1-60))"
}

# What a command left in ~ and /tmp (the clone itself not counted).
listing() {
  (cd "$root" && find root tmp -path root/duskmarrow-editor -prune -o -print | LC_ALL=C sort) >"$logs/$1.list"
}
left_behind() {
  local what
  what=$(LC_ALL=C comm -13 "$logs/$1.list" "$logs/$2.list")
  if [ -n "$what" ]; then
    echo "$3 left in ~ or /tmp:"
    local path
    while IFS= read -r path; do
      # systemd-tmpfiles makes some (/root/.ssh) when a package pulls systemd in.
      if grep -qsE "^[^#]*[[:space:]]/$path([[:space:]]|$)" "$root"/usr/lib/tmpfiles.d/*.conf; then
        echo "  /$path (a tmpfiles.d rule of an installed package)"
      else
        echo "  /$path"
      fi
    done <<<"$what"
  else
    echo "$3 left nothing in ~ or /tmp"
  fi
}

editor=$root/root/duskmarrow-editor/build/release/duskmarrow-editor
editor_process() {
  local proc
  for proc in /proc/[0-9]*; do
    [ "$(readlink "$proc/exe" 2>/dev/null)" = "$editor" ] && { echo "${proc#/proc/}"; return 0; }
  done
  return 1
}

# scripts/run with no display: the window must come up in its private X server
# (seen by xwininfo on that server), then the editor is ended. It shares the
# host's network, for the packages, and so for a few seconds its display
# number with the host's X servers.
run_editor() {
  local run pid="" display xauthority waited=0
  chroot "$root" /usr/bin/env -i -C /root/duskmarrow-editor HOME=/root PATH=/usr/sbin:/usr/bin:/sbin:/bin \
    scripts/run </dev/null >"$logs/run.log" 2>&1 &
  run=$!
  until pid=$(editor_process); do
    kill -0 "$run" 2>/dev/null || { tail -n 20 "$logs/run.log" >&2; echo "scripts/run ended without a window" >&2; return 1; }
    sleep 2
  done
  display=$(tr '\0' '\n' <"/proc/$pid/environ" | sed -n 's/^DISPLAY=//p')
  xauthority=$(tr '\0' '\n' <"/proc/$pid/environ" | sed -n 's/^XAUTHORITY=//p')
  until in_chroot DISPLAY="$display" XAUTHORITY="$xauthority" xwininfo -root -tree 2>/dev/null |
    grep -q '"Duskmarrow - Editor v1.5 (beta)"'; do
    waited=$((waited + 1))
    if [ "$waited" -ge 60 ] || ! kill -0 "$pid" 2>/dev/null; then
      tail -n 20 "$logs/run.log" >&2
      echo "no window of the editor on $display" >&2
      kill "$pid" 2>/dev/null
      return 1
    fi
    sleep 1
  done
  echo "the window is up on the private display $display"
  kill -TERM "$pid"
  wait "$run" || true
  local rest
  rest=$(chroot_processes)
  [ -z "$rest" ] || { echo "left running after the editor ended: $(ps -o comm= -p "${rest//$'\n'/,}" | tr '\n' ' ')" >&2; return 1; }
}

# In a network namespace of its own, with only the loopback: X servers listen
# on abstract sockets, which a chroot shares with the host, so the private X
# servers of the tests here and of other runs on the host would take each
# other's display numbers. scripts/run has installed every package by now.
# Sets test_status, which becomes this script's exit status once all is reported.
test_status=0
run_tests() {
  # shellcheck disable=SC2016
  unshare --net -- sh -c 'ip link set lo up && exec chroot "$1" /usr/bin/env -i -C /root/duskmarrow-editor \
    HOME=/root PATH=/usr/sbin:/usr/bin:/sbin:/bin scripts/test' sh "$root" </dev/null >"$logs/test.log" 2>&1 ||
    test_status=$?
  echo "scripts/test exited with $test_status; its last line: $(tail -n 1 "$logs/test.log")"
}

timed "debootstrap bookworm minbase" make_machine
mount_machine
timed "git added" add_git
timed "clone" clone
listing before-run
timed "scripts/run (window up)" run_editor
listing after-run
timed "scripts/test" run_tests
listing after-test

{
  echo "Fresh machine: Debian $(cat "$root/etc/debian_version") minbase from $mirror, $(nproc) cores, load $(cut -d' ' -f1-3 /proc/loadavg) at the end"
  printf '%s\n' "${stage_times[@]}"
  echo "Within scripts/test:"
  grep -E '^(dev|asan|windows): built and tested in|^fuzz: built and run in|^package: (PASS|FAIL)' "$logs/test.log" | sed 's/^/  /'
  sed -n '/^Skipped, with the reasons:$/,$p' "$logs/test.log" | sed '$d'
  tail -n 1 "$logs/test.log"
  left_behind before-run after-run "scripts/run"
  left_behind after-run after-test "scripts/test"
} | tee "$logs/summary.txt"
exit "$test_status"
