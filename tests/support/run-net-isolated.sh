#!/usr/bin/env bash
# Runs a test program under Wine on a network of its own:
#
#   run-net-isolated.sh MODE PROGRAM [ARGS...]      (inside scripts/with-test-env.sh)
#   run-net-isolated.sh --command MODE COMMAND [ARGS...]
#
#   echo-ignored      a network namespace of its own whose loopback ignores echo
#                     requests (a raw socket then reads only its own requests)
#   silent-server     a network namespace of its own, joined by a veth pair to a
#                     second one at $TAVRO_SILENT_SERVER that ignores echo requests
#   answering-server  a healthy network: a namespace of its own, joined by a veth
#                     pair to a server at $TAVRO_ANSWERING_SERVER that answers
#                     echo requests and listens on the ports 1433 and 30015. Here
#                     127.0.0.1 is routed to that server, which answers it from
#                     its own loopback, so that a ping of it reads only replies
#                     (on a local loopback a raw socket reads its own requests too)
#   partial-server    the network of answering-server, but only every second
#                     echo request to the server's own address is answered (the
#                     first, the third...; those to 127.0.0.1 all are): the
#                     peer's own answers are off and peer-server.pl answers
#   no-raw            no right to open raw sockets
#
# Wine opens sockets in the wineserver, so the wineserver must run under the
# same restriction: the program runs on a prefix of its own
# ($TAVRO_BUILD_DIR/wineprefix-isolated, created when absent) whose wineserver
# is started inside and stopped at the end. With --command, COMMAND runs as it
# is, on no prefix of ours, until it ends (scripts/screenshots.sh runs its
# wineserver so). TAVRO_NET_MODE tells the program which network it runs on.
# No packet leaves the machine.
# shellcheck disable=SC2016  # the single-quoted scripts expand in the shells that run them
set -euo pipefail

usage() { echo "usage: $0 [--command] MODE PROGRAM [ARGS...]" >&2; exit 2; }
as_command=false
if [ "${1:-}" = --command ]; then as_command=true; shift; fi
[ $# -ge 2 ] || usage
mode=$1; shift

export TAVRO_NET_MODE=$mode
export TAVRO_SILENT_SERVER=10.213.0.2
export TAVRO_ANSWERING_SERVER=192.168.1.20

if $as_command; then
  run_program='"$@"'
else
  : "${TAVRO_BUILD_DIR:?run inside scripts/with-test-env.sh}"
  scripts=$(cd "$(dirname "${BASH_SOURCE[0]}")/../../scripts" && pwd)
  export WINEPREFIX=$TAVRO_BUILD_DIR/wineprefix-isolated
  if [ ! -f "$WINEPREFIX/system.reg" ]; then
    "$scripts/setup-prefix.sh" "$WINEPREFIX" >&2
  fi
  # A wineserver of this prefix that is still running outside would open the sockets.
  wineserver -k 2>/dev/null || true
  wineserver -w 2>/dev/null || true
  # Runs the program, stops its wineserver, returns the program's status.
  run_program='wine "$@"; status=$?; wineserver -k 2>/dev/null; wineserver -w 2>/dev/null; exit $status'
fi

# Runs the program in a namespace of its own joined by a veth pair to the
# namespace $peer, where the server has the address $server (x.y.z.n/24; this
# side is x.y.z.1). $1: further set-up of the program's namespace.
run_beside_peer() { # SETUP PROGRAM [ARGS...]
  local setup=$1; shift
  unshare -n bash -c '
    peer=$1 server=$2; shift 2
    ip link set lo up
    ip link add tvdiag0 type veth peer name tvdiag1 netns "$peer"
    ip addr add "${server%.*}.1/24" dev tvdiag0
    ip link set tvdiag0 up
    ip -n "$peer" addr add "$server/24" dev tvdiag1
    ip -n "$peer" link set tvdiag1 up
    ip -n "$peer" link set lo up
    '"$setup"'
    '"$run_program" bash "$peer" "$server" "$@"
}

# Makes the peer namespace, deleted again when this script ends.
make_peer() {
  peer=tavro-peer-$$
  ip netns add "$peer"
  trap 'ip netns del "$peer" 2>/dev/null || true' EXIT
}

case $mode in
  echo-ignored)
    exec unshare -n bash -c '
      ip link set lo up
      sysctl -qw net.ipv4.icmp_echo_ignore_all=1
      '"$run_program" bash "$@"
    ;;
  silent-server)
    make_peer
    server=$TAVRO_SILENT_SERVER
    ip netns exec "$peer" sysctl -qw net.ipv4.icmp_echo_ignore_all=1
    run_beside_peer '' "$@"
    ;;
  answering-server|partial-server)
    make_peer
    server=$TAVRO_ANSWERING_SERVER
    # Loopback addresses may cross the veth pair, both ways.
    ip netns exec "$peer" sysctl -qw net.ipv4.conf.all.route_localnet=1
    echo_plan=()
    if [ "$mode" = partial-server ]; then
      ip netns exec "$peer" sysctl -qw net.ipv4.icmp_echo_ignore_all=1
      echo_plan=(--echo 127.0.0.1/1 --echo "$server/2")
    fi
    exec {peer_out}< <(exec ip netns exec "$peer" perl "$(dirname "${BASH_SOURCE[0]}")/peer-server.pl" \
                         "${echo_plan[@]}" 1433 30015)
    peer_server=$!
    trap 'kill "$peer_server" 2>/dev/null || true; wait "$peer_server" 2>/dev/null || true
          ip netns del "$peer" 2>/dev/null || true' EXIT
    read -r -u "$peer_out" ready || true
    [ "${ready:-}" = ready ] || { echo "run-net-isolated: the server of $mode did not start" >&2; exit 1; }
    run_beside_peer '
      sysctl -qw net.ipv4.conf.all.route_localnet=1
      ip addr del 127.0.0.1/8 dev lo
      ip route add 127.0.0.1/32 via "$server" dev tvdiag0 src "${server%.*}.1"' "$@"
    ;;
  no-raw)
    exec setpriv --inh-caps=-net_raw --bounding-set=-net_raw -- bash -c "$run_program" bash "$@"
    ;;
  *)
    echo "run-net-isolated: unknown mode $mode" >&2
    exit 2
    ;;
esac
