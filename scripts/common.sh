# Shell functions shared by ./run, ./test and ./benchmark (sourced, not run).
# The caller sets SCRIPT (its name, for messages) and has `set -euo pipefail`.

say() { printf '==> %s\n' "$*"; }
die() { printf '%s: %s\n' "${SCRIPT:-varnelo}" "$*" >&2; exit 1; }

as_root() {
    if [ "$(id -u)" -eq 0 ]; then "$@"
    elif command -v sudo >/dev/null 2>&1; then sudo "$@"
    else die "packages are missing and neither root nor sudo is available: install $*"
    fi
}

# The Debian packages the client needs to build and run. zlib1g-dev is named
# on its own: libxlsxwriter's pkg-config file links -lz, but libxlsxwriter-dev
# does not depend on it. xvfb and xauth give ./run its virtual display on a
# machine without a desktop.
CLIENT_PACKAGES=(qt6-base-dev qt6-charts-dev libqt6opengl6-dev libqt6sql6-sqlite libqt6sql6-psql libqt6sql6-odbc
                 libqt6printsupport6 libsodium-dev libxlsxwriter-dev libminizip-dev zlib1g-dev libsqlite3-dev libpq-dev cmake g++
                 pkg-config make
                 fonts-noto-cjk fonts-wqy-zenhei xvfb xauth tdsodbc unixodbc qt6-translations-l10n
                 qt6-tools-dev qt6-l10n-tools)
# And a PostgreSQL 15 server for the tests and benchmarks (their own server in
# a temporary folder: the packaged cluster is not made, see install_missing).
SERVER_PACKAGES=(postgresql-15 postgresql-client-15)
# The validators that the tests run on the desktop entry and the AppStream
# file, what CPack needs for the package test (as for ./package) and the
# checks it runs on the package (lintian, man on the manual pages), and the
# readers the export and print tests read their files back with.
TEST_PACKAGES=(desktop-file-utils appstream dpkg-dev file python3-openpyxl poppler-utils lintian man-db groff-base)
# What ./package needs beside the build: dpkg-shlibdeps and file(1) for CPack.
PACKAGE_PACKAGES=(dpkg-dev file)

# The tests and benchmarks run a PostgreSQL server of their own; installing
# Debian's server would also create the cluster "main", start it on port 5432
# and have it started at every boot. Where PostgreSQL was never installed
# (no /etc/postgresql-common/createcluster.conf yet), this writes that file
# with create_main_cluster = false first, as Debian's postgresql-common
# documents, so that the install makes no cluster. A machine that has the file
# already keeps it and its clusters as they are.
CREATECLUSTER_CONF=/etc/postgresql-common/createcluster.conf
prevent_packaged_cluster() {
    [ -e "$CREATECLUSTER_CONF" ] && return 0
    say "installing PostgreSQL without its packaged cluster ($CREATECLUSTER_CONF: create_main_cluster = false)"
    as_root mkdir -p "$(dirname "$CREATECLUSTER_CONF")"
    printf '%s\n' '# Written by Varnelo'"'"'s set-up before PostgreSQL was installed: no "main" cluster.' \
        'create_main_cluster = false' | as_root tee "$CREATECLUSTER_CONF" >/dev/null
}

# install_missing PACKAGE...: installs with apt those not installed yet.
install_missing() {
    local missing=() p
    for p in "$@"; do
        dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'ok installed' || missing+=("$p")
    done
    [ "${#missing[@]}" -gt 0 ] || return 0
    case " ${missing[*]}" in *" postgresql"*) prevent_packaged_cluster ;; esac
    say "installing ${missing[*]}"
    as_root env DEBIAN_FRONTEND=noninteractive apt-get update -q
    # UCF_FORCE_CONFFOLD: postgresql-common keeps the createcluster.conf above.
    as_root env DEBIAN_FRONTEND=noninteractive UCF_FORCE_CONFFOLD=1 \
        apt-get install -y -q --no-install-recommends "${missing[@]}"
}

# The number of build jobs: JOBS, or as many as the machine has cores.
build_jobs() { printf '%s\n' "${JOBS:-$(nproc 2>/dev/null || echo 2)}"; }

# build_all [TARGET...]: configures and builds into build/ (every target by default).
build_all() {
    say "building into build/"
    cmake -S . -B build >/dev/null
    local targets=()
    [ "$#" -gt 0 ] && targets=(--target "$@")
    cmake --build build -j"$(build_jobs)" "${targets[@]}"
}

# start_postgres: starts a PostgreSQL 15 server of this run and exports
# VARNELO_TEST_PG, a libpq connection string for it. The server: initdb and
# pg_ctl from /usr/lib/postgresql/15/bin, in a fresh folder from mktemp -d, run
# by a user other than root (the "postgres" user when the caller is root),
# listening on 127.0.0.1 only, on the first free port from 54320 upward, with
# its socket in that folder. Clients connect over TCP as the role "varnelo"
# (password authentication, a random password made for this run) to the
# database "varnelo_test"; the role has CREATEDB, so a suite may create and
# drop databases of its own. An EXIT trap stops the server and removes the
# folder. PG_SERVER_OPTIONS, when set, adds server options (the load
# benchmark's "-c shared_preload_libraries=pg_stat_statements").
PGBIN=/usr/lib/postgresql/15/bin

# pg COMMAND...: a server program run as the user the servers' folders
# belong to, "postgres" when the caller is root, else the caller.
if [ "$(id -u)" -eq 0 ]; then
    PGUSER_OS=postgres
    pg() { (cd / && runuser -u postgres -- "$@"); }
else
    PGUSER_OS=$(id -un)
    pg() { "$@"; }
fi

# start_server_from FIRST DATA LOG SOCKETS OPTIONS: starts the server of the
# data folder DATA (initdb done) on the first free loopback port from FIRST
# upward (100 tried), its socket in SOCKETS, with more server OPTIONS, and
# prints the port; dies with the server's log when none would do.
start_server_from() {
    local first=$1 data=$2 log=$3 sockets=$4 options=$5 candidate
    for candidate in $(seq "$first" $((first + 99))); do
        (exec 3<>"/dev/tcp/127.0.0.1/$candidate") 2>/dev/null && continue
        if pg "$PGBIN/pg_ctl" -D "$data" -l "$log" -w -t 60 start \
            -o "-c listen_addresses=127.0.0.1 -c port=$candidate -c unix_socket_directories=$sockets $options" \
            >/dev/null 2>&1; then
            printf '%s\n' "$candidate"
            return 0
        fi
        pg "$PGBIN/pg_ctl" -D "$data" -m immediate -w stop >/dev/null 2>&1 || true
    done
    cat "$log" >&2 2>/dev/null || true
    die "could not start the server of $data"
}

start_postgres() {
    [ -x "$PGBIN/initdb" ] || die "$PGBIN/initdb not found (package postgresql-15)"

    # Folders left by runs that were killed: remove those whose server is gone.
    for old in "${TMPDIR:-/tmp}"/varnelo-test-pg.*; do
        [ -d "$old" ] || continue
        pidfile="$old/data/postmaster.pid"
        if [ -f "$pidfile" ] && kill -0 "$(head -n1 "$pidfile")" 2>/dev/null; then
            continue  # a server of another run, still alive
        fi
        if [ -f "$pidfile" ] || [ -n "$(find "$old" -maxdepth 0 -mmin +60 2>/dev/null)" ]; then
            rm -rf "$old" 2>/dev/null || true
        fi
    done

    PGROOT=$(mktemp -d "${TMPDIR:-/tmp}/varnelo-test-pg.XXXXXX")
    PGDATA_DIR="$PGROOT/data"
    started=no
    cleanup() {
        status=$?
        if [ "$started" = yes ]; then
            pg "$PGBIN/pg_ctl" -D "$PGDATA_DIR" -m fast -w stop >/dev/null 2>&1 || true
        fi
        rm -rf "$PGROOT"
        exit $status
    }
    trap cleanup EXIT
    trap 'exit 130' INT
    trap 'exit 143' TERM

    chmod 700 "$PGROOT"
    if [ "$PGUSER_OS" = postgres ]; then chown postgres: "$PGROOT"; fi
    PASSWORD=$(head -c 18 /dev/urandom | od -An -tx1 | tr -d ' \n')

    say "starting PostgreSQL 15 in $PGROOT"
    pg "$PGBIN/initdb" -D "$PGDATA_DIR" -U postgres -E UTF8 --locale=C.UTF-8 \
        --auth-local=trust --auth-host=scram-sha-256 >"$PGROOT/initdb.log" 2>&1 \
        || { cat "$PGROOT/initdb.log" >&2; die "initdb failed"; }

    PORT=$(start_server_from 54320 "$PGDATA_DIR" "$PGROOT/server.log" "$PGROOT" \
        "-c fsync=off -c synchronous_commit=off -c full_page_writes=off ${PG_SERVER_OPTIONS:-}")
    started=yes

    psql_admin() { pg "$PGBIN/psql" -X -q -v ON_ERROR_STOP=1 -h "$PGROOT" -p "$PORT" -U postgres -d postgres "$@"; }
    # The password goes to psql on standard input, never on a command line.
    psql_admin >/dev/null <<SQL
CREATE ROLE varnelo LOGIN CREATEDB CREATEROLE PASSWORD '$PASSWORD';
CREATE DATABASE varnelo_test OWNER varnelo ENCODING 'UTF8' TEMPLATE template0;
SQL
    say "PostgreSQL listening on 127.0.0.1:$PORT (database varnelo_test, role varnelo)"

    export VARNELO_TEST_PG="host=127.0.0.1 port=$PORT dbname=varnelo_test user=varnelo password=$PASSWORD"
}
