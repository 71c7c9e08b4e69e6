#!/usr/bin/env bash
# Runs a test program under Wine on a restricted network:
#
#   run-net-isolated.sh MODE PROGRAM [ARGS...]      (inside scripts/with-test-env.sh)
#
#   echo-ignored   a network namespace of its own whose loopback ignores echo
#                  requests (a raw socket then reads only its own requests)
#   silent-server  a network namespace of its own, joined by a veth pair to a
#                  second one at $TAVRO_SILENT_SERVER that ignores echo requests
#   no-raw         no right to open raw sockets
#
# Wine opens sockets in the wineserver, so the wineserver must run under the
# same restriction: the program runs on a prefix of its own
# ($TAVRO_BUILD_DIR/wineprefix-isolated, created when absent) whose wineserver
# is started inside and stopped at the end. TAVRO_NET_MODE tells the program
# which restriction it runs under. No packet leaves the machine.
set -euo pipefail

[ $# -ge 2 ] || { echo "usage: $0 MODE PROGRAM [ARGS...]" >&2; exit 2; }
mode=$1; shift
: "${TAVRO_BUILD_DIR:?run inside scripts/with-test-env.sh}"
scripts=$(cd "$(dirname "${BASH_SOURCE[0]}")/../../scripts" && pwd)

export WINEPREFIX=$TAVRO_BUILD_DIR/wineprefix-isolated
if [ ! -f "$WINEPREFIX/system.reg" ]; then
  "$scripts/setup-prefix.sh" "$WINEPREFIX" >&2
fi
# A wineserver of this prefix that is still running outside would open the sockets.
wineserver -k 2>/dev/null || true
wineserver -w 2>/dev/null || true

export TAVRO_NET_MODE=$mode
export TAVRO_SILENT_SERVER=10.213.0.2

# Runs the program, stops its wineserver, returns the program's status.
run_program='wine "$@"; status=$?; wineserver -k 2>/dev/null; wineserver -w 2>/dev/null; exit $status'

case $mode in
  echo-ignored)
    exec unshare -n bash -c '
      ip link set lo up
      sysctl -qw net.ipv4.icmp_echo_ignore_all=1
      '"$run_program" bash "$@"
    ;;
  silent-server)
    peer=tavro-silent-$$
    ip netns add "$peer"
    trap 'ip netns del "$peer" 2>/dev/null || true' EXIT
    ip netns exec "$peer" sysctl -qw net.ipv4.icmp_echo_ignore_all=1
    unshare -n bash -c '
      peer=$1; shift
      ip link set lo up
      ip link add tvdiag0 type veth peer name tvdiag1 netns "$peer"
      ip addr add 10.213.0.1/30 dev tvdiag0
      ip link set tvdiag0 up
      ip -n "$peer" addr add "$TAVRO_SILENT_SERVER/30" dev tvdiag1
      ip -n "$peer" link set tvdiag1 up
      ip -n "$peer" link set lo up
      '"$run_program" bash "$peer" "$@"
    ;;
  no-raw)
    exec setpriv --inh-caps=-net_raw --bounding-set=-net_raw -- bash -c "$run_program" bash "$@"
    ;;
  *)
    echo "run-net-isolated: unknown mode $mode" >&2
    exit 2
    ;;
esac
