#!/usr/bin/env bash
# Installs everything the build and the tests need on a fresh Debian machine.
set -euo pipefail
export DEBIAN_FRONTEND=noninteractive
# The package tools' answers are read below: each runs in the C locale.
SUDO=""; [ "$(id -u)" -eq 0 ] || SUDO=sudo
need=()
for p in cmake ninja-build g++-mingw-w64-x86-64-posix g++-mingw-w64-i686-posix \
         binutils-mingw-w64-x86-64 binutils-mingw-w64-i686 wine wine64 locales \
         unixodbc unixodbc-dev odbc-postgresql postgresql fonts-wqy-zenhei xvfb \
         imagemagick fonts-wine \
         googletest iproute2 procps zip clang libclang-rt-dev; do
  LC_ALL=C dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'ok installed' || need+=("$p")
done
if [ ${#need[@]} -gt 0 ]; then
  $SUDO apt-get update -qq
  $SUDO apt-get install -y -qq --no-install-recommends "${need[@]}"
fi
# wine32 makes /usr/bin/wine pick a 32-bit loader these machines cannot run.
if LC_ALL=C dpkg-query -W -f='${Status}' wine32 2>/dev/null | grep -q 'ok installed'; then
  $SUDO apt-get remove -y -qq wine32
fi
if ! LC_ALL=C locale -a 2>/dev/null | grep -qi '^zh_CN.utf8$'; then
  grep -q '^zh_CN.UTF-8 UTF-8' /etc/locale.gen 2>/dev/null || echo 'zh_CN.UTF-8 UTF-8' | $SUDO tee -a /etc/locale.gen >/dev/null
  $SUDO locale-gen zh_CN.UTF-8 >/dev/null
fi
