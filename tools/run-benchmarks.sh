#!/usr/bin/env bash
# run-benchmarks.sh BUILD_DIR: runs every benchmark executable built from benchmarks/*.cpp.
set -euo pipefail
dir=$1
status=0
for src in benchmarks/*.cpp; do
    [ -e "$src" ] || { echo "No benchmarks yet."; exit 0; }
    name=$(basename "$src" .cpp)
    echo "=== $name"
    "$dir/benchmarks/$name" || status=1
done
exit $status
