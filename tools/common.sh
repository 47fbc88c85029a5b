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

# Tests compare texts in the United States English locale; make sure it exists.
verdigo_ensure_locale() {
    if locale -a 2>/dev/null | grep -qi '^en_US\.utf-\?8$'; then return 0; fi
    if [ "$(id -u)" -ne 0 ]; then
        echo "The locale en_US.UTF-8 is missing; some tests need it. Generate it with:" >&2
        echo "  sudo sed -i 's/^# *en_US.UTF-8/en_US.UTF-8/' /etc/locale.gen && sudo locale-gen" >&2
        return 0
    fi
    sed -i 's/^# *en_US.UTF-8 UTF-8/en_US.UTF-8 UTF-8/' /etc/locale.gen
    grep -q '^en_US.UTF-8 UTF-8' /etc/locale.gen || echo 'en_US.UTF-8 UTF-8' >> /etc/locale.gen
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

verdigo_jobs() {
    nproc 2>/dev/null || echo 2
}
