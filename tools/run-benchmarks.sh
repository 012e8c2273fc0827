#!/usr/bin/env bash
# run-benchmarks.sh BUILD_DIR [NAME...]: runs the benchmark executables built from benchmarks/*.cpp and the
# scripts benchmarks/*.sh (all, or those named). BENCH_FILES (default 10000) sets the number of small files the store
# and copier benchmarks copy, so a run can be kept short while iterating.
set -euo pipefail
dir=$1
shift
files=${BENCH_FILES:-10000}
status=0
wanted() {
    [ $# -eq 1 ] && return 0
    local name=$1
    shift
    for w in "$@"; do [ "$w" = "$name" ] && return 0; done
    return 1
}
for src in benchmarks/*.cpp benchmarks/*.sh; do
    [ -e "$src" ] || continue
    name=$(basename "$src")
    name=${name%.*}
    wanted "$name" "$@" || continue
    echo "=== $name"
    case $name in
    bench_store) args=("$files" 4096 $((files * 5)) "$files") ;;
    bench_filecopier) args=(/dev/shm 1024 "$files") ;;
    count-syscalls) args=("$dir" $((files / 5 > 100 ? files / 5 : 100))) ;;
    *) args=() ;;
    esac
    if [ "${src##*.}" = sh ]; then
        "$src" "${args[@]}" || status=1
    else
        "$dir/benchmarks/$name" "${args[@]}" || status=1
    fi
done
exit $status
