#!/usr/bin/env bash
# count-syscalls.sh BUILD_DIR [files=2000] [BEFORE_BUILD_DIR]: system calls per file of a store copy of 4 KiB files
# and of `cp -r` of the same tree (strace -c -f), each the difference between a copy of FILES files and one of 10,
# divided by the extra files, so that start-up costs cancel. Prints the total per file and the sync calls (fsync,
# fdatasync, syncfs) per thousand files, then each call's count per file. With BEFORE_BUILD_DIR (a build of an earlier
# commit) that build's store copy is counted too, on the same trees.
set -euo pipefail
dir=$1
files=${2:-2000}
before=${3:-}
small=10
command -v strace >/dev/null || { echo "strace is not installed (tools/install-deps.sh installs it)"; exit 1; }
work=$(mktemp -d "${TMPDIR:-/tmp}/count-syscalls-XXXXXX")
trap 'rm -rf "$work"' EXIT

make_tree() {
    mkdir -p "$1"
    head -c 4096 /dev/zero >"$work/content"
    for ((i = 0; i < $2; i++)); do cp "$work/content" "$1/file$i.bin"; done
}

# count_calls OUTPUT COMMAND...: strace's summary as "name calls" lines.
count_calls() {
    local out=$1
    shift
    strace -c -f -o "$out.raw" "$@" >/dev/null
    awk '$1 ~ /^[0-9.]+$/ && $NF != "total" { print $NF, $4 }' "$out.raw" >"$out"
}

# per_file NAME [LABEL]: the counts of NAME's two runs, printed under LABEL (NAME by default).
per_file() {
    local name=$1 label=${2:-$1}
    awk -v extra=$((files - small)) -v name="$label" '
        FNR == NR { small[$1] = $2; next }
        { big[$1] = $2 }
        END {
            for (c in big) {
                d = (big[c] - small[c]) / extra; total += d; if (d >= 0.05) line[c] = d
                if (c ~ /^(fsync|fdatasync|syncfs|sync|sync_file_range)$/) { syncs += d; synced = synced " " c }
            }
            printf "%s: %.1f system calls per file, %.1f sync calls per 1,000 files (%s)\n", name, total,
                   syncs * 1000, synced == "" ? "none" : substr(synced, 2)
            for (c in line) printf "  %-20s %6.2f\n", c, line[c] | "sort -k2 -nr"
        }' "$work/$name.$small" "$work/$name.$files"
}

for n in $small $files; do
    make_tree "$work/src$n" "$n"
    if [ -n "$before" ]; then
        count_calls "$work/before.$n" "$before/benchmarks/bench_store" --store-only "$work/src$n" "$n" "$work/old$n"
    fi
    count_calls "$work/store.$n" "$dir/benchmarks/bench_store" --store-only "$work/src$n" "$n" "$work/device$n"
    count_calls "$work/cp.$n" cp -r "$work/src$n" "$work/copy$n"
done
if [ -n "$before" ]; then
    per_file before "store, before ($before)"
fi
per_file store "store (aim: at most 9 per file)"
per_file cp
