# Sourced by tools/test.sh before ctest: starts a throw-away PostgreSQL cluster
# for the catalogue tests on a Unix socket in a private temporary folder (no TCP)
# and exports where to reach it. The server refuses to run as root, so under root
# it runs as the system user verdigo-pg. The cluster is stopped and removed when
# test.sh exits.
# shellcheck shell=bash

verdigo_pg_setup() {
    local bindir
    bindir="$(ls -d /usr/lib/postgresql/*/bin 2>/dev/null | sort -V | tail -n 1)"
    if [ -z "$bindir" ] || [ ! -x "$bindir/initdb" ]; then
        echo "PostgreSQL server programs not found (Debian package postgresql)" >&2
        return 1
    fi

    local runas=()
    if [ "$(id -u)" -eq 0 ]; then
        if ! id verdigo-pg >/dev/null 2>&1; then
            useradd --system --no-create-home --home-dir /nonexistent \
                --shell /usr/sbin/nologin verdigo-pg
        fi
        runas=(runuser -u verdigo-pg --)
    fi

    # The server user must reach the folder, and a Unix socket path has at
    # most 107 bytes: under root, or with a long TMPDIR, use /tmp.
    local base="${TMPDIR:-/tmp}"
    if [ "${#runas[@]}" -gt 0 ] || [ "${#base}" -gt 60 ]; then
        base=/tmp
    fi
    VERDIGO_PG_DIR="$(mktemp -d "$base/verdigo-pg.XXXXXX")"
    if [ "${#runas[@]}" -gt 0 ]; then
        chown verdigo-pg: "$VERDIGO_PG_DIR"
    fi
    chmod 0700 "$VERDIGO_PG_DIR"

    # Stop and remove the cluster when test.sh ends, after whatever exit
    # handler was installed before us.
    local prev
    prev="$(trap -p EXIT)"
    prev="${prev#trap -- \'}"
    prev="${prev%\' EXIT}"
    prev="${prev//\'\\\'\'/\'}"
    VERDIGO_PG_STOP="$(printf '%q ' "${runas[@]}" "$bindir/pg_ctl" -D "$VERDIGO_PG_DIR/data" -m immediate -s stop)"
    # shellcheck disable=SC2064
    trap -- "${prev:+$prev; }verdigo_pg_teardown" EXIT
    # Interrupted runs end through the exit handler too, unless test.sh
    # handles the signal itself.
    local sig
    for sig in INT TERM HUP; do
        [ -n "$(trap -p "$sig")" ] || trap -- "exit 130" "$sig"
    done

    if ! "${runas[@]}" "$bindir/initdb" --no-sync --auth=trust --username=verdigo \
            --encoding=UTF8 --locale=C -D "$VERDIGO_PG_DIR/data" >"$VERDIGO_PG_DIR/initdb.log" 2>&1; then
        cat "$VERDIGO_PG_DIR/initdb.log" >&2
        echo "initdb of the test cluster failed" >&2
        return 1
    fi
    if ! "${runas[@]}" "$bindir/pg_ctl" -D "$VERDIGO_PG_DIR/data" -l "$VERDIGO_PG_DIR/server.log" -w -s \
            -o "-c listen_addresses= -k $VERDIGO_PG_DIR -c fsync=off -c synchronous_commit=off -c full_page_writes=off -c max_connections=300" \
            start; then
        cat "$VERDIGO_PG_DIR/server.log" >&2 || true
        echo "the PostgreSQL test server did not start" >&2
        return 1
    fi

    export VERDIGO_PG_SOCKET="$VERDIGO_PG_DIR"
    export VERDIGO_PG_USER=verdigo
    export VERDIGO_PG_DATABASE=postgres
    echo "PostgreSQL test server on $VERDIGO_PG_SOCKET"
}

verdigo_pg_teardown() {
    if [ -n "${VERDIGO_PG_DIR:-}" ] && [ -d "$VERDIGO_PG_DIR" ]; then
        eval "$VERDIGO_PG_STOP" >/dev/null 2>&1 || true
        rm -rf -- "$VERDIGO_PG_DIR"
    fi
}

verdigo_pg_setup
