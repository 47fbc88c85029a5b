#!/usr/bin/env bash
# Starts the built Proposal on private settings and data folders, finds its
# main window, takes a screenshot with more than two colours, checks that the
# three database files were made, and closes the program as the session would.
set -euo pipefail
exe="$1"
shot_out="${2:-}"
if [ -z "${DISPLAY:-}" ]; then
    exec xvfb-run -a -s "-screen 0 1280x800x24" "$0" "$@"
fi
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/home" "$work/data" "$work/config"
# A program that ends before its window appears is started once more: the
# virtual display can refuse a connection while the test before it closes.
found=""
for attempt in 1 2; do
    HOME="$work/home" XDG_DATA_HOME="$work/data" XDG_CONFIG_HOME="$work/config" "$exe" &
    pid=$!
    for _ in $(seq 1 120); do
        if xwininfo -root -tree 2>/dev/null | grep -q '"Verdigo Proposal"'; then found=1; break; fi
        kill -0 "$pid" 2>/dev/null || break
        sleep 0.25
    done
    if [ -n "$found" ] || kill -0 "$pid" 2>/dev/null; then break; fi
    echo "Proposal ended before its window appeared (attempt $attempt)"
    sleep 1
done
if [ -z "$found" ]; then
    echo "no window \"Verdigo Proposal\" appeared"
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
# The starter catalogue installed beside the program came into the empty home:
# its objects and subcategories, the subcategories' folders in the data folder.
installed="$(dirname "$(dirname "$exe")")/share/verdigo/catalogue"
if [ -d "$installed" ]; then
    for q in "select count(*), max(ObjectID) from Objects" "select count(*) from Prices" \
             "select count(*), max(SubcategoryID) from Subcategories"; do
        mine="$(sqlite3 -readonly "$db/Verdigo-Object.mdb" "$q")"
        theirs="$(sqlite3 -readonly "$installed/Database/Verdigo-Object.mdb" "$q")"
        [ "$mine" = "$theirs" ] || { echo "$q: $mine in the home, $theirs installed"; kill -KILL "$pid"; exit 1; }
    done
    elsewhere="$(sqlite3 -readonly "$db/Verdigo-Object.mdb" \
        "select count(*) from Subcategories where ImagePath not like '$db/%/'")"
    [ "$elsewhere" = 0 ] || { echo "$elsewhere subcategory folders outside $db"; kill -KILL "$pid"; exit 1; }
    for lib in "$installed"/Symbols/*.slb; do
        [ -s "$work/data/Halvern/Verdigo/Symbols/$(basename "$lib")" ] || {
            echo "missing library $(basename "$lib")"; kill -KILL "$pid"; exit 1; }
    done
else
    echo "the build installed no starter catalogue beside Proposal"
fi
kill -TERM "$pid"
# A sanitized build checks its leaks on the way out, which takes a busy
# machine some seconds: a minute is the bound.
for _ in $(seq 1 240); do
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.25
done
if kill -0 "$pid" 2>/dev/null; then
    echo "Proposal did not close"
    kill -KILL "$pid"
    exit 1
fi
set +e
wait "$pid"
rc=$?
set -e
[ "$rc" -eq 0 ] || { echo "Proposal ended with $rc"; exit 1; }
echo "Proposal started, showed its window and closed cleanly"
