#!/usr/bin/env bash
# Sets up, builds a debug build with AddressSanitizer and UndefinedBehaviorSanitizer,
# warnings as errors, compiles everything with clang too (tools/clang-check.sh),
# and runs every test. Tests labelled "gui" run side by side, each on a
# virtual X server of its own (tools/xvfb-test.sh). Prints the time of each
# phase.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
verdigo_phase packages verdigo_install_packages
verdigo_ensure_locale
verdigo_ccache_env

BUILD="$VERDIGO_ROOT/build/test"
build() {
    cmake -S "$VERDIGO_ROOT" -B "$BUILD" -G Ninja \
        -DCMAKE_BUILD_TYPE=Debug -DVERDIGO_SANITIZE=ON -DVERDIGO_WERROR=ON >/dev/null
    cmake --build "$BUILD" -j "$(verdigo_jobs)"
}
verdigo_phase build build
# The same tree through clang, before the tests, so that the tests' summary
# closes the output.
clang_status=0
verdigo_phase clang bash "$VERDIGO_ROOT/tools/clang-check.sh" || clang_status=$?

export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1:strict_string_checks=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
export VERDIGO_TEST_ROOT="$VERDIGO_ROOT"

for hook in "$VERDIGO_ROOT"/tools/test.d/*.sh; do
    [ -e "$hook" ] || continue
    # shellcheck disable=SC1090
    source "$hook"
done

cd "$BUILD"
status=$clang_status
verdigo_phase tests ctest --output-on-failure -j "$(verdigo_jobs)" -LE gui --timeout 600 || status=$?
if ctest -N -L gui | grep -q 'Total Tests: [1-9]'; then
    verdigo_phase window-tests ctest --output-on-failure -j "$(verdigo_jobs)" -L gui --timeout 600 || status=$?
fi
exit $status
