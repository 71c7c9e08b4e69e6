#!/usr/bin/env bash
# Checks the 32-bit deliverables as a Windows machine will see them:
#
#   scripts/check-deliverables.sh [--version X.Y.Z.W] [DIR]
#
# For each program the source tree builds (Dorvane, Pellmar), DIR/<name>.exe
# (DIR defaults to build/x86/bin) must be
# - a PE32 file for i386 with the GUI subsystem (2);
# - importing at load time only libraries on Windows' list of known system
#   libraries (KnownDLLs), which Windows never takes from the program's folder
#   (the MinGW runtime is linked in statically). Any other library (ODBC32.dll,
#   odbccp32.dll) the programs load from the system folder themselves: delay-
#   loaded or by full path; delay-loaded imports are not in the import table;
# - carrying an application manifest (resource type 24, id 1) that asks for
#   administrator rights (requireAdministrator), so that Windows neither starts
#   them without the rights nor redirects their machine-wide writes;
# - for Dorvane, when the file still has its symbols: computing the caption
#   gradient with SSE2 (addsd) and not on the x87 unit, so that it rounds as the
#   64-bit build does (a stripped copy is checked through its build);
# - with --version: carrying a version resource whose file version is X.Y.Z.W.
set -euo pipefail
# The tools' output is read below: in the C locale, not the user's.
export LC_ALL=C
repo=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
objdump=${OBJDUMP:-i686-w64-mingw32-objdump}

version=""
if [ "${1:-}" = --version ]; then version=$2; shift 2; fi
dir=${1:-$repo/build/x86/bin}

# Windows' known system libraries (HKLM\System\CurrentControlSet\Control\
# Session Manager\KnownDLLs): always taken from the system folder.
known_dlls="kernel32 user32 gdi32 advapi32 msvcrt ws2_32 shell32 ole32 oleaut32 comdlg32
shlwapi imm32 rpcrt4 setupapi psapi nsi normaliz wldap32 difxapi imagehlp msctf sechost clbcatq"

# The programs of the tree: each add_executable(NAME WIN32 ...) under
# server-config/ and client-config/. A program not written yet is not expected.
mapfile -t programs < <(sed -n 's/^add_executable(\([A-Za-z0-9_]*\) WIN32.*/\1/p' \
  "$repo"/server-config/CMakeLists.txt "$repo"/client-config/CMakeLists.txt 2>/dev/null)
[ ${#programs[@]} -gt 0 ] || { echo "check-deliverables: no program found in the tree" >&2; exit 1; }

file_version() { # the value that follows "FileVersion" in the UTF-16 strings
  strings -el "$1" | sed -n '/^FileVersion$/{n;p;q}'
}

# Prints the manifest resource (type 24, id 1) of the PE file $1, whose headers
# (objdump -p) are $2; prints nothing when there is none.
manifest_of() {
  local exe=$1 headers=$2 leaf addr size image_base section
  # The resource tree as objdump prints it: types, then names, then languages,
  # each level indented further; a leaf gives the data's address and size.
  leaf=$(awk '
    { rest = substr($0, length($1) + 1); match(rest, /^ */); depth = RLENGTH }
    /Entry: ID:/ && depth == 3 { type = $4 }
    /Entry: ID:/ && depth == 5 { name = $4 }
    /Leaf: Addr:/ && type == "0x000018," && name == "0x000001," { print $4, $6; exit }
  ' < <(sed -n '/^The .rsrc Resource Directory section:/,/^$/p' <<<"$headers"))
  [ -n "$leaf" ] || return 0
  read -r addr size <<<"${leaf//,/}"
  image_base=$(awk '$1 == "ImageBase" { print $2 }' <<<"$headers")
  # .rsrc: its address in memory and its offset in the file.
  section=$("$objdump" -h "$exe" | awk '$2 == ".rsrc" { print $4, $6 }')
  [ -n "$image_base" ] && [ -n "$section" ] || return 0
  local vma file_offset
  read -r vma file_offset <<<"$section"
  tail -c +$((0x$file_offset + addr - (0x$vma - 0x$image_base) + 1)) "$exe" | head -c $((size))
}

# The instructions of Dorvane's caption gradient, CGradientCaptionCtrl::DrawItem;
# nothing when the file has no symbols.
gradient_instructions() {
  "$objdump" -d -C --no-show-raw-insn "$1" |
    awk '/^[0-9a-f]+ <CGradientCaptionCtrl::DrawItem\(/ { inside = 1; next }
         /^[0-9a-f]+ </ { inside = 0 }
         inside { split($0, cols, "\t"); split(cols[2], words, " "); if (words[1] != "") print words[1] }'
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
      if ! grep -qw -- "$base" <<<"$known_dlls"; then
        problems+=("imports $dll at load time, which is not a known system library (Windows would take it from the program's folder first)")
      fi
    done < <(sed -n 's/^[[:space:]]*DLL Name: //p' <<<"$headers")
    grep -q 'requestedExecutionLevel level="requireAdministrator"' <(manifest_of "$exe" "$headers") ||
      problems+=("no manifest (type 24, id 1) asking for requireAdministrator")
    if [ "$program" = Dorvane ]; then
      instructions=$(gradient_instructions "$exe")
      if [ -z "$instructions" ]; then
        echo "check-deliverables: $program.exe has no symbols: its floating-point code is not checked"
      elif ! grep -qx addsd <<<"$instructions" || grep -q '^f' <<<"$instructions"; then
        problems+=("the caption gradient is not computed with SSE2 (x87 instructions: $(grep '^f' <<<"$instructions" | sort -u | tr '\n' ' '))")
      fi
    fi
    if [ -n "$version" ]; then
      found=$(file_version "$exe")
      [ "$found" = "$version" ] ||
        problems+=("file version '${found:-none}' instead of $version (no version resource?)")
    fi
  fi
  if [ ${#problems[@]} -eq 0 ]; then
    imports=$(sed -n 's/^[[:space:]]*DLL Name: //p' <<<"$headers" | tr '\n' ' ')
    echo "check-deliverables: $program.exe ok (PE32 i386 GUI, requireAdministrator; imports at load time ${imports% })"
    passed=$((passed + 1))
  else
    for p in "${problems[@]}"; do echo "check-deliverables: $exe: $p" >&2; done
    failed=$((failed + 1))
  fi
done
echo "check-deliverables: $passed passed, $failed failed"
[ "$failed" -eq 0 ]
