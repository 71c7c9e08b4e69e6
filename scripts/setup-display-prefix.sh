#!/usr/bin/env bash
# Prepares a Wine prefix for showing the programs on a display (Wine's X11
# driver, unlike the tests' null driver):
#
#   setup-display-prefix.sh PREFIX
#
# Idempotent: the prefix is booted once, the settings written every time.
set -euo pipefail
export WINEPREFIX=${1:?usage: $0 PREFIX} WINEARCH=win64 WINEDEBUG=${WINEDEBUG:--all}
export LC_ALL=zh_CN.UTF-8

# The prefix: booted once; the registry values are written every time.
if [ ! -f "$WINEPREFIX/system.reg" ]; then
  mkdir -p "$WINEPREFIX"
  # No Mono / Gecko download prompts, no menu entries on the host.
  WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d" wineboot -i >/dev/null 2>&1
  wineserver -w
fi
# Wine draws the caption buttons with Marlett (Debian fonts-wine); this Wine
# does not find it in its data folder, so the prefix gets a copy.
if [ -f /usr/share/wine/fonts/marlett.ttf ]; then
  cp /usr/share/wine/fonts/marlett.ttf "$WINEPREFIX/drive_c/windows/Fonts/"
fi
# - the dialogs' font 宋体 drawn with WenQuanYi Zen Hei, its monospaced cut:
#   like 宋体 it draws Latin letters half as wide as Chinese ones, so the
#   dialog units and the texts fit the controls as they do on Windows
# - every process on the desktop "Tavro", so that the driver sees the windows
# - no crash debugger: a crash ends the program instead of hanging in winedbg
regfile=$(mktemp "$WINEPREFIX/drive_c/screenshots.XXXXXX.reg")
{
  printf '\xff\xfe'
  iconv -f UTF-8 -t UTF-16LE <<'EOF'
Windows Registry Editor Version 5.00

[HKEY_LOCAL_MACHINE\Software\Microsoft\Windows NT\CurrentVersion\FontSubstitutes]
"宋体"="WenQuanYi Zen Hei Mono"
"SimSun"="WenQuanYi Zen Hei Mono"

[HKEY_CURRENT_USER\Software\Wine\Explorer]
"Desktop"="Tavro"

[HKEY_LOCAL_MACHINE\Software\Microsoft\Windows NT\CurrentVersion\AeDebug]
"Debugger"=""

EOF
} >"$regfile"
wine regedit /S "$(winepath -w "$regfile")" >/dev/null 2>&1
rm -f "$regfile"
wineserver -k 2>/dev/null || true
wineserver -w
