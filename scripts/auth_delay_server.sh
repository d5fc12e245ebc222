#!/usr/bin/env bash
# A PostgreSQL 15 server on a loopback port that checks passwords (SCRAM over
# TCP, as a college's server does), for the test of the server's own wait
# after a failed login. Its folder goes into ROOT, which the caller makes and
# removes.
#
#   scripts/auth_delay_server.sh start ROOT          initdb and the server, without auth_delay; the role
#                                                    "varnelo" (LOGIN CREATEROLE, its password from
#                                                    VARNELO_SERVER_PASSWORD) owning the database "varnelo";
#                                                    prints PORT=N
#   scripts/auth_delay_server.sh auth-delay ROOT MS  adds the README's two lines to postgresql.conf, with
#                                                    MS milliseconds, and restarts the server (same port)
#   scripts/auth_delay_server.sh stop ROOT           stops the server
#
# As scripts/common.sh does: initdb and pg_ctl from /usr/lib/postgresql/15/bin,
# run as the "postgres" user when the caller is root, listening on 127.0.0.1 only.
set -euo pipefail
SCRIPT=auth_delay_server
. "$(dirname "$(readlink -f "$0")")/common.sh"

[ "$#" -ge 2 ] || die "usage: $0 start|auth-delay|stop ROOT [MS]"
COMMAND=$1
ROOT=$(readlink -f "$2")
[ -d "$ROOT" ] || die "$ROOT is not a folder"
DATA=$ROOT/data

start() {
    [ -x "$PGBIN/initdb" ] || die "$PGBIN/initdb not found (package postgresql-15)"
    [ -n "${VARNELO_SERVER_PASSWORD:-}" ] || die "VARNELO_SERVER_PASSWORD is not set"
    chmod 700 "$ROOT"
    if [ "$(id -u)" -eq 0 ]; then chown postgres: "$ROOT"; fi
    pg "$PGBIN/initdb" -D "$DATA" -U postgres -E UTF8 --locale=C.UTF-8 \
        --auth-local=trust --auth-host=scram-sha-256 >"$ROOT/initdb.log" 2>&1 \
        || { cat "$ROOT/initdb.log" >&2; die "initdb failed"; }
    local port
    port=$(start_server_from 56432 "$DATA" "$ROOT/server.log" "$ROOT" "-c fsync=off")
    pg "$PGBIN/psql" -X -q -v ON_ERROR_STOP=1 -v password="$VARNELO_SERVER_PASSWORD" \
        -h "$ROOT" -p "$port" -U postgres -d postgres >/dev/null <<'SQL'
CREATE ROLE varnelo LOGIN CREATEROLE PASSWORD :'password';
CREATE DATABASE varnelo OWNER varnelo ENCODING 'UTF8' TEMPLATE template0;
SQL
    printf 'PORT=%s\n' "$port"
}

auth_delay() {
    local ms=${1:?milliseconds}
    pg tee -a "$DATA/postgresql.conf" >/dev/null <<CONF
shared_preload_libraries = 'auth_delay'
auth_delay.milliseconds = '$ms'
CONF
    pg "$PGBIN/pg_ctl" -D "$DATA" -l "$ROOT/server.log" -w -t 60 restart >/dev/null \
        || { cat "$ROOT/server.log" >&2; die "the server did not start again"; }
}

case "$COMMAND" in
start) start ;;
auth-delay) auth_delay "${3:-}" ;;
stop) [ -f "$DATA/postmaster.pid" ] && pg "$PGBIN/pg_ctl" -D "$DATA" -m fast -w stop >/dev/null 2>&1; true ;;
*) die "unknown command $COMMAND" ;;
esac
