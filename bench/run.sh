#!/usr/bin/env bash
# Benchmarks of the programs, each a ratio measured in one run on this machine
# under the test bench's Wine and PostgreSQL (scripts/with-test-env.sh).
# Printed for the reader; nothing here passes or fails.
#
#   bench/run.sh
#
# - startup:   Dorvane's start to its first window / a bare dialog program's
# - apply:     the data-source step's apply (click to outcome) / a minimal ODBC
#              program that connects and lists the tables
# - diagnosis: one diagnosis run (start to finish) / its floor of pauses
#
# The programs come from $TAVRO_BUILD_DIR (default build/x64, built when
# missing); the probes are built into $TAVRO_BENCH_BUILD_DIR (default
# build/bench) with the same MinGW toolchain.
set -euo pipefail
bench=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
repo=$(dirname "$bench")
export TAVRO_BUILD_DIR; TAVRO_BUILD_DIR=$(realpath -m "${TAVRO_BUILD_DIR:-$repo/build/x64}")
out=$(realpath -m "${TAVRO_BENCH_BUILD_DIR:-$repo/build/bench}")
runs=${TAVRO_BENCH_RUNS:-5}

if [ "${1:-}" != --inside ]; then
  if [ ! -f "$TAVRO_BUILD_DIR/bin/Dorvane.exe" ] && [ "$TAVRO_BUILD_DIR" = "$repo/build/x64" ]; then
    "$repo/scripts/build.sh" x64
  fi
  mkdir -p "$out"
  cc=x86_64-w64-mingw32-gcc-posix
  flags=(-O2 -Wall -static -static-libgcc)
  for probe in startup_probe apply_probe diagnose_probe; do
    $cc "${flags[@]}" -mconsole -o "$out/$probe.exe" "$bench/$probe.c"
  done
  $cc "${flags[@]}" -mconsole -o "$out/odbc_tables.exe" "$bench/odbc_tables.c" -lodbc32
  x86_64-w64-mingw32-windres -i "$bench/bare_dialog.rc" -O coff -o "$out/bare_dialog.res.o"
  $cc "${flags[@]}" -mwindows -o "$out/bare_dialog.exe" "$bench/bare_dialog.c" "$out/bare_dialog.res.o"
  # The apply needs a password that the wizard's password rule accepts: the
  # bench's PostgreSQL login gets this one.
  TAVRO_SA_PASSWORD=${TAVRO_BENCH_SA_PASSWORD:-Bench#Pass2026x} \
    exec "$repo/scripts/with-test-env.sh" "$bench/run.sh" --inside
fi

# --- inside the test bench -------------------------------------------------
# Wine keeps the bench's locale (code page 936); the text tools that read the
# probes' answers run in the C locale.
win() { winepath -w "$1" 2>/dev/null; }
probe() { wine "$out/$1.exe" "${@:2}" 2>/dev/null | tr -d '\r'; }
ratio() { LC_ALL=C awk -v a="$1" -v b="$2" 'BEGIN { if (b > 0) printf "%.2f", a / b; else print "n/a" }'; }
median() { LC_ALL=C sort -n | LC_ALL=C awk '{ v[NR] = $1 } END { if (NR == 0) exit 1; print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

dorvane=$TAVRO_BUILD_DIR/bin/Dorvane.exe
pellmar=$TAVRO_BUILD_DIR/bin/Pellmar.exe
echo "bench: $runs runs each, medians; Wine $(wine --version 2>/dev/null), $(nproc) cores"

# Start-up: Dorvane (registers its data source, writes its registry values,
# shows the wizard) against a bare dialog from a resource template.
started=$(probe startup_probe "$runs" "$(win "$dorvane")" "$(win "$out/bare_dialog.exe")" || true)
read -r _ dorv bare window <<<"$started" || true
if [ -n "${bare:-}" ]; then
  echo "startup:   Dorvane ${dorv} ms / bare dialog ${bare} ms = $(ratio "$dorv" "$bare")  (first window: $window)"
else
  echo "startup:   not available (${started:-no window})"
fi

# The data-source step's apply against connecting and listing the tables.
floor_times=()
for _ in $(seq "$runs"); do
  t=$(probe odbc_tables tavro sa "$TAVRO_SA_PASSWORD" | LC_ALL=C awk '$1 == "odbc" { print $2 }')
  [ -n "$t" ] && floor_times+=("$t")
done
odbc=$(printf '%s\n' "${floor_times[@]}" | median || true)
applied=$(probe apply_probe "$runs" "$(win "$dorvane")" sa "$TAVRO_SA_PASSWORD" "$TAVRO_PG_PORT" || true)
apply_ms=$(LC_ALL=C awk '$1 == "apply" && $2 ~ /^[0-9.]+$/ { print $2 }' <<<"$applied")
if [ -n "$apply_ms" ] && [ -n "$odbc" ]; then
  outcome=$(LC_ALL=C sed -n 's/^apply [0-9.]* //p' <<<"$applied")
  echo "apply:     data-source step ${apply_ms} ms / connect and list tables ${odbc} ms = $(ratio "$apply_ms" "$odbc")  (outcome: $outcome)"
else
  echo "apply:     not available yet (${applied:-no answer}; connect and list tables ${odbc:-failed} ms)"
fi

# One diagnosis of this machine's loopback address, with the bench's database
# port, against the pauses it must spend.
if [ -f "$pellmar" ]; then
  folder=$out/pellmar
  rm -rf "$folder" && mkdir -p "$folder"
  cp "$pellmar" "$folder/"
  printf 'ServerPort=30015\r\nSQLPort=%s\r\nServerIP=127.0.0.1\r\nHost=bench\r\nWcid=\r\n\r\n' \
    "$TAVRO_PG_PORT" > "$folder/TavroSet.dat"
  diagnosed=$(probe diagnose_probe "$(win "$folder/Pellmar.exe")" || true)
else
  diagnosed="diagnose none: no Pellmar.exe"
fi
read -r _ run_ms floor_ms last <<<"$diagnosed" || true
if [[ "${run_ms:-}" =~ ^[0-9.]+$ ]]; then
  echo "diagnosis: one run ${run_ms} ms / floor of pauses ${floor_ms} ms = $(ratio "$run_ms" "$floor_ms")  (last line: $last)"
else
  echo "diagnosis: not available yet (${diagnosed:-no answer})"
fi
