#!/usr/bin/env bash
# Starts the stick bundle on another Debian system as a user carrying the stick there would: a minimal chroot with
# only a desktop's libraries (tests/bundle/make-chroot.sh), the bundle installed onto a stick inside it (a tmpfs, or a
# FAT image mounted through FUSE without execute bits), the launcher started with an empty environment but for the
# display, the buses and the simulated device, on a virtual X display, until the first-start wizard shows on the
# accessibility bus. The simulated device is made inside the chroot by its own tools. The loader's trace tells where
# the C library and libstdc++ came from.
#
#   test-system.sh SOURCE_DIR BUILD_DIR WINDOW_PROBE SUITE tmpfs|fat LIBC_FROM LIBSTDCXX_FROM
# LIBC_FROM and LIBSTDCXX_FROM: bundle or host, where the program's process must take them from.
set -euo pipefail
[ $# -eq 7 ] || { echo "usage: $0 SOURCE_DIR BUILD_DIR WINDOW_PROBE SUITE tmpfs|fat LIBC_FROM LIBSTDCXX_FROM" >&2; exit 2; }
source_dir=$1 build_dir=$2 probe=$3 suite=$4 stick_kind=$5 libc_from=$6 cxx_from=$7

if [ "$(id -u)" -ne 0 ]; then
    echo "SKIPPED: chroots and mounts need root"
    exit 77
fi
# shellcheck source=tests/bundle/common.sh
source "$source_dir/tests/bundle/common.sh"
enter_mount_namespace "$@"

system=$("$source_dir/tests/bundle/make-chroot.sh" "$suite" "$build_dir/tests/bundle/systems")
work=$(mktemp -d "$build_dir/tests/bundle/$suite.XXXXXX")
cleanup_push "rm -rf $(printf %q "$work")"
mkdir -p "$work/layer" "$work/root" "$work/home" "$work/tmp" "$work/trace"
mkdir -m 700 "$work/runtime"

# The cached system stays as it is: each run writes into a layer of its own.
mount -t tmpfs -o size=64m vaultora-test-layer "$work/layer"
cleanup_push "umount -l $(printf %q "$work/layer")"
mkdir -p "$work/layer/upper" "$work/layer/work"
mount -t overlay -o "lowerdir=$system,upperdir=$work/layer/upper,workdir=$work/layer/work" vaultora-test-root \
    "$work/root"
root="$work/root"
cleanup_push "umount -R $(printf %q "$root") 2>/dev/null || umount -R -l $(printf %q "$root")"
mount -t proc proc "$root/proc"
mount --rbind /dev "$root/dev"
mount --rbind /sys "$root/sys"
# The session bus's socket is in /tmp; the run's own folders have the same paths inside and out.
mount --bind /tmp "$root/tmp"
mkdir -p "$root$work"
mount --bind "$work" "$root$work"

stick="$root/sim/device"
mkdir -p "$stick"
case "$stick_kind" in
tmpfs) mount -t tmpfs -o size=200m,mode=0755 vaultora-test-stick "$stick" ;;
fat) mount_fat "$work/stick.img" "$stick" 300 ;;
*) fail "no stick of kind $stick_kind" ;;
esac
cleanup_push "umount $(printf %q "$stick") 2>/dev/null"
copy_image "$build_dir" "$stick"

cp "$source_dir/tools/simulate-device.sh" "$work/simulate-device.sh"
eval "$(chroot "$root" /bin/bash "$work/simulate-device.sh" create /sim)"
echo "$suite: $(chroot "$root" getconf GNU_LIBC_VERSION), the stick on $stick_kind"

start_xvfb
trace="$work/trace/wizard"
mkdir -p "$trace"
# The probe gives chroot no environment but the one listed here, as env -i would.
rc=0
XDG_RUNTIME_DIR="$work/runtime" DISPLAY=$display timeout 120 dbus-run-session -- \
    env QT_QPA_PLATFORM=offscreen "$probe" "Vaultora - Setup Wizard" \
    DBUS_SESSION_BUS_ADDRESS XDG_RUNTIME_DIR QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 \
    "PATH=/usr/bin:/bin" "DISPLAY=$display" "HOME=$work/home" "TMPDIR=$work/tmp" \
    "VORA_MOUNT_TABLE=$VORA_MOUNT_TABLE" "VORA_SYSFS_ROOT=$VORA_SYSFS_ROOT" \
    LD_DEBUG=libs,files "LD_DEBUG_OUTPUT=$trace/ld" \
    -- /usr/sbin/chroot "$root" /bin/sh /sim/device/vaultora.sh || rc=$?
[ "$rc" -eq 0 ] || fail "the first-start wizard did not show on $suite"
check_trace "$suite" "$trace" /sim/device/vaultora.app
expect_origin "$suite" libc.so.6 "$libc_from"
expect_origin "$suite" libstdc++.so.6 "$cxx_from"
left=$(find "$work/tmp" "$work/runtime" -maxdepth 1 -name 'vaultora.*')
[ -z "$left" ] || fail "$suite: the launcher left its private folder behind: $left"
