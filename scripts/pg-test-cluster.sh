#!/usr/bin/env bash
# Starts or stops a throwaway PostgreSQL cluster for the storage tests: a Unix socket
# in DIR only (no TCP), trust authentication, a database ambar_test.
#
#   eval "$(scripts/pg-test-cluster.sh start DIR)"   # prints export lines
#   scripts/pg-test-cluster.sh restart DIR            # restarts the server, data kept
#   scripts/pg-test-cluster.sh stop DIR               # stops it and removes its data
set -euo pipefail

usage() { echo "usage: $0 start|restart|stop DIR" >&2; exit 2; }
[ $# -eq 2 ] || usage
action=$1
dir=$(realpath -m "$2")

bindir=$(ls -d /usr/lib/postgresql/*/bin 2>/dev/null | sort -V | tail -n 1)
[ -n "$bindir" ] || { echo "PostgreSQL server binaries not found (Debian package postgresql)" >&2; exit 1; }

# PostgreSQL refuses to run as root, so as root the server runs as the postgres user.
as_owner() {
  if [ "$(id -u)" -eq 0 ]; then runuser -u postgres -- "$@"; else "$@"; fi
}

start() {
  mkdir -p "$dir"
  if [ "$(id -u)" -eq 0 ]; then chown postgres: "$dir"; fi
  chmod 700 "$dir"
  local port
  # Only the socket file's name carries the port, so "free" means no socket of that name.
  for port in $(seq 55432 55999); do
    [ -e "$dir/.s.PGSQL.$port" ] || break
  done
  as_owner "$bindir/initdb" -D "$dir/data" -U postgres -E UTF8 --locale=C.UTF-8 \
    --auth-local=trust --auth-host=reject >"$dir/initdb.log" 2>&1 \
    || { cat "$dir/initdb.log" >&2; exit 1; }
  as_owner "$bindir/pg_ctl" -D "$dir/data" -l "$dir/server.log" -w -t 60 \
    -o "-c listen_addresses='' -c unix_socket_directories='$dir' -p $port -c fsync=off -c max_connections=200" \
    start >/dev/null || { cat "$dir/server.log" >&2; exit 1; }
  as_owner "$bindir/createdb" -h "$dir" -p "$port" -U postgres ambar_test
  echo "export AMBAR_PG_HOST=$dir"
  echo "export AMBAR_PG_PORT=$port"
  echo "export AMBAR_PG_USER=postgres"
  echo "export AMBAR_PG_DB=ambar_test"
}

# Every session ends, as when the server machine restarts; pg_ctl keeps the options.
restart() {
  as_owner "$bindir/pg_ctl" -D "$dir/data" -l "$dir/server.log" -m fast -w -t 60 restart >/dev/null \
    || { cat "$dir/server.log" >&2; exit 1; }
}

stop() {
  if [ -f "$dir/data/postmaster.pid" ]; then
    as_owner "$bindir/pg_ctl" -D "$dir/data" -m fast -w stop >/dev/null
  fi
  rm -rf "$dir/data" "$dir/initdb.log" "$dir/server.log"
}

case "$action" in
  start) start ;;
  restart) restart ;;
  stop) stop ;;
  *) usage ;;
esac
