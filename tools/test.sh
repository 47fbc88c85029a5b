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
tests_status=0
verdigo_phase tests ctest --output-on-failure -j "$(verdigo_jobs)" -LE gui --timeout 600 || tests_status=$?
# A test that failed with every core busy runs once more on its own: one
# that passes then is named at the end as a flake to hunt; one that fails
# again fails the run, and its name comes again at the end too (its own
# output scrolls away under the window tests).
failed_tests=""
flaky_tests=""
if [ "$tests_status" -ne 0 ]; then
    failed_tests="$(cat "$BUILD/Testing/Temporary/LastTestsFailed.log" 2>/dev/null || true)"
    if [ -n "$failed_tests" ] && verdigo_phase tests-rerun ctest --output-on-failure -j 3 --rerun-failed --timeout 600; then
        flaky_tests="$failed_tests"
        failed_tests=""
    else
        status=$tests_status
    fi
fi
if ctest -N -L gui | grep -q 'Total Tests: [1-9]'; then
    window_status=0
    verdigo_phase window-tests ctest --output-on-failure -j "$(verdigo_jobs)" -L gui --timeout 600 || window_status=$?
    # A window test that failed with every core busy runs once more, three
    # side by side: one that passes then is named, so that its flake is seen
    # and hunted, and does not fail the run; one that fails again does.
    failed_log="$BUILD/Testing/Temporary/LastTestsFailed.log"
    if [ "$window_status" -ne 0 ] && [ -s "$failed_log" ]; then
        cp "$failed_log" "$BUILD/Testing/Temporary/WindowTestsFailedOnce.log"
        if verdigo_phase window-rerun ctest --output-on-failure -j 3 --rerun-failed --timeout 600; then
            echo "window tests that failed once under load and passed when run again:"
            sed 's/^/  /' "$BUILD/Testing/Temporary/WindowTestsFailedOnce.log"
            window_status=0
        else
            window_status=1
        fi
    fi
    [ "$window_status" -eq 0 ] || status=$window_status
fi
if [ -n "$flaky_tests" ]; then
    echo "tests that failed once under load and passed when run again (not window tests):"
    printf '%s\n' "$flaky_tests" | sed 's/^/  /'
fi
if [ -n "$failed_tests" ]; then
    echo "tests that failed (not window tests):"
    printf '%s\n' "$failed_tests" | sed 's/^/  /'
fi
exit $status
