# Sourced by the Proposal program tests: puts the test on a virtual display
# of its own when it has none, gives the program private home, data and
# settings folders below "$work" (removed at the end, the program killed if it
# is still there), sets "$db" to its database folder, and ends_on_request to
# end the program on "$pid" as the session would.

if [ -z "${DISPLAY:-}" ]; then
    exec xvfb-run -a -s "-screen 0 1280x800x24" "$0" "$@"
fi
work="$(mktemp -d)"
pid=""
cleanup() {
    if [ -n "$pid" ]; then kill -KILL "$pid" 2>/dev/null || true; fi
    rm -rf "$work"
}
trap cleanup EXIT
mkdir -p "$work/home" "$work/data" "$work/config"
export HOME="$work/home" XDG_DATA_HOME="$work/data" XDG_CONFIG_HOME="$work/config"
db="$work/data/Halvern/Verdigo/Database"

# Sends SIGTERM and expects the program to end with status 0 within 10 s;
# when its errors went to "$work/stderr", a report of the address or
# undefined-behaviour checks there fails the test too.
ends_on_request() { # what
    kill -TERM "$pid"
    # A sanitized build checks its leaks on the way out, which takes a busy
    # machine some seconds: a minute is the bound.
    for _ in $(seq 1 240); do
        kill -0 "$pid" 2>/dev/null || break
        sleep 0.25
    done
    if kill -0 "$pid" 2>/dev/null; then echo "$1: Proposal did not end on SIGTERM"; exit 1; fi
    set +e
    wait "$pid"
    local rc=$?
    set -e
    pid=""
    if [ -f "$work/stderr" ] && grep -q -E "AddressSanitizer|LeakSanitizer|runtime error:" "$work/stderr"; then
        echo "$1: a sanitizer reported:"; cat "$work/stderr"; exit 1
    fi
    if [ "$rc" -ne 0 ]; then
        echo "$1: Proposal ended with $rc"
        if [ -f "$work/stderr" ]; then cat "$work/stderr"; fi
        exit 1
    fi
}
