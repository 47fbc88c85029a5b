#!/usr/bin/env bash
# Compiles the whole tree, benchmarks included, with clang and warnings as
# errors: clang holds to the standard where g++ lets code through with a
# warning or none (ambiguous overloads, unused private fields). Builds
# build/clang without sanitizers and runs no tests; tools/test.sh calls it
# before the tests.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
verdigo_install_packages
verdigo_ccache_env

BUILD="$VERDIGO_ROOT/build/clang"
cmake -S "$VERDIGO_ROOT" -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=Debug \
    -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DVERDIGO_WERROR=ON >/dev/null
cmake --build "$BUILD" -j "$(verdigo_jobs)"
