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
exe=$repo/build/x64/bin/$program.exe
if [ -n "${DISPLAY:-}" ]; then
  "$repo/scripts/setup-display-prefix.sh" "$WINEPREFIX"
  exec wine "$exe"
fi
mkdir -p "$repo/build/run"
xvfb-run -a -s '-screen 0 800x600x24' bash -c '
  "$1/scripts/setup-display-prefix.sh" "$WINEPREFIX"
  wine reg add "HKCU\\Software\\Wine\\Explorer\\Desktops" /v Tavro /d 640x480 /f >/dev/null 2>&1
  # The desktop takes its size when it is made: start again with the new one.
  wineserver -k; wineserver -w
  (cd "$(dirname "$2")" && exec wine explorer /desktop=Tavro,640x480 "$(basename "$2")") & pid=$!
  sleep 6
  import -window root -crop 640x480+0+0 +repage "$3"
  wineserver -k; wait $pid 2>/dev/null || true' _ "$repo" "$exe" "$repo/build/run/$program.png"
echo "screenshot: build/run/$program.png"
