#!/usr/bin/env bash
# Builds the deliverables: the 32-bit (i686) programs, statically linked, with
# their version resources, into dist/:
#
#   scripts/release.sh
#
#   dist/Dorvane.exe, dist/Pellmar.exe      stripped copies of the release build
#   dist/tavro-setup-<version>.zip           both programs
#
# <version> is the product version of Dorvane's version resource. The build
# folder is $TAVRO_RELEASE_BUILD_DIR (default build/release). Every program is
# checked with check-deliverables.sh before it is stripped and after.
set -euo pipefail
repo=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=$(realpath -m "${TAVRO_RELEASE_BUILD_DIR:-$repo/build/release}")
dist=$repo/dist
"$repo/scripts/install-deps.sh"

version=$(sed -n 's/^[[:space:]]*VALUE "ProductVersion", "\([0-9.]*\)".*/\1/p' "$repo/resources/Dorvane.rc" | head -n 1)
[ -n "$version" ] || { echo "release: no ProductVersion in resources/Dorvane.rc" >&2; exit 1; }

# The programs the tree builds (a program not written yet is left out).
mapfile -t programs < <(sed -n 's/^add_executable(\([A-Za-z0-9_]*\) WIN32.*/\1/p' \
  "$repo"/server-config/CMakeLists.txt "$repo"/client-config/CMakeLists.txt 2>/dev/null)
[ ${#programs[@]} -gt 0 ] || { echo "release: no program found in the tree" >&2; exit 1; }

[ -f "$build/build.ninja" ] ||
  cmake -S "$repo" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
        -DCMAKE_TOOLCHAIN_FILE="$repo/cmake/mingw-i686.cmake" -DTAVRO_BUILD_TESTS=OFF >/dev/null
cmake --build "$build" --target "${programs[@]}"

# The build's programs still have their symbols: their floating-point code is
# checked here, before the copies are stripped.
"$repo/scripts/check-deliverables.sh" "$build/bin"

rm -rf "$dist"
mkdir -p "$dist"
for program in "${programs[@]}"; do
  i686-w64-mingw32-strip -o "$dist/$program.exe" "$build/bin/$program.exe"
done
"$repo/scripts/check-deliverables.sh" --version "$version" "$dist"

zip_name=tavro-setup-$version.zip
( cd "$dist" && zip -q -X "$zip_name" "${programs[@]/%/.exe}" )
echo "release: $dist/$zip_name (${programs[*]}, version $version)"
