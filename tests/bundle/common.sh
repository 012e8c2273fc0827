# shellcheck shell=bash
# Shared by the bundle tests (sourced): failing, a virtual X display, a private session bus, reading the loader's
# traces. Each test sets `work` (its own folder) and calls cleanup_push for what must go when it ends.

# Every mount of a run lives in a mount namespace of its own and goes with it, also when the run is killed:
# enter_mount_namespace "$@" first thing in a test (it starts the test again inside one).
enter_mount_namespace() {
    [ -n "${VORA_BUNDLE_TEST_NAMESPACE:-}" ] && return
    VORA_BUNDLE_TEST_NAMESPACE=1 exec unshare --mount --pid --fork --kill-child --mount-proc --propagation private -- "$0" "$@"
}

cleanups=()
cleanup_push() { cleanups+=("$1"); }
run_cleanups() {
    local i
    for ((i = ${#cleanups[@]} - 1; i >= 0; i--)); do eval "${cleanups[i]}" || true; done
}
trap run_cleanups EXIT

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

# waits up to $1 tenths of a second for the command to succeed
wait_for() {
    local tenths=$1
    shift
    for ((; tenths > 0; tenths--)); do
        "$@" && return 0
        sleep 0.1
    done
    "$@"
}

# A virtual X display of its own; Xvfb picks a free display number and tells it. Sets `display`.
start_xvfb() {
    Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
    local pid=$!
    cleanup_push "kill $pid 2>/dev/null"
    wait_for 150 test -s "$work/display" || fail "Xvfb did not start: $(cat "$work/xvfb.log")"
    display=:$(cat "$work/display")
}

# Reads the loader's traces of one run (TRACE_DIR/ld.*, one file a process): each library it mapped, from where,
# and for whom. A library from outside the bundle is wrong when a bundled object asked for it and the host list
# does not name it; what the host's own libraries need (a GL driver, the dependencies of D-Bus) is the host's
# business, and so are libstdc++ and libgcc_s, which the launcher takes from the host where the host's are newer.
# Prints everything the program's own process took from the host and sets `program_from_bundle` to the libraries the
# program's own process took from the bundle (the launcher's tools have traces of their own).
#   check_trace NAME TRACE_DIR BUNDLE_FOLDER
check_trace() {
    local name=$1 traces=$2 bundle=$3 report
    report=$(awk -v bundle="$bundle/" -v list="$source_dir/tools/host-libraries.txt" '
        function inside(p) { return index(p, bundle) == 1 }
        function base(p) { sub(/.*\//, "", p); return p }
        BEGIN {
            while ((getline line < list) > 0) {
                sub(/#.*/, "", line); gsub(/[ \t]/, "", line)
                if (line != "") host[line] = 1
            }
            host["libstdc++.so.6"] = 1; host["libgcc_s.so.1"] = 1
        }
        FNR == 1 { name = ""; requester = ""; path = ""; candidate = "" }
        { sub(/^[ \t]*[0-9]+:[ \t]*/, "") }
        /^file=.*\];  (needed|dynamically loaded) by / {
            name = $0; sub(/^file=/, "", name); sub(/ \[[0-9]+\];  .*/, "", name)
            requester = $0
            sub(/.*\];  (needed|dynamically loaded) by /, "", requester)
            sub(/ \[[0-9]+\]$/, "", requester)
            path = (name ~ /^\//) ? name : ""
            next
        }
        /^trying file=/ { candidate = substr($0, 13); next }
        /^file=.*\];  generating link map/ {
            mapped = $0; sub(/^file=/, "", mapped); sub(/ \[[0-9]+\];  generating link map$/, "", mapped)
            # Only the program itself is mapped without a requester.
            if (mapped != name) { name = mapped; requester = ""; path = "" }
            if (path == "") path = (name ~ /^\//) ? name : candidate
            if (inside(path)) {
                if (base(path) == "libQt6Core.so.6") { core = 1; program[FILENAME] = 1 }
                from[FILENAME, base(path)] = "bundle"
            } else {
                from[FILENAME, base(path)] = "host"
                if (!(name in host) && !(base(path) in host) && inside(requester))
                    print "  " (name == path ? path : name " from " path) ", for " requester
            }
            name = ""; requester = ""; path = ""; candidate = ""
        }
        END {
            if (!core) print "  no trace of libQt6Core.so.6 from the bundle"
            bundled = ""; n = 0
            for (key in from) {
                split(key, k, SUBSEP)
                if (!(k[1] in program)) continue
                if (from[key] == "bundle") bundled = bundled " " k[2]
                else if (!(k[2] in seen)) { seen[k[2]] = 1; names[++n] = k[2] }
            }
            print "bundled:" bundled
            for (i = 2; i <= n; i++) for (j = i; j > 1 && names[j - 1] > names[j]; j--) {
                t = names[j]; names[j] = names[j - 1]; names[j - 1] = t
            }
            out = ""
            for (i = 1; i <= n; i++) out = out " " names[i]
            print "hosted:" out
        }
    ' "$traces"/ld.*)
    echo "$name: from the host:$(sed -n 's/^hosted://p' <<<"$report")"
    program_from_bundle=$(sed -n 's/^bundled://p' <<<"$report")
    local wrong
    wrong=$(grep -v '^hosted:\|^bundled:' <<<"$report" || true)
    [ -z "$wrong" ] || fail "$name loaded libraries from outside the bundle that the host list does not name:
$wrong"
}

# Whether the program's process took a library from the bundle: expect_origin NAME LIBRARY bundle|host
expect_origin() {
    local name=$1 library=$2 expected=$3 found=host
    [[ " $program_from_bundle " == *" $library "* ]] && found=bundle
    [ "$found" = "$expected" ] || fail "$name: $library came from the $found, not from the $expected"
}

# A FAT file system in an image file, mounted through FUSE as a desktop without the kernel's driver mounts it:
# no modes (chmod fails), no execute bit, and `[ -x ]` answers yes all the same. Sets `fat_pid`.
#   mount_fat IMAGE MOUNT_POINT SIZE_MB
mount_fat() {
    local image=$1 point=$2 size=$3
    truncate -s "${size}M" "$image"
    mkfs.vfat -F 32 -n VAULTORA "$image" >/dev/null
    mkdir -p "$point"
    # The file system prints a trace of every call; it goes nowhere.
    fusefat -f -o rw+,umask=0133 "$image" "$point" >/dev/null 2>&1 &
    fat_pid=$!
    cleanup_push "umount $(printf %q "$point") 2>/dev/null; kill $fat_pid 2>/dev/null; wait $fat_pid 2>/dev/null"
    wait_for 100 mountpoint -q "$point" || fail "the FAT image did not mount"
}

# Copies the bundle that TestStickImage installed onto a stick, with plain writes as tools/make-stick.sh does (a
# FAT stick through FUSE takes no modes): copy_image BUILD_DIR STICK
copy_image() {
    local image=$1/tests/bundle/image to=$2 entry
    [ -f "$image/vaultora.sh" ] || fail "no installed bundle in $image (TestStickImage makes it)"
    while IFS= read -r -d '' entry; do
        if [ -d "$image/$entry" ]; then
            mkdir -p "$to/$entry"
        else
            cat "$image/$entry" >"$to/$entry"
        fi
    done < <(cd "$image" && find . -mindepth 1 -printf '%P\0')
    chmod 755 "$to/vaultora.app/bin/vaultora" "$to/vaultora.app/lib/libc/ld-linux-x86-64.so.2" 2>/dev/null || true
}
