#!/usr/bin/env bash
# Installs the stick bundle onto a fresh tmpfs, as onto a stick, and starts it from there with a clean environment
# (no LD_LIBRARY_PATH, no QT_PLUGIN_PATH) while the loader traces every library it maps:
#   1. the program itself with -td: it must end with 0, and every library it or its plugins need must come from
#      the bundle unless tools/host-libraries.txt names it;
#   2. the launcher on a virtual X display: the first-start wizard must show, with the same rule for the libraries;
#   3. the launcher once the bundle has lost its execute bits, as on a FAT stick mounted with showexec.
#
#   test-bundle.sh SOURCE_DIR BUILD_DIR WINDOW_PROBE
set -euo pipefail
[ $# -eq 3 ] || { echo "usage: $0 SOURCE_DIR BUILD_DIR WINDOW_PROBE" >&2; exit 2; }
source_dir=$1 build_dir=$2 probe=$3
host_list="$source_dir/tools/host-libraries.txt"

if [ "$(id -u)" -ne 0 ]; then
    echo "SKIPPED: the test stick is a tmpfs, and mounting it needs root"
    exit 77
fi

work=$(mktemp -d "$build_dir/tests/bundle/run.XXXXXX")
stick="$work/sim/device"
mkdir -p "$stick" "$work/home" "$work/tmp" "$work/trace"
mkdir -m 700 "$work/runtime"
mount -t tmpfs -o size=160m,mode=0755 vaultora-test-stick "$stick"
xvfb=""
cleanup() {
    [ -z "$xvfb" ] || kill "$xvfb" 2>/dev/null || true
    umount "$stick" 2>/dev/null || umount -l "$stick" 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

# One virtual X display for every start; Xvfb picks a free display number itself and tells it.
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
xvfb=$!
for _ in $(seq 100); do
    [ -s "$work/display" ] && break
    sleep 0.1
done
[ -s "$work/display" ] || fail "Xvfb did not start: $(cat "$work/xvfb.log")"
display=:$(cat "$work/display")

# The mount table and sysfs tree that describe the tmpfs as a USB stick.
eval "$("$source_dir/tools/simulate-device.sh" create "$work/sim")"
"$source_dir/tools/make-stick.sh" --from-build "$build_dir" --to "$stick"
bundle="$stick/vaultora.app"
program="$bundle/bin/vaultora"

links=$(find "$stick" -type l)
[ -z "$links" ] || fail "symbolic links on the stick, which FAT cannot store: $links"

# What every start gets: a display, the device description, a home and temporary folder of its own.
clean_environment=(
    "PATH=/usr/bin:/bin"
    "DISPLAY=$display"
    "HOME=$work/home"
    "TMPDIR=$work/tmp"
    "VORA_MOUNT_TABLE=$VORA_MOUNT_TABLE"
    "VORA_SYSFS_ROOT=$VORA_SYSFS_ROOT"
)

# Runs a command with nothing but the clean environment and the loader's trace. A -td start shows nothing and
# ends at once; one that hangs is showing an error box nobody can answer.
run_traced() { # name command...
    local name=$1
    shift
    mkdir -p "$work/trace/$name"
    timeout 60 env -i "${clean_environment[@]}" LD_DEBUG=libs,files LD_DEBUG_OUTPUT="$work/trace/$name/ld" "$@"
}

# Reads the loader's traces of one run: each library it mapped, from where, and for whom. A library from outside
# the bundle is wrong when a bundled object asked for it and the host list does not name it; what the host's own
# libraries need (a GL driver, the dependencies of D-Bus) is the host's business.
check_trace() { # name
    local name=$1 report
    report=$(awk -v bundle="$bundle/" -v list="$host_list" '
        function inside(p) { return index(p, bundle) == 1 }
        function base(p) { sub(/.*\//, "", p); return p }
        BEGIN {
            while ((getline line < list) > 0) {
                sub(/#.*/, "", line); gsub(/[ \t]/, "", line)
                if (line != "") host[line] = 1
            }
        }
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
                if (base(path) == "libQt6Core.so.6") core = 1
            } else if (!(name in host) && !(base(path) in host) && inside(requester)) {
                print "  " (name == path ? path : name " from " path) ", for " requester
            } else {
                hosted[base(path)] = 1
            }
            name = ""; requester = ""; path = ""; candidate = ""
        }
        END {
            if (!core) print "  no trace of libQt6Core.so.6 from the bundle"
            n = 0
            for (lib in hosted) names[++n] = lib
            for (i = 2; i <= n; i++) for (j = i; j > 1 && names[j - 1] > names[j]; j--) {
                t = names[j]; names[j] = names[j - 1]; names[j - 1] = t
            }
            out = ""
            for (i = 1; i <= n; i++) out = out " " names[i]
            print "hosted:" out
        }
    ' "$work/trace/$name"/ld.*)
    echo "$name: from the host:$(sed -n 's/^hosted://p' <<<"$report")"
    local wrong
    wrong=$(grep -v '^hosted:' <<<"$report" || true)
    [ -z "$wrong" ] || fail "$name loaded libraries from outside the bundle that the host list does not name:
$wrong"
}

echo "--- the program with -td, started directly"
rc=0
run_traced direct "$program" -td || rc=$?
[ "$rc" -eq 0 ] || fail "the -td start ended with $rc"
check_trace direct

echo "--- the launcher on the simulated stick: the first-start wizard"
mkdir -p "$work/trace/wizard"
rc=0
XDG_RUNTIME_DIR="$work/runtime" DISPLAY=$display dbus-run-session -- \
    env QT_QPA_PLATFORM=offscreen "$probe" "Vaultora - Setup Wizard" \
    DBUS_SESSION_BUS_ADDRESS XDG_RUNTIME_DIR QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 \
    "${clean_environment[@]}" LD_DEBUG=libs,files LD_DEBUG_OUTPUT="$work/trace/wizard/ld" \
    -- sh "$stick/vaultora.sh" || rc=$?
[ "$rc" -eq 0 ] || fail "the first-start wizard did not show"
check_trace wizard

echo "--- the launcher with -td once no file has an execute bit"
find "$bundle" -type f -exec chmod a-x {} +
rc=0
run_traced noexec sh "$stick/vaultora.sh" -td || rc=$?
[ "$rc" -eq 0 ] || fail "the -td start through the loader ended with $rc"
check_trace noexec

echo "bundle size: $(du -sh "$bundle" | cut -f1)"
