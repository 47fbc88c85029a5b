#!/usr/bin/env bash
# Sets up, builds a release build and starts the planner, or the program named
# as the first argument (Vozuruz, Pictavo, Proposal, Solidor, Glyphor).
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
verdigo_install_packages
verdigo_ccache_env

BUILD="$VERDIGO_ROOT/build/release"
# One set-up and build at a time: two programs started together would
# otherwise lay out the build's include tree of links into the sources side
# by side, and one clearing the tree while the other links it reached through
# a new link into a source folder and emptied it.
mkdir -p "$VERDIGO_ROOT/build"
(
    flock 9
    cmake -S "$VERDIGO_ROOT" -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
    cmake --build "$BUILD" -j "$(verdigo_jobs)"
) 9>"$VERDIGO_ROOT/build/.release.lock"

program="Vozuruz"
case "${1:-}" in
    Vozuruz|Pictavo|Proposal|Solidor|Glyphor) program="$1"; shift ;;
esac

exe="$BUILD/bin/$program"
if [ ! -x "$exe" ]; then
    echo "$program is not built yet, so it cannot start."
    for p in Vozuruz Pictavo Proposal Solidor Glyphor; do
        if [ -x "$BUILD/bin/$p" ]; then echo "  $p: built"; else echo "  $p: not built yet"; fi
    done
    echo "Built so far: the libraries in $BUILD/lib:"
    (cd "$BUILD/lib" && ls -1 ./*.so 2>/dev/null | sed 's|^\./|  |')
    exit 1
fi
exec "$exe" "$@"
