#!/usr/bin/env bash
# Installs what is missing, builds both architectures and runs every test
# under Wine against the test bench (Wine prefix, PostgreSQL, installer stand-in).
set -euo pipefail
repo=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
"$repo/scripts/install-deps.sh"
"$repo/scripts/build.sh" all
# A fresh prefix each run: the tests see the registry as a new machine has it.
rm -rf "$repo/build/x64/wineprefix"
TAVRO_BUILD_DIR="$repo/build/x64" "$repo/scripts/with-test-env.sh" \
  ctest --test-dir "$repo/build/x64" --output-on-failure "$@"
# The 32-bit deliverables: GUI programs that need nothing but system DLLs.
"$repo/scripts/check-deliverables.sh" "$repo/build/x86/bin"
# A short fuzz pass over the pure pieces (native build, sanitizers on).
"$repo/scripts/fuzz.sh" 30
