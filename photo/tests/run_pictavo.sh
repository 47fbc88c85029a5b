#!/usr/bin/env bash
# Starts the built Pictavo on private settings and data folders, finds its
# main window, takes a screenshot with more than two colours, checks that the
# three database files were made, the desktop entry, project type and private
# socket exist, and closes the program as the session would.
set -euo pipefail
exe="$1"
shot_out="${2:-}"
if [ -z "${DISPLAY:-}" ]; then
    exec xvfb-run -a -s "-screen 0 1280x800x24" "$0" "$@"
fi
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/home" "$work/data" "$work/config" "$work/run"
chmod 700 "$work/run"
HOME="$work/home" XDG_DATA_HOME="$work/data" XDG_CONFIG_HOME="$work/config" XDG_RUNTIME_DIR="$work/run" "$exe" &
pid=$!
found=""
for _ in $(seq 1 120); do
    if xwininfo -root -tree 2>/dev/null | grep -q '"Verdigo Image Editor"'; then found=1; break; fi
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.25
done
if [ -z "$found" ]; then
    echo "no window \"Verdigo Image Editor\" appeared"
    kill -KILL "$pid" 2>/dev/null || true
    exit 1
fi
sleep 1
import -window root "$work/shot.png"
colours="$(convert "$work/shot.png" -format %k info:)"
echo "screenshot colours: $colours"
[ "$colours" -gt 2 ] || { echo "the screenshot has $colours colours"; kill -KILL "$pid"; exit 1; }
if [ -n "$shot_out" ]; then cp "$work/shot.png" "$shot_out"; fi
db="$work/data/Halvern/Verdigo/Database"
for f in Verdigo-Object.mdb Verdigo-Quote.mdb Verdigo-Greenhouse.mdb; do
    [ -s "$db/$f" ] || { echo "missing database file $f"; kill -KILL "$pid"; exit 1; }
done
# The desktop knows the program and its project files from the first start.
[ -s "$work/data/applications/halvern-pictavo.desktop" ] || { echo "no desktop entry"; kill -KILL "$pid"; exit 1; }
ls "$work/data/mime/packages/"*.xml >/dev/null 2>&1 || { echo "no MIME type of the projects"; kill -KILL "$pid"; exit 1; }
# The private socket lies in a folder only the user can open.
sock_dir="$work/run/verdigo"
[ "$(stat -c %a "$sock_dir")" = "700" ] || { echo "socket folder is not private"; kill -KILL "$pid"; exit 1; }
ls "$sock_dir"/pictavo-* >/dev/null 2>&1 || { echo "no socket"; kill -KILL "$pid"; exit 1; }
kill -TERM "$pid"
# A sanitized build checks its leaks on the way out, which takes a busy
# machine some seconds: a minute is the bound.
for _ in $(seq 1 240); do
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.25
done
if kill -0 "$pid" 2>/dev/null; then
    echo "Pictavo did not close"
    kill -KILL "$pid"
    exit 1
fi
set +e
wait "$pid"
rc=$?
set -e
[ "$rc" -eq 0 ] || { echo "Pictavo ended with $rc"; exit 1; }
echo "Pictavo started, showed its window and closed cleanly"
