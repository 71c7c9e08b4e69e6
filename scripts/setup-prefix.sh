#!/usr/bin/env bash
# Creates (or refreshes) the 64-bit Wine prefix the tests run in.
#
#   TAVRO_STANDIN_DLL=/path/to/sqlsrv_standin.dll setup-prefix.sh PREFIX_DIR
#
# - headless: the null graphics driver, so windows and dialogs work without X
# - font substitutes 宋体 / SimSun -> WenQuanYi Zen Hei Mono: like 宋体 it draws
#   digits half as wide as Chinese characters, so three digits fit an octet
#   field of the address control and addresses can be typed
# - the installer stand-in as set-up library of the "SQL Server" driver, so
#   SQLConfigDataSource(..., "SQL Server", ...) ends up in its log (Wine 8.0 loads
#   the library named by "Driver", later versions the one named by "Setup")
# - no crash debugger: a crashing program ends at once instead of hanging in winedbg
# The prefix is booted only when absent; the registry values are written every time.
set -euo pipefail

[ $# -eq 1 ] || { echo "usage: TAVRO_STANDIN_DLL=DLL $0 PREFIX_DIR" >&2; exit 2; }
: "${TAVRO_STANDIN_DLL:?TAVRO_STANDIN_DLL must name the installer stand-in DLL}"

mkdir -p "$1"
export WINEPREFIX; WINEPREFIX=$(cd "$1" && pwd)
export WINEARCH=win64
export LC_ALL=zh_CN.UTF-8            # GetACP() == 936
export WINEDEBUG=${WINEDEBUG:--all}
standin=$(realpath -m "$TAVRO_STANDIN_DLL")

# Whatever happens below, leave no wineserver of this prefix behind.
trap 'wineserver -k 2>/dev/null || true' EXIT

if [ ! -f "$WINEPREFIX/system.reg" ]; then
  # No Mono / Gecko download prompts, no menu entries on the host.
  WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d" wineboot -i >/dev/null 2>&1
fi

# Registry values, imported in one regedit run from a UTF-16 .reg file (the
# Chinese value name must survive whatever the ANSI code page is).
standin_win=$(winepath -w "$standin" 2>/dev/null)
[ -n "$standin_win" ] || { echo "setup-prefix: winepath failed for $standin" >&2; exit 1; }
reg_escape() { local s=${1//\\/\\\\}; printf '%s' "${s//\"/\\\"}"; }
regfile=$(mktemp "$WINEPREFIX/drive_c/setup-prefix.XXXXXX.reg")
{
  printf '\xff\xfe'
  iconv -f UTF-8 -t UTF-16LE <<EOF
Windows Registry Editor Version 5.00

[HKEY_CURRENT_USER\\Software\\Wine\\Drivers]
"Graphics"="null"

[HKEY_LOCAL_MACHINE\\Software\\Microsoft\\Windows NT\\CurrentVersion\\FontSubstitutes]
"宋体"="WenQuanYi Zen Hei Mono"
"SimSun"="WenQuanYi Zen Hei Mono"

[HKEY_LOCAL_MACHINE\\Software\\ODBC\\ODBCINST.INI\\SQL Server]
"Driver"="$(reg_escape "$standin_win")"
"Setup"="$(reg_escape "$standin_win")"

[HKEY_LOCAL_MACHINE\\Software\\Microsoft\\Windows NT\\CurrentVersion\\AeDebug]
"Debugger"=""

EOF
} > "$regfile"
wine regedit /S "$(winepath -w "$regfile")" >/dev/null 2>&1
rm -f "$regfile"

# The desktop process started by wineboot keeps the old graphics driver until
# the wineserver restarts; the EXIT trap stops it (the registry is saved then).
