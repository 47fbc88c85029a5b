# Shared set-up of tools/run.sh and tools/test.sh: packages, locale, ccache.
# Sourced, not run.

VERDIGO_ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"

verdigo_missing_packages() {
    local pkg missing=()
    while read -r pkg; do
        pkg="${pkg%%#*}"; pkg="${pkg//[[:space:]]/}"
        [ -z "$pkg" ] && continue
        dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q "install ok installed" || missing+=("$pkg")
    done < "$VERDIGO_ROOT/tools/debian-packages.txt"
    echo "${missing[@]}"
}

verdigo_install_packages() {
    local missing
    missing="$(verdigo_missing_packages)"
    [ -z "$missing" ] && return 0
    if [ "$(id -u)" -ne 0 ]; then
        echo "These Debian packages are missing: $missing" >&2
        echo "Install them with:" >&2
        echo "  sudo apt-get update && sudo apt-get install -y $missing" >&2
        exit 1
    fi
    echo "Installing Debian packages: $missing"
    export DEBIAN_FRONTEND=noninteractive
    apt-get update -q
    # shellcheck disable=SC2086
    apt-get install -y -q --no-install-recommends $missing
}

# Tests compare texts in the United States English locale and read numbers
# under a German one (decimal comma); make sure both exist.
verdigo_ensure_locale() {
    local name missing=()
    for name in en_US de_DE; do
        locale -a 2>/dev/null | grep -qi "^$name\.utf-\?8\$" || missing+=("$name")
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    if [ "$(id -u)" -ne 0 ]; then
        echo "The locales ${missing[*]/%/.UTF-8} are missing; some tests need them. Generate them with:" >&2
        for name in "${missing[@]}"; do
            echo "  sudo sed -i 's/^# *$name.UTF-8/$name.UTF-8/' /etc/locale.gen" >&2
        done
        echo "  sudo locale-gen" >&2
        return 0
    fi
    for name in "${missing[@]}"; do
        sed -i "s/^# *$name.UTF-8 UTF-8/$name.UTF-8 UTF-8/" /etc/locale.gen
        grep -q "^$name.UTF-8 UTF-8" /etc/locale.gen || echo "$name.UTF-8 UTF-8" >> /etc/locale.gen
    done
    locale-gen >/dev/null
}

# ccache shared between this tree and fresh clones elsewhere (CI builds one).
verdigo_ccache_env() {
    export CCACHE_BASEDIR="$VERDIGO_ROOT"
    export CCACHE_DIR="${CCACHE_DIR:-$HOME/.cache/ccache}"
    export CCACHE_NOHASHDIR=1
    export CCACHE_MAXSIZE="${CCACHE_MAXSIZE:-8G}"
    export CCACHE_COMPILERCHECK=content
}

# The clang tree, build/clang: everything compiled with clang, warnings as
# errors, and the fuzz programs with libFuzzer and the sanitizers. The clang
# check (tools/clang-check.sh) builds all of it, tools/fuzz.sh the fuzz
# programs, so CI compiles the tree with clang once.
verdigo_clang_configure() {
    # -O1 with line tables: what fuzzing wants (fast enough, readable stacks),
    # and quicker to compile than a full optimised build with debug info.
    cmake -S "$VERDIGO_ROOT" -B "$VERDIGO_ROOT/build/clang" -G Ninja -DCMAKE_BUILD_TYPE=Debug \
        -DCMAKE_C_FLAGS_DEBUG="-O1 -gline-tables-only" -DCMAKE_CXX_FLAGS_DEBUG="-O1 -gline-tables-only" \
        -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DVERDIGO_WERROR=ON -DVERDIGO_FUZZ=ON >/dev/null
}

verdigo_jobs() {
    nproc 2>/dev/null || echo 2
}

# Phases of a run, timed: verdigo_phase NAME COMMAND... runs the command,
# prints "phase NAME: S s" and, when VERDIGO_PHASE_LOG names a file (.ci/run
# sets it), adds the line there for the run's summary. Returns the command's
# status.
verdigo_phase() {
    local name="$1" start end rc=0
    shift
    start="$(date +%s.%N)"
    "$@" || rc=$?
    end="$(date +%s.%N)"
    local line
    line="$(awk -v n="$name" -v s="$start" -v e="$end" -v r="$rc" \
        'BEGIN { printf "phase %-14s %7.1f s%s", n ":", e - s, (r == 0 ? "" : "  (failed)") }')"
    echo "$line"
    if [ -n "${VERDIGO_PHASE_LOG:-}" ]; then echo "$line" >>"$VERDIGO_PHASE_LOG"; fi
    return $rc
}
