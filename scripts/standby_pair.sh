#!/usr/bin/env bash
# A PostgreSQL 15 primary and its streaming hot standby on loopback ports, with
# synchronous replication (a commit returns once the standby has it), for the
# failover test and benchmark. The servers' folders go into ROOT, which the
# caller makes and removes.
#
#   scripts/standby_pair.sh start ROOT         initdb, the primary, the role and database "varnelo"
#                                              (trust on loopback: test servers only), the standby
#                                              from pg_basebackup -R; waits until the standby is
#                                              synchronous and prints PRIMARY_PORT=N and STANDBY_PORT=N
#   scripts/standby_pair.sh stop-primary ROOT  stops the primary at once (pg_ctl -m immediate: as a crash)
#   scripts/standby_pair.sh stop-standby ROOT  stops the standby (before the primary writes again, name
#                                              none in its synchronous_standby_names: commits wait otherwise)
#   scripts/standby_pair.sh promote ROOT       promotes the standby and waits until it takes writes
#   scripts/standby_pair.sh stop ROOT          stops whichever of the two still runs
#
# As scripts/common.sh does: initdb and pg_ctl from /usr/lib/postgresql/15/bin,
# run as the "postgres" user when the caller is root, listening on 127.0.0.1 only.
# PAIR_SERVER_OPTIONS: more server options for both (the load benchmark's
# pg_stat_statements and connections).
set -euo pipefail
SCRIPT=standby_pair
. "$(dirname "$(readlink -f "$0")")/common.sh"

[ "$#" -eq 2 ] || die "usage: $0 start|stop-primary|stop-standby|promote|stop ROOT"
COMMAND=$1
ROOT=$(readlink -f "$2")
[ -d "$ROOT" ] || die "$ROOT is not a folder"
PRIMARY=$ROOT/primary
STANDBY=$ROOT/standby

# start_server DATA LOG OPTIONS: starts the server of DATA on the first free
# port from 55432 upward and prints the port.
start_server() {
    start_server_from 55432 "$1" "$2" "$ROOT" "$3"
}

psql_on() {
    local port=$1
    shift
    pg "$PGBIN/psql" -X -q -A -t -v ON_ERROR_STOP=1 -h "$ROOT" -p "$port" -U postgres -d postgres "$@"
}

start_pair() {
    [ -x "$PGBIN/initdb" ] || die "$PGBIN/initdb not found (package postgresql-15)"
    chmod 700 "$ROOT"
    if [ "$(id -u)" -eq 0 ]; then chown postgres: "$ROOT"; fi
    pg "$PGBIN/initdb" -D "$PRIMARY" -U postgres -E UTF8 --locale=C.UTF-8 --auth=trust >"$ROOT/initdb.log" 2>&1 \
        || { cat "$ROOT/initdb.log" >&2; die "initdb failed"; }
    local primary_port standby_port state=""
    primary_port=$(start_server "$PRIMARY" "$ROOT/primary.log" "-c fsync=off ${PAIR_SERVER_OPTIONS:-}")
    psql_on "$primary_port" >/dev/null <<SQL
CREATE ROLE varnelo LOGIN CREATEROLE;
CREATE DATABASE varnelo OWNER varnelo ENCODING 'UTF8' TEMPLATE template0;
SQL
    pg "$PGBIN/pg_basebackup" -h 127.0.0.1 -p "$primary_port" -U postgres -D "$STANDBY" -R -X stream -c fast \
        >"$ROOT/basebackup.log" 2>&1 || { cat "$ROOT/basebackup.log" >&2; die "pg_basebackup failed"; }
    standby_port=$(start_server "$STANDBY" "$ROOT/standby.log" "-c fsync=off ${PAIR_SERVER_OPTIONS:-}")
    # From now on every commit waits until the standby has it: a promoted
    # standby has every write a desk was told was done.
    psql_on "$primary_port" >/dev/null <<SQL
ALTER SYSTEM SET synchronous_standby_names = '*';
ALTER SYSTEM SET synchronous_commit = on;
SELECT pg_reload_conf();
SQL
    for _ in $(seq 1 300); do
        state=$(psql_on "$primary_port" -c "SELECT sync_state FROM pg_stat_replication" 2>/dev/null || true)
        [ "$state" = sync ] && break
        sleep 0.1
    done
    [ "$state" = sync ] || die "the standby did not become synchronous"
    printf 'PRIMARY_PORT=%s\nSTANDBY_PORT=%s\n' "$primary_port" "$standby_port"
}

case "$COMMAND" in
start) start_pair ;;
stop-primary) pg "$PGBIN/pg_ctl" -D "$PRIMARY" -m immediate -w stop >/dev/null ;;
stop-standby) pg "$PGBIN/pg_ctl" -D "$STANDBY" -m fast -w stop >/dev/null ;;
promote) pg "$PGBIN/pg_ctl" -D "$STANDBY" -w -t 60 promote >/dev/null ;;
stop)
    for data in "$PRIMARY" "$STANDBY"; do
        [ -f "$data/postmaster.pid" ] && pg "$PGBIN/pg_ctl" -D "$data" -m immediate -w stop >/dev/null 2>&1
    done
    true
    ;;
*) die "unknown command $COMMAND" ;;
esac
