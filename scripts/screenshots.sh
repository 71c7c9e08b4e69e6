#!/usr/bin/env bash
# Takes the README's pictures of both programs:
#
#   [TAVRO_BUILD_DIR=build/x64] scripts/screenshots.sh [OUTDIR]     (default docs/images/)
#
# Writes to OUTDIR:
#   dorvane-wizard.png   the wizard at its data-source step
#   dorvane-about.png    the wizard's about box
#   pellmar.png          the workstation dialog (server address 127.0.0.1)
#   pellmar-about.png    the workstation dialog's about box
#   pellmar-diagnose.png the diagnosis dialog after a run on a healthy network
#
# The programs run under Xvfb in a Wine prefix of their own (build/screenshots/
# wineprefix) with Wine's X11 driver and a virtual desktop, which gives the
# windows their frames. A small Windows program of ours (tests/fixtures/
# screenshot-driver/driver.c) finds the windows by caption and posts the
# commands.
#
# The diagnosis runs on the healthy network of tests/support/run-net-isolated.sh
# (answering-server): its wineserver, which opens the programs' sockets, runs
# in a network namespace whose server peer answers every echo request, also
# those to 127.0.0.1, and listens on the database and system-server ports. No
# packet leaves the machine. Raw sockets and namespaces need root.
set -euo pipefail

scripts=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
repo=$(dirname "$scripts")
outdir=$(realpath -m "${1:-$repo/docs/images}")
build=$(realpath -m "${TAVRO_BUILD_DIR:-$repo/build/x64}")
work=$repo/build/screenshots

die() { echo "screenshots: $*" >&2; exit 1; }

for tool in Xvfb import wine wineserver x86_64-w64-mingw32-gcc-posix iconv; do
  command -v "$tool" >/dev/null || die "$tool is missing (scripts/install-deps.sh installs it)"
done
[ "$(id -u)" -eq 0 ] || die "run as root: the diagnosis needs raw sockets and network namespaces"

# The programs, and the driver built next to the pictures' prefix.
if [ -f "$build/build.ninja" ]; then
  cmake --build "$build" --target Dorvane Pellmar >/dev/null
elif [ -z "${TAVRO_BUILD_DIR:-}" ]; then
  "$scripts/build.sh" x64 >/dev/null
else
  die "$build is not a configured build folder"
fi
mkdir -p "$work/bin" "$outdir"
x86_64-w64-mingw32-gcc-posix -O2 -Wall -Wextra -finput-charset=UTF-8 -fexec-charset=GBK -static \
  -o "$work/driver.exe" "$repo/tests/fixtures/screenshot-driver/driver.c"

# Copies of the programs, so that the workstation's settings file beside its
# program is ours: the dialog then opens with the loopback address filled in.
cp "$build/bin/Dorvane.exe" "$build/bin/Pellmar.exe" "$work/bin/"
printf 'ServerPort=30015\r\nSQLPort=1433\r\nServerIP=127.0.0.1\r\nHost=\r\nWcid=\r\n\r\n' >"$work/bin/TavroSet.dat"

export WINEPREFIX=$work/wineprefix WINEARCH=win64 WINEDEBUG=-all
export LC_ALL=zh_CN.UTF-8 # GetACP() == 936
unset WAYLAND_DISPLAY

# A virtual X display as large as the largest desktop below.
xvfb_pid=
net_pid=
# shellcheck disable=SC2317  # called through the trap
cleanup() {
  wineserver -k 2>/dev/null || true
  # The network ends with its wineserver.
  if [ -n "$net_pid" ]; then wait "$net_pid" 2>/dev/null || true; fi
  if [ -n "$xvfb_pid" ]; then kill "$xvfb_pid" 2>/dev/null || true; wait "$xvfb_pid" 2>/dev/null || true; fi
}
trap cleanup EXIT
trap 'exit 130' INT
trap 'exit 143' TERM
rm -f "$work/display"
Xvfb -displayfd 3 -screen 0 640x600x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
xvfb_pid=$!
for _ in $(seq 50); do [ -s "$work/display" ] && break; sleep 0.1; done
[ -s "$work/display" ] || die "Xvfb did not start (see $work/xvfb.log)"
export DISPLAY; DISPLAY=:$(head -n1 "$work/display")

"$repo/scripts/setup-display-prefix.sh" "$WINEPREFIX"

drive() { wine "$work/driver.exe" "$@"; }

# Starts the wineserver on the healthy network of run-net-isolated.sh and
# points the workstation's settings file at that network's server.
start_wineserver_on_healthy_network() {
  rm -f "$work/server"
  # shellcheck disable=SC2016  # expanded by the shell on that network
  "$repo/tests/support/run-net-isolated.sh" --command answering-server bash -c \
    'wineserver -p && echo "$TAVRO_ANSWERING_SERVER" >"$1" && exec wineserver -w' bash "$work/server" &
  net_pid=$!
  for _ in $(seq 100); do [ -s "$work/server" ] && break; sleep 0.1; done
  [ -s "$work/server" ] || die "the wineserver did not start on the healthy network"
  printf 'ServerPort=30015\r\nSQLPort=1433\r\nServerIP=%s\r\nHost=\r\nWcid=\r\n\r\n' "$(cat "$work/server")" \
    >"$work/bin/TavroSet.dat"
}

# Starts PROGRAM on a fresh virtual desktop of SIZE (WxH) and waits for WINDOW.
# With a fourth argument "healthy-network", on that network.
start_on_desktop() { # PROGRAM SIZE WINDOW [healthy-network]
  # The size is also the registry's, so that whichever process comes first
  # (the driver may) makes the desktop as large.
  wine reg add 'HKCU\Software\Wine\Explorer\Desktops' /v Tavro /d "$2" /f >/dev/null 2>&1
  wineserver -k 2>/dev/null || true
  wineserver -w
  if [ "${4:-}" = healthy-network ]; then start_wineserver_on_healthy_network; fi
  desktop_size=$2
  (cd "$work/bin" && exec wine explorer "/desktop=Tavro,$desktop_size" "$1.exe" >"$work/$1.log" 2>&1) &
  drive wait "$3" 60000 || die "$1: window '$3' did not appear (see $work/$1.log)"
}

# Draws WINDOW as the active one and saves the desktop as OUTDIR/FILE.
shoot() { # WINDOW FILE
  drive activate "$1" || die "window '$1' is gone"
  sleep 1 # let the windows finish painting
  import -window root -crop "$desktop_size+0+0" +repage -strip "$outdir/$2"
  echo "$outdir/$2"
}

# Opens WINDOW's about box through its system command.
open_about() { # WINDOW ABOUT_WINDOW
  drive syscmd "$1" 0x10
  drive wait "$2" 10000 || die "the about box '$2' did not open"
}

start_on_desktop Dorvane 640x480 dorvane
shoot dorvane dorvane-wizard.png
open_about dorvane dorvane-about
shoot dorvane-about dorvane-about.png

# The diagnosis dialog is about 570 pixels high.
start_on_desktop Pellmar 640x600 pellmar
shoot pellmar pellmar.png
open_about pellmar pellmar-about
shoot pellmar-about pellmar-about.png
drive command pellmar-about 1 # IDOK
drive gone pellmar-about 10000 || die "the about box did not close"

# The diagnosis of the healthy network's server.
start_on_desktop Pellmar 640x600 pellmar healthy-network
drive click pellmar 1007 # IDC_DIAGNOSE
drive wait diagnose 10000 || die "the diagnosis dialog did not open"
drive click diagnose 1002 # IDC_START
# The start button is disabled while the run lasts.
drive disabled diagnose 1002 5000 || die "the diagnosis did not start"
drive enabled diagnose 1002 60000 || echo "screenshots: the diagnosis still runs after 60 s" >&2
shoot diagnose pellmar-diagnose.png
