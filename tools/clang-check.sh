#!/usr/bin/env bash
# Compiles the whole tree, benchmarks included, with clang and warnings as
# errors: clang holds to the standard where g++ lets code through with a
# warning or none (ambiguous overloads, unused private fields). Builds
# build/clang, the tree tools/fuzz.sh fuzzes in (libFuzzer and the
# sanitizers), and runs no tests; tools/test.sh calls it before the tests.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
verdigo_install_packages
verdigo_ccache_env

BUILD="$VERDIGO_ROOT/build/clang"
verdigo_clang_configure
cmake --build "$BUILD" -j "$(verdigo_jobs)"
