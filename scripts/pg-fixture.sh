#!/usr/bin/env bash
# PostgreSQL server that plays the "SQL Server" database in tests.
#
#   pg-fixture.sh start DIR   fresh cluster in DIR/pgdata on 127.0.0.1 at a free port,
#                             login sa (password $TAVRO_SA_PASSWORD), database tavro,
#                             ODBC ini files in DIR/odbc and DIR/env.sh to source
#   pg-fixture.sh stop DIR    stops the server
#
# The server listens on TCP only (no Unix socket) and asks every client for the
# password, so the ODBC driver proves the login for real.
set -euo pipefail

PG_BIN=${PG_BIN:-/usr/lib/postgresql/15/bin}
ODBC_DRIVER_DIR=${ODBC_DRIVER_DIR:-/usr/lib/x86_64-linux-gnu/odbc}
FIRST_PORT=${TAVRO_PG_FIRST_PORT:-55432}

usage() { echo "usage: $0 start|stop DIR" >&2; exit 2; }
[ $# -eq 2 ] || usage
action=$1
dir=$(mkdir -p "$2" && cd "$2" && pwd)

# postgres refuses to run as root: as root, run it as an unprivileged account.
pg_user=$(id -un)
if [ "$(id -u)" -eq 0 ]; then
  if id postgres >/dev/null 2>&1; then pg_user=postgres; else pg_user=nobody; fi
fi
as_pg() {
  if [ "$pg_user" = "$(id -un)" ]; then "$@"; else runuser -u "$pg_user" -- "$@"; fi
}

pgdata_path() {
  # DIR/pgdata is either the cluster itself or a link to it (see make_pgdata).
  if [ -L "$dir/pgdata" ]; then readlink -f "$dir/pgdata"; else echo "$dir/pgdata"; fi
}

stop_server() {
  local pgdata; pgdata=$(pgdata_path)
  if [ -f "$pgdata/postmaster.pid" ]; then
    as_pg "$PG_BIN/pg_ctl" stop -D "$pgdata" -m immediate -s >/dev/null 2>&1 || true
  fi
}

# Creates an empty data folder owned by the server's account. When that account
# cannot reach DIR (a parent folder closed to others, e.g. under /root), the
# cluster lives in a private temporary folder and DIR/pgdata links to it.
make_pgdata() {
  local old; old=$(pgdata_path)
  rm -rf "$old" "$dir/pgdata"
  case "$old" in /tmp/tavro-pgdata.*/pgdata) rmdir "$(dirname "$old")" 2>/dev/null || true ;; esac
  mkdir -m 700 "$dir/pgdata"
  [ "$pg_user" = "$(id -un)" ] || chown "$pg_user" "$dir/pgdata"
  if ! as_pg test -w "$dir/pgdata" 2>/dev/null; then
    rm -rf "$dir/pgdata"
    local tmp; tmp=$(mktemp -d /tmp/tavro-pgdata.XXXXXX)
    chmod 711 "$tmp"
    mkdir -m 700 "$tmp/pgdata"
    [ "$pg_user" = "$(id -un)" ] || chown "$pg_user" "$tmp/pgdata"
    ln -s "$tmp/pgdata" "$dir/pgdata"
  fi
}

port_in_use() {
  (exec 3<>"/dev/tcp/127.0.0.1/$1") 2>/dev/null
}

sql_quote() { printf "%s" "${1//\'/\'\'}"; }

start_server() {
  local password=${TAVRO_SA_PASSWORD:-Tavro#2026pw}
  stop_server
  make_pgdata
  local pgdata; pgdata=$(pgdata_path)

  as_pg "$PG_BIN/initdb" -N -D "$pgdata" -U postgres -A trust -E UTF8 --locale=C >/dev/null
  # Only TCP from the loopback address, always with a password.
  echo "host all all 127.0.0.1/32 scram-sha-256" > "$pgdata/pg_hba.conf"
  cat >> "$pgdata/postgresql.conf" <<'EOF'
listen_addresses = '127.0.0.1'
unix_socket_directories = ''
fsync = off
synchronous_commit = off
full_page_writes = off
logging_collector = off
EOF
  # Logins and database are made in single-user mode: no connection needed yet.
  printf "CREATE ROLE sa LOGIN PASSWORD '%s'\nCREATE DATABASE tavro OWNER sa\n" \
      "$(sql_quote "$password")" |
    as_pg "$PG_BIN/postgres" --single -D "$pgdata" postgres >/dev/null 2>&1

  local log="$pgdata/server.log" port=$FIRST_PORT tries=0 started=0
  while [ $tries -lt 50 ]; do
    if ! port_in_use "$port" &&
       as_pg "$PG_BIN/pg_ctl" start -D "$pgdata" -l "$log" -w -t 10 -s \
           -o "-p $port" >/dev/null 2>&1; then
      started=1; break
    fi
    port=$((port + 1)); tries=$((tries + 1))
  done
  if [ $started -ne 1 ]; then
    echo "pg-fixture: could not start PostgreSQL (see $log)" >&2
    [ -f "$log" ] && tail -n 20 "$log" >&2
    exit 1
  fi

  write_odbc_ini "$port"
  write_env "$port" "$password" "$pgdata"
  apply_catalog_sql "$port"
}

# The database objects that the tests read back through the ODBC catalog
# (tests/fixtures/catalog.sql), made by the login sa.
apply_catalog_sql() {
  local port=$1
  local sql; sql="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)/tests/fixtures/catalog.sql"
  PGPASSFILE="$dir/pgpass" "$PG_BIN/psql" -X -q -v ON_ERROR_STOP=1 \
      -h 127.0.0.1 -p "$port" -U sa -d tavro -f "$sql" >/dev/null
}

write_odbc_ini() {
  local port=$1
  mkdir -p "$dir/odbc"
  cat > "$dir/odbc/odbcinst.ini" <<EOF
[SQL Server]
Description=PostgreSQL standing in for SQL Server
Driver=$ODBC_DRIVER_DIR/psqlodbca.so
Threading=2
EOF
  # The programs are ANSI programs on code page 936: text crosses in GBK.
  cat > "$dir/odbc/odbc.ini" <<EOF
[tavro]
Driver=SQL Server
Servername=127.0.0.1
Port=$port
Database=tavro
ConnSettings=SET client_encoding TO 'GBK'
EOF
  # User data sources: an empty file of our own, so the caller's ~/.odbc.ini never
  # shows up and each data source is listed once.
  : > "$dir/odbc/user-odbc.ini"
}

write_env() {
  local port=$1 password=$2 pgdata=$3
  local pgpass="$dir/pgpass"
  ( umask 077
    printf '127.0.0.1:%s:*:sa:%s\n' "$port" "$(printf '%s' "$password" | sed 's/[\\:]/\\&/g')" > "$pgpass"
    {
      printf 'export TAVRO_PG_PORT=%q\n' "$port"
      printf 'export TAVRO_SA_PASSWORD=%q\n' "$password"
      printf 'export TAVRO_PGDATA=%q\n' "$pgdata"
      printf 'export ODBCSYSINI=%q\n' "$dir/odbc"
      printf 'export ODBCINSTINI=odbcinst.ini\n'
      printf 'export ODBCINI=%q\n' "$dir/odbc/user-odbc.ini"
      printf 'export PGHOST=127.0.0.1\n'
      printf 'export PGPORT=%q\n' "$port"
      printf 'export PGUSER=sa\n'
      printf 'export PGDATABASE=tavro\n'
      printf 'export PGPASSFILE=%q\n' "$pgpass"
    } > "$dir/env.sh" )
}

case "$action" in
  start) start_server ;;
  stop)  stop_server ;;
  *)     usage ;;
esac
