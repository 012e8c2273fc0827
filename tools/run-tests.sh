#!/usr/bin/env bash
# Builds and runs every test suite: the normal build, the AddressSanitizer + UndefinedBehaviorSanitizer
# build, the ThreadSanitizer build (tests labelled tsan) and the fuzz smoke run (clang, libFuzzer).
# Prints one summary line at the end and exits non-zero on any failure.
set -uo pipefail
cd "$(dirname "$0")/.."
jobs=${JOBS:-$(nproc)}
passed=0 failed=0 status=0

run_suite() { # name builddir ctest-args -- cmake-args
    local name=$1 dir=$2 ctest_args=$3; shift 4
    echo "=== $name: configure and build ($dir)"
    if ! cmake -S . -B "$dir" -G Ninja "$@" >"$dir.configure.log" 2>&1; then
        cat "$dir.configure.log"; echo "=== $name: configure FAILED"; failed=$((failed + 1)); status=1; return
    fi
    if ! cmake --build "$dir" -j "$jobs"; then
        echo "=== $name: build FAILED"; failed=$((failed + 1)); status=1; return
    fi
    local count
    count=$(cd "$dir" && ctest -N $ctest_args | sed -n 's/^Total Tests: //p')
    if [ "${count:-0}" -eq 0 ]; then
        echo "=== $name: no tests in this suite yet"; return
    fi
    echo "=== $name: $count tests"
    local log="$dir/ctest.log"
    (cd "$dir" && ctest --output-on-failure -j "$jobs" $ctest_args) 2>&1 | tee "$log"
    local rc=${PIPESTATUS[0]}
    local f
    f=$(sed -n 's/.*tests passed, \([0-9]*\) tests* failed out of \([0-9]*\).*/\1 \2/p' "$log" | tail -1)
    if [ -n "$f" ]; then
        set -- $f
        failed=$((failed + $1)); passed=$((passed + $2 - $1))
    elif [ "$rc" -ne 0 ]; then
        failed=$((failed + 1))
    fi
    [ "$rc" -eq 0 ] || status=1
}

run_suite "normal" build "--repeat until-pass:2" -- -DCMAKE_BUILD_TYPE=RelWithDebInfo
run_suite "asan+ubsan" build-asan "-LE e2e" -- -DCMAKE_BUILD_TYPE=Debug -DVORA_SANITIZE=address,undefined \
    -DVORA_BUILD_BENCHMARKS=OFF
run_suite "tsan" build-tsan "-L tsan" -- -DCMAKE_BUILD_TYPE=Debug -DVORA_SANITIZE=thread -DVORA_BUILD_BENCHMARKS=OFF
if ls fuzz/*.cpp >/dev/null 2>&1; then
    run_suite "fuzz smoke" build-fuzz "-L fuzz" -- -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVORA_FUZZ=ON \
        -DCMAKE_CXX_COMPILER=clang++
fi

echo
echo "tests: $passed passed, $failed failed"
exit $status
