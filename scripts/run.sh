#!/usr/bin/env bash
# Builds and starts one of the programs under Wine (code page 936):
#   scripts/run.sh [Dorvane|Pellmar]
# Without a display it runs on a virtual one (Xvfb) and saves a screenshot
# to build/run/<program>.png after a few seconds.
set -euo pipefail
repo=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
program=${1:-Dorvane}
"$repo/scripts/install-deps.sh"
"$repo/scripts/build.sh" x64
export WINEPREFIX=$repo/build/run/wineprefix WINEARCH=win64 LC_ALL=zh_CN.UTF-8 WINEDEBUG=-all
if [ ! -f "$WINEPREFIX/system.reg" ]; then
  mkdir -p "$WINEPREFIX"
  WINEDLLOVERRIDES="mscoree,mshtml=" wineboot -i >/dev/null 2>&1
  for face in 宋体 SimSun; do
    wine reg add 'HKLM\Software\Microsoft\Windows NT\CurrentVersion\FontSubstitutes' \
      /v "$face" /d 'WenQuanYi Zen Hei' /f >/dev/null 2>&1
  done
  wineserver -w
fi
exe=$repo/build/x64/bin/$program.exe
if [ -n "${DISPLAY:-}" ]; then
  exec wine "$exe"
fi
mkdir -p "$repo/build/run"
xvfb-run -a -s '-screen 0 800x600x24' bash -c '
  wine explorer /desktop=Tavro,640x480 "$1" & pid=$!
  sleep 6
  import -window root "$2" 2>/dev/null || xwd -root -silent | convert xwd:- "$2" 2>/dev/null || true
  wineserver -k; wait $pid 2>/dev/null || true' _ "$exe" "$repo/build/run/$program.png"
echo "screenshot: build/run/$program.png"
