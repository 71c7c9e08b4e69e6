#!/usr/bin/env bash
# Builds both architectures: build/x64 (tested under Wine) and build/x86 (the
# 32-bit deliverable, built and linked only: these machines cannot run it).
#   scripts/build.sh [x64|x86|all]
set -euo pipefail
repo=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
which=${1:-all}
configure() { # dir toolchain tests
  [ -f "$repo/build/$1/build.ninja" ] ||
    cmake -S "$repo" -B "$repo/build/$1" -G Ninja -DCMAKE_BUILD_TYPE=Release \
          -DCMAKE_TOOLCHAIN_FILE="$repo/cmake/$2" -DTAVRO_BUILD_TESTS="$3" >/dev/null
  cmake --build "$repo/build/$1"
}
if [ "$which" = x64 ] || [ "$which" = all ]; then configure x64 mingw-x86_64.cmake ON; fi
if [ "$which" = x86 ] || [ "$which" = all ]; then configure x86 mingw-i686.cmake OFF; fi
