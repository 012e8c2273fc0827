#!/usr/bin/env bash
# Installs the stick bundle onto a fresh tmpfs, as onto a stick, and starts it from there on this machine with a
# clean environment (no LD_LIBRARY_PATH, no QT_PLUGIN_PATH) while the loader traces every library it maps:
#   1. the program itself with -td: it must end with 0, and every library it or its plugins need must come from
#      the bundle unless tools/host-libraries.txt names it;
#   2. the launcher on a virtual X display: the first-start wizard must show, with the same rule for the libraries;
#   3. the desktop file through `gio launch` from the stick's folder, which names no file to it: the wizard again;
#   4. the launcher once the bundle has lost its execute bits, as on a FAT stick mounted with showexec;
#   5. the launcher on a noexec mount: it must say so;
#   6. the launcher with a library of the bundle missing: the loader's reason on standard error and in a window;
#   7. what the program's children get: the host's environment, not the one the launcher made for the bundled Qt.
#
#   test-bundle.sh SOURCE_DIR BUILD_DIR WINDOW_PROBE ENVIRONMENT_PROBE
set -euo pipefail
[ $# -eq 4 ] || { echo "usage: $0 SOURCE_DIR BUILD_DIR WINDOW_PROBE ENVIRONMENT_PROBE" >&2; exit 2; }
source_dir=$1 build_dir=$2 probe=$3 environment_probe=$4
# shellcheck source=tests/bundle/common.sh
source "$source_dir/tests/bundle/common.sh"

if [ "$(id -u)" -ne 0 ]; then
    echo "SKIPPED: the test stick is a tmpfs, and mounting it needs root"
    exit 77
fi
enter_mount_namespace "$@"

mkdir -p "$build_dir/tests/bundle"
work=$(mktemp -d "$build_dir/tests/bundle/run.XXXXXX")
cleanup_push "rm -rf $(printf %q "$work")"
stick="$work/sim/device"
mkdir -p "$stick" "$work/home" "$work/tmp" "$work/trace" "$work/noexec"
mkdir -m 700 "$work/runtime"
mount -t tmpfs -o size=200m,mode=0755 vaultora-test-stick "$stick"
cleanup_push "umount $(printf %q "$stick") 2>/dev/null || umount -l $(printf %q "$stick")"
start_xvfb

# The mount table and sysfs tree that describe the tmpfs as a USB stick.
eval "$("$source_dir/tools/simulate-device.sh" create "$work/sim")"
copy_image "$build_dir" "$stick"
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

# Waits through the accessibility bus until the first-start wizard shows: probe_wizard NAME [--detached] COMMAND...
probe_wizard() {
    local name=$1
    shift
    local detached=()
    [ "$1" != --detached ] || { detached=(--detached); shift; }
    mkdir -p "$work/trace/$name"
    XDG_RUNTIME_DIR="$work/runtime" DISPLAY=$display timeout 90 dbus-run-session -- \
        env QT_QPA_PLATFORM=offscreen "$probe" "${detached[@]}" "Vaultora - Setup Wizard" \
        DBUS_SESSION_BUS_ADDRESS XDG_RUNTIME_DIR QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 \
        "${clean_environment[@]}" LD_DEBUG=libs,files LD_DEBUG_OUTPUT="$work/trace/$name/ld" -- "$@"
}

# What the launcher leaves behind in the temporary folders: nothing.
expect_no_private_folder() {
    local left
    left=$(find "$work/tmp" "$work/runtime" -maxdepth 1 -name 'vaultora.*')
    [ -z "$left" ] || fail "$1: the launcher left its private folder behind: $left"
}

echo "--- the program with -td, started directly"
rc=0
run_traced direct "$program" -td || rc=$?
[ "$rc" -eq 0 ] || fail "the -td start ended with $rc"
check_trace direct "$work/trace/direct" "$bundle"

echo "--- the launcher on the simulated stick: the first-start wizard"
probe_wizard wizard sh "$stick/vaultora.sh" || fail "the first-start wizard did not show"
check_trace wizard "$work/trace/wizard" "$bundle"
# This machine's C library is the bundle's, and so is its libstdc++: both are the host's.
expect_origin wizard libc.so.6 host
expect_origin wizard libstdc++.so.6 host
expect_no_private_folder wizard

echo "--- the desktop file through gio launch, from the stick's folder"
(cd "$stick" && probe_wizard desktop --detached gio launch vaultora.desktop) ||
    fail "the wizard did not show when the desktop file was launched"
check_trace desktop "$work/trace/desktop" "$bundle"

echo "--- the launcher with -td once no file has an execute bit"
find "$bundle" -type f -exec chmod a-x {} +
rc=0
run_traced noexec-bits sh "$stick/vaultora.sh" -td || rc=$?
[ "$rc" -eq 0 ] || fail "the -td start through the loader ended with $rc"
check_trace noexec-bits "$work/trace/noexec-bits" "$bundle"
expect_no_private_folder noexec-bits

echo "--- the launcher on a noexec mount"
mount -t tmpfs -o size=1m,noexec vaultora-test-noexec "$work/noexec"
cleanup_push "umount $(printf %q "$work/noexec")"
cp "$stick/vaultora.sh" "$work/noexec/"
mkdir -p "$work/noexec/vaultora.app/bin"
: >"$work/noexec/vaultora.app/bin/vaultora"
rc=0
# Without a display: the reason goes to standard error only.
env -i "${clean_environment[@]}" DISPLAY= timeout 30 sh "$work/noexec/vaultora.sh" -td 2>"$work/noexec.err" || rc=$?
[ "$rc" -ne 0 ] || fail "the launcher on a noexec mount ended with 0"
grep -q 'mounted with noexec' "$work/noexec.err" || fail "the launcher did not say why: $(cat "$work/noexec.err")"

echo "--- the launcher with a library missing: the reason on standard error and in a window"
# As with a library a desktop lacks: the program asks for one that no system has.
patchelf --add-needed libvaultora-test-missing.so.1 "$program"
env -i "${clean_environment[@]}" sh "$stick/vaultora.sh" 2>"$work/broken.err" &
launcher=$!
cleanup_push "kill $launcher 2>/dev/null"
window=$(DISPLAY=$display timeout 30 xdotool search --sync --class '^Xmessage$' | head -n 1) ||
    fail "no window told why the start failed; standard error: $(cat "$work/broken.err")"
DISPLAY=$display import -window root "$work/../failed-start.png" 2>/dev/null || true
DISPLAY=$display xdotool windowkill "$window"
rc=0
timeout 30 tail --pid="$launcher" -f /dev/null || fail "the launcher did not end once its window was closed"
wait "$launcher" || rc=$?
[ "$rc" -eq 127 ] || fail "the launcher of a broken bundle ended with $rc, not 127"
grep -q 'libvaultora-test-missing.so.1' "$work/broken.err" || fail "standard error did not name the missing library:
$(cat "$work/broken.err")"
expect_no_private_folder broken

echo "--- what the program's children get: the host's environment"
cp "$environment_probe" "$program"
chmod 755 "$program"
env -i "${clean_environment[@]}" QT_PLUGIN_PATH=/host/plugins QT_QPA_PLATFORM=wayland \
    timeout 60 sh "$stick/vaultora.sh" >"$work/children.out" || fail "the stand-in program failed"
grep -qx 'started with QT_QPA_PLATFORM=xcb' "$work/children.out" || fail "the launcher did not choose xcb"
for expected in QT_PLUGIN_PATH=/host/plugins QT_QPA_PLATFORM=wayland; do
    grep -qx "$expected" "$work/children.out" || fail "a child did not get $expected back:
$(cat "$work/children.out")"
done
if grep -E '^(LD_LIBRARY_PATH|QT_QPA_PLATFORM_PLUGIN_PATH|QT_QPA_PLATFORMTHEME|VORA_HOST_[A-Z_]*)=' \
    "$work/children.out"; then
    fail "a child got what the launcher set for the bundle"
fi

echo "bundle size: $(du -sh "$bundle" | cut -f1)"
