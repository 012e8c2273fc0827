#!/usr/bin/env bash
# Builds and runs every test suite: the normal build, the AddressSanitizer + UndefinedBehaviorSanitizer
# build, the ThreadSanitizer build (tests labelled tsan) and the fuzz smoke run (clang, libFuzzer).
# Prints one summary line at the end and exits non-zero on any failure.
set -uo pipefail
cd "$(dirname "$0")/.."
jobs=${JOBS:-$(nproc)}
fuzz_seconds=${FUZZ_SECONDS:-20}
passed=0 failed=0 status=0

fail() { echo "=== $1"; failed=$((failed + 1)); status=1; }

# run_ctest DIR NAME CTEST-ARGS...: one ctest run, its counts added to the totals. A selection without a test
# fails: a suite that silently runs nothing hides that its tests were lost.
run_ctest() {
    local dir=$1 name=$2; shift 2
    local count
    count=$(cd "$dir" && ctest -N "$@" | sed -n 's/^Total Tests: //p')
    if [ "${count:-0}" -eq 0 ]; then
        fail "$name: no test selected by ctest $*"; return
    fi
    echo "=== $name: $count tests (ctest $*)"
    local log="$dir/ctest-$(echo "$*" | tr -c 'A-Za-z0-9' '_').log"
    (cd "$dir" && ctest --output-on-failure -j "$jobs" "$@") 2>&1 | tee "$log"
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

# configure NAME DIR CMAKE-ARGS...: the configure output goes to DIR/configure.log.
configure() {
    local name=$1 dir=$2; shift 2
    echo "=== $name: configure and build ($dir)"
    mkdir -p "$dir"
    if ! cmake -S . -B "$dir" -G Ninja "$@" >"$dir/configure.log" 2>&1; then
        cat "$dir/configure.log"; fail "$name: configure FAILED"; return 1
    fi
}

# build_for DIR NAME CTEST-SELECTION...: builds only the test programs that the selection runs (a test is named
# after its program, or runs another test's program under a display) and what they depend on.
build_for() {
    local dir=$1 name=$2; shift 2
    local targets
    # The build's targets go to grep as a file: from a clone at a long path their list outgrows one argument.
    local known
    known="$(cd "$dir" && pwd)/known-targets.txt"
    ninja -C "$dir" -t targets all | sed 's/: .*//' >"$known"
    targets=$(cd "$dir" && ctest -N "$@" | sed -n 's/^ *Test *#[0-9]*: //p' | grep -Fx -f "$known")
    if [ -z "$targets" ]; then
        fail "$name: no test selected by ctest $*"; return 1
    fi
    # shellcheck disable=SC2086
    cmake --build "$dir" -j "$jobs" --target $targets || { fail "$name: build FAILED"; return 1; }
}

# The bundle tests run the stick on minimal Debian systems built once from the package archive; a fresh clone builds
# them while the code compiles (the tests wait for a build in progress through its lock).
mkdir -p build/tests/bundle/systems
for suite in bullseye trixie; do
    tests/bundle/make-chroot.sh "$suite" build/tests/bundle/systems >/dev/null 2>&1 &
done

# The normal build: everything, so that the program and the benchmarks keep building.
if configure "normal" build -DCMAKE_BUILD_TYPE=RelWithDebInfo; then
    if cmake --build build -j "$jobs"; then
        run_ctest build "normal" -LE e2e
        run_ctest build "normal, end to end" -L e2e
    else
        fail "normal: build FAILED"
    fi
fi

if configure "asan+ubsan" build-asan -DCMAKE_BUILD_TYPE=Debug -DVORA_SANITIZE=address,undefined \
    -DVORA_BUILD_BENCHMARKS=OFF && build_for build-asan "asan+ubsan" -LE 'e2e|bundle|script'; then
    # lsan.supp names only leaks that lie wholly in system libraries the program never calls itself.
    LSAN_OPTIONS="suppressions=$PWD/tests/lsan.supp" run_ctest build-asan "asan+ubsan" -LE 'e2e|bundle|script'
fi

if configure "tsan" build-tsan -DCMAKE_BUILD_TYPE=Debug -DVORA_SANITIZE=thread -DVORA_BUILD_BENCHMARKS=OFF \
    && build_for build-tsan "tsan" -L tsan; then
    run_ctest build-tsan "tsan" -L tsan
fi

if configure "fuzz smoke" build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVORA_FUZZ=ON -DCMAKE_CXX_COMPILER=clang++ \
    -DVORA_FUZZ_SECONDS="$fuzz_seconds" && build_for build-fuzz "fuzz smoke" -L fuzz; then
    run_ctest build-fuzz "fuzz smoke" -L fuzz
fi

echo
echo "tests: $passed passed, $failed failed"
exit $status
