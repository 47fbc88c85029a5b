#!/usr/bin/env bash
# Builds the fuzz targets with clang and libFuzzer (in build/clang, the clang
# tree of tools/clang-check.sh) and runs one
# target or all of them for a while each:
#   tools/fuzz.sh [TARGET] [SECONDS]      (default: every target, 60 s each)
# Each run is capped at 2 GiB of memory and 10 s per input. The corpus of each
# target is kept in build/fuzz/corpus/<target>/ between runs; a finding
# (crash-*, leak-*, oom-*, timeout-*) is written to build/fuzz/findings/<target>/.
# Keep a fixed reproducer in fuzz/regressions/<target>/, named for what it
# reproduces: every build replays it as the test fuzz.<target>.
# With every target, as many run side by side as there are cores (or
# VERDIGO_FUZZ_JOBS). Prints one line per target (executions, executions a
# second, corpus size, new findings) and fails when any target found something.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
verdigo_install_packages
verdigo_ccache_env

TARGET="${1:-}"
SECONDS_EACH="${2:-60}"
BUILD="$VERDIGO_ROOT/build/clang"
WORK="$VERDIGO_ROOT/build/fuzz"
verdigo_clang_configure
if [ -n "$TARGET" ]; then
    if [ ! -f "$VERDIGO_ROOT/fuzz/targets/$TARGET.cmake" ]; then
        echo "no fuzz target $TARGET (fuzz/targets/*.cmake)" >&2
        exit 2
    fi
    targets=("$TARGET")
else
    targets=()
    for f in "$VERDIGO_ROOT"/fuzz/targets/*.cmake; do
        targets+=("$(basename "$f" .cmake)")
    done
fi
# Only the fuzz programs and their replays, not the whole tree's tests.
programs=()
for t in "${targets[@]}"; do
    programs+=("fuzz_$t" "fuzz_${t}_replay")
done
cmake --build "$BUILD" -j "$(verdigo_jobs)" --target "${programs[@]}"

export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1:allocator_may_return_null=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"

# One target for its time: its result line goes to $WORK/<target>.line, its
# exit status to $WORK/<target>.rc.
fuzz_one() {
    local t="$1"
    local corpus="$WORK/corpus/$t" findings="$WORK/findings/$t" seeds="$WORK/seeds/$t"
    mkdir -p "$corpus" "$findings"
    rm -rf "$seeds"; "$BUILD/bin/fuzz_${t}_replay" --write-seeds "$seeds" >/dev/null
    local inputs=("$corpus" "$seeds")
    [ -d "$VERDIGO_ROOT/fuzz/regressions/$t" ] && inputs+=("$VERDIGO_ROOT/fuzz/regressions/$t")
    local log="$WORK/$t.log" marker="$WORK/.$t.started"
    touch "$marker"
    local rc=0
    (cd "$findings" && "$BUILD/bin/fuzz_$t" -max_total_time="$SECONDS_EACH" -rss_limit_mb=2048 -timeout=10 \
        -artifact_prefix="$findings/" -print_final_stats=1 "${inputs[@]}") >"$log" 2>&1 || rc=$?
    local execs rate found
    execs="$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$log" | grep -o '[0-9]*$' || true)"
    rate="$(grep -o 'stat::average_exec_per_sec: *[0-9]*' "$log" | grep -o '[0-9]*$' || true)"
    found="$(find "$findings" -type f -newer "$marker" | wc -l)"
    rm -f "$marker"
    printf '%-24s %10s runs  %6s a second  %6s in corpus  %s findings\n' "$t" "${execs:-0}" "${rate:-0}" \
        "$(find "$corpus" -type f | wc -l)" "$found" >"$WORK/$t.line"
    if [ "$rc" -eq 0 ] && [ "$found" -ne 0 ]; then rc=1; fi
    echo "$rc" >"$WORK/$t.rc"
}

# Every target at once, as many side by side as there are cores, each with
# room for its memory cap (2 GiB, most use far less: one and a half each).
parallel=1
if [ "${#targets[@]}" -gt 1 ]; then
    mem_kb="$(awk '/^MemTotal:/ { print $2 }' /proc/meminfo 2>/dev/null || echo 0)"
    by_memory=$(( mem_kb / (1536 * 1024) ))
    parallel="${VERDIGO_FUZZ_JOBS:-$(verdigo_jobs)}"
    if [ "$by_memory" -ge 1 ] && [ "$by_memory" -lt "$parallel" ]; then parallel="$by_memory"; fi
fi
mkdir -p "$WORK"
for t in "${targets[@]}"; do
    rm -f "$WORK/$t.line" "$WORK/$t.rc"
    while [ "$(jobs -rp | wc -l)" -ge "$parallel" ]; do
        wait -n || true
    done
    fuzz_one "$t" &
done
wait

status=0
failed=()
for t in "${targets[@]}"; do
    if [ -f "$WORK/$t.line" ]; then cat "$WORK/$t.line"; else printf '%-20s did not run\n' "$t"; fi
    rc="$(cat "$WORK/$t.rc" 2>/dev/null || echo 1)"
    if [ "$rc" -ne 0 ]; then
        status=1
        failed+=("$t")
    fi
done
# The failures last, where a shortened log still shows them: each target's
# exit status, its findings and the end of its log.
for t in "${failed[@]}"; do
    echo "=== fuzz target $t failed (exit $(cat "$WORK/$t.rc" 2>/dev/null || echo "none: it did not run"))"
    ls -t "$WORK/findings/$t" 2>/dev/null | head -5 || true
    tail -n 25 "$WORK/$t.log" 2>/dev/null || true
done
[ "${#failed[@]}" -eq 0 ] || echo "fuzz targets that failed: ${failed[*]}"
exit $status
