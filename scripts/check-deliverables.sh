#!/usr/bin/env bash
# Checks the 32-bit deliverables as a Windows machine will see them:
#
#   scripts/check-deliverables.sh [--version X.Y.Z.W] [DIR]
#
# For each program the source tree builds (Dorvane, Pellmar), DIR/<name>.exe
# (DIR defaults to build/x86/bin) must be
# - a PE32 file for i386 with the GUI subsystem (2);
# - importing system DLLs only (the MinGW runtime is linked in statically), and
#   not odbccp32.dll, which the programs load by name when they need it;
# - with --version: carrying a version resource whose file version is X.Y.Z.W.
set -euo pipefail
repo=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
objdump=${OBJDUMP:-i686-w64-mingw32-objdump}

version=""
if [ "${1:-}" = --version ]; then version=$2; shift 2; fi
dir=${1:-$repo/build/x86/bin}

# DLLs that every Windows installation has.
allowed_dlls="kernel32 user32 gdi32 advapi32 msvcrt ws2_32 wsock32 odbc32 comctl32
comdlg32 shell32 ole32 oleaut32 version winmm shlwapi imm32 uxtheme"

# The programs of the tree: each add_executable(NAME WIN32 ...) under
# server-config/ and client-config/. A program not written yet is not expected.
mapfile -t programs < <(sed -n 's/^add_executable(\([A-Za-z0-9_]*\) WIN32.*/\1/p' \
  "$repo"/server-config/CMakeLists.txt "$repo"/client-config/CMakeLists.txt 2>/dev/null)
[ ${#programs[@]} -gt 0 ] || { echo "check-deliverables: no program found in the tree" >&2; exit 1; }

file_version() { # the value that follows "FileVersion" in the UTF-16 strings
  strings -el "$1" | sed -n '/^FileVersion$/{n;p;q}'
}

passed=0; failed=0
for program in "${programs[@]}"; do
  exe=$dir/$program.exe
  problems=()
  if [ ! -f "$exe" ]; then
    problems+=("missing")
  else
    headers=$("$objdump" -p "$exe" 2>&1) || problems+=("not readable by $objdump")
    grep -q 'file format pei-i386' <<<"$headers" || problems+=("not a PE file for i386")
    grep -Eq '^Magic[[:space:]]+010b' <<<"$headers" || problems+=("not PE32")
    grep -Eq '^Subsystem[[:space:]]+00000002' <<<"$headers" || problems+=("subsystem is not GUI (2)")
    while read -r dll; do
      base=$(tr '[:upper:]' '[:lower:]' <<<"${dll%.[dD][lL][lL]}")
      if [ "$base" = odbccp32 ]; then
        problems+=("imports $dll (it must be loaded at run time)")
      elif ! grep -qw -- "$base" <<<"$allowed_dlls"; then
        problems+=("imports $dll, which is not a system DLL")
      fi
    done < <(sed -n 's/^[[:space:]]*DLL Name: //p' <<<"$headers")
    if [ -n "$version" ]; then
      found=$(file_version "$exe")
      [ "$found" = "$version" ] ||
        problems+=("file version '${found:-none}' instead of $version (no version resource?)")
    fi
  fi
  if [ ${#problems[@]} -eq 0 ]; then
    imports=$(sed -n 's/^[[:space:]]*DLL Name: //p' <<<"$headers" | tr '\n' ' ')
    echo "check-deliverables: $program.exe ok (PE32 i386 GUI; imports ${imports% })"
    passed=$((passed + 1))
  else
    for p in "${problems[@]}"; do echo "check-deliverables: $exe: $p" >&2; done
    failed=$((failed + 1))
  fi
done
echo "check-deliverables: $passed passed, $failed failed"
[ "$failed" -eq 0 ]
