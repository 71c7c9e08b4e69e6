#!/usr/bin/env bash
# Runs a command inside the test bench:
#
#   [TAVRO_BUILD_DIR=build/x64] with-test-env.sh CMD [ARGS...]
#
# - Wine prefix $TAVRO_BUILD_DIR/wineprefix (created when absent, see setup-prefix.sh)
#   with the installer stand-in $TAVRO_BUILD_DIR/bin/sqlsrv_standin.dll
# - a fresh PostgreSQL fixture in $TAVRO_BUILD_DIR/pgfixture (see pg-fixture.sh),
#   its env.sh sourced (ODBC ini files, port, sa password, psql variables)
# - one persistent wineserver for the whole run, so each Wine process starts fast
# CMD's exit status is returned; the server and the wineserver are always stopped.
set -euo pipefail

[ $# -ge 1 ] || { echo "usage: $0 CMD [ARGS...]" >&2; exit 2; }

scripts=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
repo=$(dirname "$scripts")
export TAVRO_BUILD_DIR; TAVRO_BUILD_DIR=$(realpath -m "${TAVRO_BUILD_DIR:-$repo/build/x64}")
export TAVRO_STANDIN_DLL=$TAVRO_BUILD_DIR/bin/sqlsrv_standin.dll
export WINEPREFIX=$TAVRO_BUILD_DIR/wineprefix
export WINEARCH=win64
export LC_ALL=zh_CN.UTF-8
export WINEDEBUG=${WINEDEBUG:--all}
# Messages of the host's libraries (libpq, psqlodbc) in English: in Chinese they
# would reach the GBK programs as UTF-8 bytes. Wine's own language stays Chinese.
export LANGUAGE=en
pgfixture=$TAVRO_BUILD_DIR/pgfixture

# shellcheck disable=SC2317  # called through the trap
cleanup() {
  "$scripts/pg-fixture.sh" stop "$pgfixture" || true
  wineserver -k 2>/dev/null || true
}
trap cleanup EXIT
trap 'exit 130' INT
trap 'exit 143' TERM

if [ ! -f "$WINEPREFIX/system.reg" ]; then
  "$scripts/setup-prefix.sh" "$WINEPREFIX"
fi

"$scripts/pg-fixture.sh" start "$pgfixture"
# shellcheck source=/dev/null
. "$pgfixture/env.sh"

wineserver -p
# winepath answers with a path, not a message: it runs in Wine's locale like
# every Wine process of the prefix (a C locale would misread non-ASCII paths).
export TAVRO_CONFIGDSN_LOG; TAVRO_CONFIGDSN_LOG=$(winepath -w "$TAVRO_BUILD_DIR/configdsn.log")
rm -f "$TAVRO_BUILD_DIR/configdsn.log"

set +e
"$@"
status=$?
set -e
exit $status
