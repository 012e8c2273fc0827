#!/usr/bin/env bash
# run-benchmarks.sh BUILD_DIR [NAME...]: runs the benchmark executables built from benchmarks/*.cpp and the
# scripts benchmarks/*.sh (all, or those named). BENCH_FILES (default 10000) sets the number of small files the store
# and copier benchmarks copy, so a run can be kept short while iterating.
#
# Before and after in one run: BENCH_BEFORE=DIR names a build of an earlier commit (its benchmarks built), or
# BENCH_BEFORE_COMMIT=REV has this script build REV's bench_store into build-bench-before/. Then bench_store runs that
# build's store copy and this one's in alternating pairs (BENCH_PAIRS, default 3; 10,000 and five times as many small
# files, without the traced and the large-file runs), and prints each figure of both side by side, the minimum and the
# median of the pairs; count-syscalls counts both builds' calls per file.
set -euo pipefail
dir=$1
shift
files=${BENCH_FILES:-10000}
pairs=${BENCH_PAIRS:-3}
before=${BENCH_BEFORE:-}
status=0

if [ -z "$before" ] && [ -n "${BENCH_BEFORE_COMMIT:-}" ]; then
    rev=$(git rev-parse --short "$BENCH_BEFORE_COMMIT")
    before=build-bench-before/$rev
    if [ ! -x "$before/benchmarks/bench_store" ]; then
        echo "=== building bench_store of $rev into $before"
        rm -rf "$before/src"
        mkdir -p "$before/src"
        git archive "$rev" | tar -x -C "$before/src"
        cmake -S "$before/src" -B "$before" -G Ninja -DCMAKE_BUILD_TYPE=Release -DVORA_BUILD_TESTS=OFF >"$before/configure.log"
        cmake --build "$before" -j "${JOBS:-4}" --target bench_store >"$before/build.log"
    fi
fi
if [ -n "$before" ] && [ ! -x "$before/benchmarks/bench_store" ]; then
    echo "no bench_store in $before/benchmarks" >&2
    exit 1
fi

wanted() {
    [ $# -eq 1 ] && return 0
    local name=$1
    shift
    for w in "$@"; do [ "$w" = "$name" ] && return 0; done
    return 1
}

# figures LOG: one "name<TAB>value" line per figure of a bench_store report, for the side-by-side table.
figures() {
    awk '
        # The number that ends right before text in line; empty when the line has no text.
        function before(line, text,    i, t) {
            i = index(line, text)
            if (!i) return ""
            t = substr(line, 1, i - 1)
            sub(/.*[^0-9.]/, "", t)
            return t
        }
        function put(name, value) { if (value != "") printf "%s, %s\t%s\n", section, name, value }
        /^[a-z].*: [0-9]+ files$/ { section = $0; sub(/: [0-9]+ files$/, "", section); next }
        section == "" { next }
        /^  cp -r \+ sync:/ { put("cp -r + sync, ms", $5) }
        /^  AddDirectoryToStore:/ { put("store copy, ms", $2); put("store copy / cp -r", before($0, " x cp -r")) }
        /^  first [0-9]+ files:/ { put("first 1000, ms per file", before($0, " ms per file")) }
        /^  last [0-9]+ files:/ {
            put("last 1000, ms per file", before($0, " ms per file"))
            put("last / first 1000", before($0, " x the first"))
        }
        /^  processor time, first and last/ { put("processor time, last / first 1000", before($0, " x)")) }
        /^  sync calls:/ { put("sync calls per 1,000 files", before($0, " per 1,000 files")) }
    ' "$1"
}

# side_by_side BEFORE_LOGS... -- AFTER_LOGS...: the minimum and the median of each figure over the pairs.
side_by_side() {
    local side=before
    for log in "$@"; do
        if [ "$log" = "--" ]; then
            side=after
            continue
        fi
        figures "$log" | sed "s/^/$side	/"
    done | awk -F'\t' '
        # Sorts list[1..n] in place.
        function sort(list, n,    i, j, v) {
            for (i = 2; i <= n; ++i) {
                v = list[i]
                for (j = i - 1; j >= 1 && list[j] > v; --j) list[j + 1] = list[j]
                list[j + 1] = v
            }
        }
        {
            if (!(($2) in seen)) { seen[$2] = 1; order[++keys] = $2 }
            n = ++count[$1, $2]
            value[$1, $2, n] = $3 + 0
        }
        END {
            printf "%-58s %19s %19s %12s\n", "figure (min / median of the pairs)", "before", "after", "after/before"
            for (i = 1; i <= keys; ++i) {
                k = order[i]
                nb = count["before", k]; na = count["after", k]
                if (nb == 0 || na == 0) continue
                for (j = 1; j <= nb; ++j) b[j] = value["before", k, j]
                for (j = 1; j <= na; ++j) a[j] = value["after", k, j]
                sort(b, nb); sort(a, na)
                bmed = b[int((nb + 1) / 2)]; amed = a[int((na + 1) / 2)]
                printf "%-58s %9.3f / %7.3f %9.3f / %7.3f %12.2f\n", k, b[1], bmed, a[1], amed, (bmed > 0 ? amed / bmed : 0)
            }
        }'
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
    count-syscalls) args=("$dir" $((files / 5 > 100 ? files / 5 : 100)) ${before:+"$before"}) ;;
    *) args=() ;;
    esac
    if [ "$name" = bench_store ] && [ -n "$before" ]; then
        logs=$dir/bench_store-logs
        mkdir -p "$logs"
        echo "load before: $(uptime)"
        for ((pair = 1; pair <= pairs; pair++)); do
            # Which goes first turns with each pair, so that a burst of load does not always fall on one side.
            sides=(before after)
            ((pair % 2 == 0)) && sides=(after before)
            for side in "${sides[@]}"; do
                build=$dir
                [ "$side" = before ] && build=$before
                "$build/benchmarks/bench_store" "$files" 4096 $((files * 5)) 0 3 0 >"$logs/$side-$pair.log" 2>&1 || status=1
            done
        done
        echo "load after:  $(uptime)"
        echo "before: $before; after: $dir; $pairs pairs, each report in $logs"
        befores=() afters=()
        for ((pair = 1; pair <= pairs; pair++)); do
            befores+=("$logs/before-$pair.log")
            afters+=("$logs/after-$pair.log")
        done
        side_by_side "${befores[@]}" -- "${afters[@]}"
    elif [ "${src##*.}" = sh ]; then
        "$src" "${args[@]}" || status=1
    else
        "$dir/benchmarks/$name" "${args[@]}" || status=1
    fi
done
exit $status
