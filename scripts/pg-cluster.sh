#!/usr/bin/env bash
# A throw-away PostgreSQL cluster for the tests: made in a temporary folder, run by an unprivileged
# account, listening on a Unix socket in that folder and on 127.0.0.1 on a free port.
#
#   scripts/pg-cluster.sh start DIR   makes and starts the cluster in DIR (which must not exist) and
#                                     writes DIR/env: the variables a test run sources
#   scripts/pg-cluster.sh stop DIR    stops it and removes DIR
#
# Over the Unix socket the server lets in by peer authentication, through the map `tests` of
# pg_ident.conf: the account that started the cluster as the role `tamdesk` (and the account that
# runs the server as its superuser). Peer authentication costs the tests' many connections no
# password exchange. Over TCP (127.0.0.1) it asks for the password of `tamdesk`, drawn at random and
# kept only in DIR/pgpass (mode 0600), which DIR/env names as PGPASSFILE. The role may make
# databases: a module test works in a copy of its own of a database the installer filled once.
set -euo pipefail

action="${1:-}"
dir="${2:-}"
[ -n "$action" ] && [ -n "$dir" ] || { echo "usage: $0 start|stop DIR" >&2; exit 2; }

pg_bin="$(ls -d /usr/lib/postgresql/*/bin 2>/dev/null | sort -V | tail -1)"
[ -x "$pg_bin/pg_ctl" ] || { echo "pg-cluster: no PostgreSQL server installed" >&2; exit 1; }

server_account=tamdesk_pg
test_account="$(id -un)" # whoever runs the tests
as_server() {
  if [ "$(id -u)" -eq 0 ]; then
    runuser -u "$server_account" -- "$@"
  else
    "$@"
  fi
}
# The account the server runs as: its own when started by root, the caller's otherwise.
server_os_account() {
  if [ "$(id -u)" -eq 0 ]; then echo "$server_account"; else echo "$test_account"; fi
}

stop() {
  if [ -f "$dir/cluster/postmaster.pid" ]; then
    as_server "$pg_bin/pg_ctl" -D "$dir/cluster" -m immediate -w stop >/dev/null 2>&1 || true
  fi
  rm -rf "$dir"
}

start() {
  [ ! -e "$dir" ] || { echo "pg-cluster: $dir exists already" >&2; exit 1; }
  if [ "$(id -u)" -eq 0 ] && ! id -u "$server_account" >/dev/null 2>&1; then
    useradd --system --no-create-home --shell /usr/sbin/nologin "$server_account"
  fi
  mkdir -p "$dir"
  chmod 0755 "$dir"
  [ "$(id -u)" -eq 0 ] && chown "$server_account" "$dir"

  local password
  password="$(head -c 24 /dev/urandom | od -An -tx1 | tr -d ' \n')"
  as_server "$pg_bin/initdb" -D "$dir/cluster" -U "$server_account" --auth-local=peer \
    --auth-host=scram-sha-256 -E UTF8 --locale=C.UTF-8 --no-sync >"$dir/initdb.log" 2>&1 \
    || { cat "$dir/initdb.log" >&2; exit 1; }
  {
    echo "local all all peer map=tests"
    echo "host all all 127.0.0.1/32 scram-sha-256"
  } | as_server tee "$dir/cluster/pg_hba.conf" >/dev/null
  {
    echo "tests $(server_os_account) $server_account"
    echo "tests $test_account tamdesk"
  } | as_server tee "$dir/cluster/pg_ident.conf" >/dev/null

  local port started=""
  for _ in $(seq 1 20); do
    port=$((20000 + RANDOM % 40000))
    if as_server "$pg_bin/pg_ctl" -D "$dir/cluster" -l "$dir/server.log" -w -t 30 \
        -o "-c listen_addresses=127.0.0.1 -c port=$port -c unix_socket_directories=$dir \
            -c max_connections=400 -c fsync=off -c synchronous_commit=off -c full_page_writes=off \
            -c tcp_keepalives_idle=5 -c tcp_keepalives_interval=2 -c tcp_keepalives_count=3" \
        start >/dev/null 2>&1; then
      started=yes
      break
    fi
  done
  [ -n "$started" ] || { cat "$dir/server.log" >&2; exit 1; }

  as_server "$pg_bin/psql" -q -v ON_ERROR_STOP=1 -h "$dir" -p "$port" -d postgres -U "$server_account" <<SQL
CREATE ROLE tamdesk LOGIN CREATEDB PASSWORD '$password';
CREATE DATABASE tamdesk OWNER tamdesk;
SQL
  umask 077
  printf '127.0.0.1:%s:*:tamdesk:%s\n' "$port" "$password" >"$dir/pgpass"
  cat >"$dir/env" <<ENV
export PGPASSFILE='$dir/pgpass'
export TAMDESK_TEST_PG='host=$dir port=$port dbname=tamdesk user=tamdesk'
export TAMDESK_TEST_PG_TCP='host=127.0.0.1 port=$port dbname=tamdesk user=tamdesk'
ENV
  chmod 0644 "$dir/env"
}

case "$action" in
  start) start ;;
  stop) stop ;;
  *) echo "usage: $0 start|stop DIR" >&2; exit 2 ;;
esac
