#!/usr/bin/env bash
# Runs one window test on a virtual X server of its own:
#   tools/xvfb-test.sh PROGRAM [ARGS...]
# CTest starts every test labelled "gui" through this, so that window tests
# run side by side without sharing focus, pointer, clipboard or windows.
# The server is started with -displayfd (it picks a free display number
# itself, so concurrent starts never collide) and ended when the test ends,
# also when the test is killed. The test gets a private runtime folder (its
# sockets) and GL shader cache; a fixture that sets its own keeps it.
#
# With VERDIGO_XVFB_WM=openbox the test runs under a window manager, as on a
# user's desktop: openbox (tests/support/openbox/rc.xml) is started on the
# server, and the test begins only once it has taken the screen. CTest sets it
# for the tests labelled "milestone".
set -uo pipefail

if [ $# -eq 0 ]; then
    echo "usage: $0 PROGRAM [ARGS...]" >&2
    exit 2
fi

work="$(mktemp -d "${TMPDIR:-/tmp}/verdigo-xvfb.XXXXXX")" || exit 1
xpid=""
wmpid=""
cleanup() {
    if [ -n "$wmpid" ]; then
        kill -TERM "$wmpid" 2>/dev/null
        for _ in $(seq 1 50); do
            kill -0 "$wmpid" 2>/dev/null || break
            sleep 0.1
        done
        kill -KILL "$wmpid" 2>/dev/null
        wait "$wmpid" 2>/dev/null
    fi
    if [ -n "$xpid" ]; then
        # A signal that reaches the server just as it goes to sleep is only
        # acted on at its next wake-up, which may never come: ask again until
        # it has gone, and end it outright after 5 s.
        for _ in $(seq 1 50); do
            kill -TERM "$xpid" 2>/dev/null || break
            sleep 0.1
        done
        if [ "$(cat "/proc/$xpid/comm" 2>/dev/null)" = Xvfb ]; then
            kill -KILL "$xpid" 2>/dev/null
        fi
        wait "$xpid" 2>/dev/null
    fi
    rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 130' INT TERM HUP

# The screen of the window tests: large enough for every main window, 24 bits
# as the pictures of the tests expect.
Xvfb -displayfd 3 -screen 0 "${VERDIGO_XVFB_SCREEN:-1280x1024x24}" -nolisten tcp -noreset \
    3>"$work/display" >"$work/xvfb.log" 2>&1 &
xpid=$!
# If CTest kills this script outright (a timeout), no trap runs: the watcher
# ends the server once the script is gone.
(
    while kill -0 $$ 2>/dev/null; do sleep 1; done
    kill -TERM "$xpid" 2>/dev/null
    sleep 5
    if [ "$(cat "/proc/$xpid/comm" 2>/dev/null)" = Xvfb ]; then
        kill -KILL "$xpid" 2>/dev/null
    fi
) >/dev/null 2>&1 &

display=""
for _ in $(seq 1 200); do
    display="$(tr -dc '0-9' <"$work/display" 2>/dev/null)"
    [ -n "$display" ] && break
    if ! kill -0 "$xpid" 2>/dev/null; then
        echo "Xvfb did not start:" >&2
        cat "$work/xvfb.log" >&2
        exit 1
    fi
    sleep 0.05
done
if [ -z "$display" ]; then
    echo "Xvfb gave no display number within 10 s" >&2
    cat "$work/xvfb.log" >&2
    exit 1
fi

export DISPLAY=":$display"
export GDK_BACKEND=x11
# No accessibility bus: there is no session bus to find it on, and looking
# for one costs every window test seconds.
export NO_AT_BRIDGE=1
mkdir -m 700 "$work/runtime"
export XDG_RUNTIME_DIR="$work/runtime"
# Recovery copies, logs and crash reports of the programs a test starts stay
# the test's: a program one test kills leaves nothing another is offered.
mkdir -p "$work/state"
export XDG_STATE_HOME="$work/state"
# The toolkit's fonts held to the faces the tests were laid out with, whatever
# else the machine has installed; a test that pins its own keeps it.
export FONTCONFIG_FILE="${FONTCONFIG_FILE:-$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)/tests/support/fonts/window-tests.conf}"
export MESA_SHADER_CACHE_DIR="${MESA_SHADER_CACHE_DIR:-$work/mesa}"
# Side by side, each software renderer on a few threads rather than one per
# core for every test at once.
export LP_NUM_THREADS="${LP_NUM_THREADS:-2}"
# The tests' text reading (tesseract) on one thread: its OpenMP threads, one
# per core for every test at once, spin against each other on a full machine,
# and a page read in a second alone took minutes there.
export OMP_THREAD_LIMIT="${OMP_THREAD_LIMIT:-1}"

case "${VERDIGO_XVFB_WM:-}" in
"") ;;
openbox)
    if ! command -v openbox >/dev/null; then
        echo "VERDIGO_XVFB_WM=openbox, but openbox is not installed (apt-get install openbox)" >&2
        exit 1
    fi
    mkdir -p "$work/wm"
    # Its own home and folders: nothing of the user's desktop is read or kept.
    HOME="$work/wm" XDG_CONFIG_HOME="$work/wm/config" XDG_CACHE_HOME="$work/wm/cache" \
        XDG_DATA_HOME="$work/wm/data" openbox --sm-disable \
        --config-file "$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)/tests/support/openbox/rc.xml" \
        >"$work/wm.log" 2>&1 &
    wmpid=$!
    # The window manager has taken the screen once the root names its check
    # window; windows mapped from then on are managed.
    managed=""
    for _ in $(seq 1 400); do
        if xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; then
            managed=1
            break
        fi
        if ! kill -0 "$wmpid" 2>/dev/null; then
            break
        fi
        sleep 0.05
    done
    if [ -z "$managed" ]; then
        echo "openbox did not take the screen within 20 s:" >&2
        cat "$work/wm.log" >&2
        exit 1
    fi
    ;;
*)
    echo "VERDIGO_XVFB_WM=${VERDIGO_XVFB_WM}: the only window manager known here is openbox" >&2
    exit 2
    ;;
esac

"$@"
status=$?
exit $status
