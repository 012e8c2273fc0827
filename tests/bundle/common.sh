# shellcheck shell=bash
# Shared by the bundle tests (sourced): failing, a virtual X display, a private session bus, reading the loader's
# traces. Each test sets `work` (its own folder) and calls cleanup_push for what must go when it ends.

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
# business. Prints what the program took from the host and sets `program_from_bundle` to the libraries the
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
                if (!(name in host) && !(base(path) in host) && inside(requester)) {
                    print "  " (name == path ? path : name " from " path) ", for " requester
                } else if (inside(requester)) {
                    hosted[base(path)] = 1
                }
            }
            name = ""; requester = ""; path = ""; candidate = ""
        }
        END {
            if (!core) print "  no trace of libQt6Core.so.6 from the bundle"
            out = ""
            for (key in from) {
                split(key, k, SUBSEP)
                if ((k[1] in program) && from[key] == "bundle") out = out " " k[2]
            }
            print "bundled:" out
            n = 0
            for (lib in hosted) names[++n] = lib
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
