#!/usr/bin/env bash
# Installs the stick bundle onto a FAT file system mounted through FUSE as a desktop without the kernel's FAT driver
# mounts it (no chmod, no execute bits, and `[ -x ]` answers yes) and starts it from there on a virtual X
# display until the first-start wizard shows: the launcher must find that the stick refuses to execute and start
# the program through a copy of the loader, and remove that copy at the end. Installing over an older bundle must
# leave what else is on the stick alone.
#
#   test-fat.sh SOURCE_DIR BUILD_DIR WINDOW_PROBE
set -euo pipefail
[ $# -eq 3 ] || { echo "usage: $0 SOURCE_DIR BUILD_DIR WINDOW_PROBE" >&2; exit 2; }
source_dir=$1 build_dir=$2 probe=$3
if [ "$(id -u)" -ne 0 ]; then
    echo "SKIPPED: mounting the FAT image needs root"
    exit 77
fi
# shellcheck source=tests/bundle/common.sh
source "$source_dir/tests/bundle/common.sh"
enter_mount_namespace "$@"

mkdir -p "$build_dir/tests/bundle"
work=$(mktemp -d "$build_dir/tests/bundle/fat.XXXXXX")
cleanup_push "rm -rf $(printf %q "$work")"
mkdir -p "$work/home" "$work/tmp" "$work/trace"
mkdir -m 700 "$work/runtime"
stick="$work/sim/device"
mount_fat "$work/stick.img" "$stick" 300
eval "$("$source_dir/tools/simulate-device.sh" create "$work/sim")"

# An older bundle and a store are there already: the install replaces the one and leaves the other alone.
mkdir -p "$stick/vaultora.app/lib" "$stick/store"
printf 'old\n' >"$stick/vaultora.app/lib/libold.so.1"
printf 'old\n' >"$stick/vaultora.sh"
printf 'kept\n' >"$stick/store/file"
"$source_dir/tools/make-stick.sh" --from-build "$build_dir" --to "$stick"
[ "$(cat "$stick/store/file")" = kept ] || fail "installing changed what else is on the stick"
[ ! -e "$stick/vaultora.app/lib/libold.so.1" ] || fail "the older bundle was not replaced"
program="$stick/vaultora.app/bin/vaultora"
# What makes this mount what it is: the test says yes, the kernel says no.
[ -x "$program" ] || fail "the FAT mount gives no execute bit to test: it is not the mount this test is about"
if "$program" -td 2>/dev/null; then
    fail "the FAT mount lets the program execute: it is not the mount this test is about"
fi

start_xvfb
trace="$work/trace/wizard"
mkdir -p "$trace"
rc=0
XDG_RUNTIME_DIR="$work/runtime" DISPLAY=$display timeout 120 dbus-run-session -- \
    env QT_QPA_PLATFORM=offscreen "$probe" "Vaultora - Setup Wizard" \
    DBUS_SESSION_BUS_ADDRESS XDG_RUNTIME_DIR QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 \
    "PATH=/usr/bin:/bin" "DISPLAY=$display" "HOME=$work/home" "TMPDIR=$work/tmp" \
    "VORA_MOUNT_TABLE=$VORA_MOUNT_TABLE" "VORA_SYSFS_ROOT=$VORA_SYSFS_ROOT" \
    LD_DEBUG=libs,files "LD_DEBUG_OUTPUT=$trace/ld" \
    -- sh "$stick/vaultora.sh" || rc=$?
[ "$rc" -eq 0 ] || fail "the first-start wizard did not show from the FAT stick"
check_trace fat "$trace" "$stick/vaultora.app"
expect_origin fat libc.so.6 host
left=$(find "$work/tmp" "$work/runtime" -maxdepth 1 -name 'vaultora.*')
[ -z "$left" ] || fail "the launcher left its private folder behind: $left"
