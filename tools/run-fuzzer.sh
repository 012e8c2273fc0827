#!/usr/bin/env bash
# run-fuzzer.sh BINARY WORK_CORPUS SEED_DIR SECONDS
# Runs one libFuzzer target for a fixed time on a copy of its seeds; a crash or sanitizer report fails.
set -euo pipefail
bin=$1 work=$2 seeds=$3 secs=$4
mkdir -p "$work"
[ -d "$seeds" ] && cp -n "$seeds"/* "$work"/ 2>/dev/null || true
exec "$bin" -max_total_time="$secs" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
    -artifact_prefix="$(dirname "$work")/" "$work"
