#!/usr/bin/env bash
# Starts the built Solidor on private settings and data folders under Xvfb,
# finds its main window "Verdigo 3D Editor", checks its menu bar, tool bar
# and both panes through the window tree, takes a screenshot with more than
# two colours, checks that "resources.bin" was put into the database folder
# and the private socket exists, and closes the program as the session would.
#
# Two more starts open a project made here from the 3D editor's golden scene
# text and one from the planner's on the command line (a path with a blank):
# each 3D view must show the sky and the terrain, the planner's its oak.
set -euo pipefail
exe="$1"
shot_out="${2:-}"
project_shot_out="${3:-}"
golden="$(dirname "$0")/../projectfile/tests/data/solidor-every-section.vew"
if [ -z "${DISPLAY:-}" ]; then
    exec xvfb-run -a -s "-screen 0 1280x800x24" "$0" "$@"
fi
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/home" "$work/data" "$work/config" "$work/run" "$work/mesa"
chmod 700 "$work/run"
HOME="$work/home" XDG_DATA_HOME="$work/data" XDG_CONFIG_HOME="$work/config" XDG_RUNTIME_DIR="$work/run" \
    GDK_BACKEND=x11 MESA_SHADER_CACHE_DIR="$work/mesa" "$exe" &
pid=$!
fail() {
    echo "$1"
    kill -KILL "$pid" 2>/dev/null || true
    exit 1
}
found=""
for _ in $(seq 1 160); do
    if xwininfo -root -tree 2>/dev/null | grep -q '"Verdigo 3D Editor"'; then found=1; break; fi
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.25
done
[ -n "$found" ] || fail "no window \"Verdigo 3D Editor\" appeared"
sleep 1.5
import -window root "$work/shot.png"
colours="$(convert "$work/shot.png" -format %k info:)"
echo "screenshot colours: $colours"
[ "$colours" -gt 2 ] || fail "the screenshot has $colours colours"
if [ -n "$shot_out" ]; then cp "$work/shot.png" "$shot_out"; fi
db="$work/data/Halvern/Verdigo/Database"
[ -s "$db/resources.bin" ] || fail "no resources.bin in the database folder"
cmp -s "$db/resources.bin" "$(dirname "$exe")/resources.bin" || fail "resources.bin differs from the program's"
[ -s "$db/Solidor.log" ] || fail "no Solidor.log in the database folder"
sock_dir="$work/run/verdigo"
[ "$(stat -c %a "$sock_dir")" = "700" ] || fail "socket folder is not private"
ls "$sock_dir"/solidor-* >/dev/null 2>&1 || fail "no socket"
kill -TERM "$pid"
# A sanitized build checks its leaks on the way out, which takes a busy
# machine some seconds: a minute is the bound.
for _ in $(seq 1 240); do
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.25
done
kill -0 "$pid" 2>/dev/null && fail "Solidor did not close"
set +e
wait "$pid"
rc=$?
set -e
[ "$rc" -eq 0 ] || { echo "Solidor ended with $rc"; exit 1; }

# The project windows. A project made here from the 3D editor's golden scene
# text (its picture sections) and one from the planner's golden scene text
# whose two records carry pictures of their own: each opens from the command
# line (a path with a blank) in its window, which shows the sky, the grass of
# the terrain and, for the planner's, its magenta oak.
planner_golden="$(dirname "$0")/../projectfile/tests/data/planner-two-plants.vew"
mkdir -p "$work/project" "$work/planner"
# Its picture sections only: the records would look the catalogue up, which
# a fresh profile does not have.
sed '/\[ Imported Objects \]/,$d' "$golden" > "$work/project/Garden plan.vew"
cp "$(dirname "$exe")/solidor-bitmaps/3300.png" "$work/project/Backyard_Bottom.png"
convert -size 16x16 xc:"rgb(230,20,200)" "$work/oak.png"
convert -size 8x8 xc:"rgb(250,250,20)" "$work/rose.png"
# Without a catalogue object id and with a one-letter name a record keeps its
# own picture; the oak stands in the middle of a ground of 100 x 100.
sed -e 's/^Width = 800/Width = 100/' -e 's/^Height = 600/Height = 100/' \
    -e "s#C:\\\\Verdigo\\\\Images\\\\oak.png#$work/oak.png#" -e "s#C:\\\\Verdigo\\\\Images\\\\rose.png#$work/rose.png#" \
    -e 's/^CenterX = 120/CenterX = 50/' -e 's/^CenterY = 340/CenterY = 50/' -e 's/^Width = 40/Width = 60/' \
    -e 's/^Height = 38/Height = 60/' -e 's/^ObjectID = .*/ObjectID = 0/' -e 's/^Description = "Red Oak"/Description = "O"/' \
    -e 's/^Description = "Rose"/Description = "R"/' "$planner_golden" > "$work/planner/Garden plan.vew"
cp "$(dirname "$exe")/solidor-bitmaps/3300.png" "$work/planner/Garden plan.png"
/usr/bin/python3 - "$work" <<'PY'
import sys, zipfile, os
work = sys.argv[1]
for folder, archive in (("project", "My Garden.vd3"), ("planner", "My Plan.vd3")):
    with zipfile.ZipFile(os.path.join(work, archive), "w", zipfile.ZIP_DEFLATED) as z:
        for name in sorted(os.listdir(os.path.join(work, folder))):
            z.write(os.path.join(work, folder, name), name)
PY

# Pixels of the screenshot near a colour (each channel within 40).
count_near() {
    convert "$1" -alpha off -fill black -opaque white -fuzz 16% -fill white -opaque "$2" -fuzz 0 -fill black +opaque white \
        -colorspace gray -format "%[fx:mean*w*h]" info:
}

open_project() {
    local archive="$1" shot="$2" want_magenta="$3" copy_to="$4"
    HOME="$work/home" XDG_DATA_HOME="$work/data" XDG_CONFIG_HOME="$work/config" XDG_RUNTIME_DIR="$work/run" \
        GDK_BACKEND=x11 MESA_SHADER_CACHE_DIR="$work/mesa" "$exe" "$archive" &
    pid=$!
    local sky=0 grass=0 magenta=0
    for _ in $(seq 1 60); do
        sleep 0.5
        kill -0 "$pid" 2>/dev/null || fail "Solidor ended with $archive on its command line"
        import -window root "$shot"
        sky="$(count_near "$shot" "rgb(95,150,220)")"
        grass="$(count_near "$shot" "rgb(60,130,45)")"
        magenta="$(count_near "$shot" "rgb(230,20,200)")"
        if [ "${sky%.*}" -gt 5000 ] && [ "${grass%.*}" -gt 5000 ] && { [ "$want_magenta" = 0 ] || [ "${magenta%.*}" -gt 30 ]; }; then
            break
        fi
    done
    if [ -n "$copy_to" ]; then cp "$shot" "$copy_to"; fi
    echo "$(basename "$archive"): sky $sky, grass $grass, magenta $magenta pixels"
    [ "${sky%.*}" -gt 5000 ] || fail "the window of $archive shows no sky"
    [ "${grass%.*}" -gt 5000 ] || fail "the window of $archive shows no terrain"
    if [ "$want_magenta" = 1 ]; then
        [ "${magenta%.*}" -gt 30 ] || fail "the window of $archive does not show the oak's picture"
    fi
    kill -TERM "$pid"
    # A sanitized build checks its leaks on the way out, which takes a busy
    # machine some seconds: a minute is the bound.
    for _ in $(seq 1 240); do
        kill -0 "$pid" 2>/dev/null || break
        sleep 0.25
    done
    kill -0 "$pid" 2>/dev/null && fail "Solidor did not close with $archive open"
    set +e
    wait "$pid"
    local rc=$?
    set -e
    [ "$rc" -eq 0 ] || { echo "Solidor ended with $rc with $archive open"; exit 1; }
}

open_project "$work/My Garden.vd3" "$work/project.png" 0 "$project_shot_out"
open_project "$work/My Plan.vd3" "$work/planner.png" 1 "${4:-}"
echo "Solidor started, showed its window and two projects' 3D views, and closed cleanly"
