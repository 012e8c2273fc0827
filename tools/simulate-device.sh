#!/usr/bin/env bash
# A simulated USB stick for running Vaultora without one.
#
#   tools/simulate-device.sh create DIR   builds DIR/device (the stick's mount point), DIR/mounts (a mount table
#                                         naming it) and DIR/sysfs (a sysfs tree in which the folder's block device
#                                         has a USB ancestor), then prints the environment that points the program
#                                         at them. An existing device folder and its contents are kept.
#   tools/simulate-device.sh unplug DIR   removes the device's line from the mount table (the program warns and ends)
#   tools/simulate-device.sh plug DIR     puts it back
set -euo pipefail

usage() {
    echo "usage: $0 create|unplug|plug DIR" >&2
    exit 2
}
[ $# -eq 2 ] || usage
command=$1
dir=$(realpath -m "$2")
device="$dir/device"
table="$dir/mounts"
sysfs="$dir/sysfs"

# Mount tables escape space, tab, newline and backslash as octal.
escape() {
    local s=$1
    s=${s//\\/\\134}
    s=${s// /\\040}
    s=${s//$'\t'/\\011}
    s=${s//$'\n'/\\012}
    printf '%s' "$s"
}

device_line() {
    printf 'vaultora-sim %s ext4 rw,nosuid,nodev 0 0\n' "$(escape "$device")"
}

case "$command" in
create)
    mkdir -p "$device"
    # The device number of the folder's file system stands for the stick's block device. It is taken apart here as
    # the C library's major() and minor() do: older stat programs know no %Hd and %Ld.
    number=$(stat -c '%d' "$device")
    majmin="$(((number >> 8 & 0xfff) | (number >> 32 & ~0xfff))):$(((number & 0xff) | (number >> 12 & ~0xff)))"
    rm -rf "$sysfs"
    usb="$sysfs/devices/pci0000:00/0000:00:14.0/usb1/1-1"
    block="$usb/1-1:1.0/host7/target7:0:0/7:0:0:0/block/sdx/sdx1"
    mkdir -p "$block" "$sysfs/dev/block"
    printf 'abcd\n' >"$usb/idVendor"
    printf '1234\n' >"$usb/idProduct"
    printf 'VAULTORASIM0001\n' >"$usb/serial"
    printf 'Vaultora\n' >"$usb/manufacturer"
    printf 'Vaultora Simulated Stick\n' >"$usb/product"
    printf '%s\n' "$majmin" >"$block/dev"
    ln -sfn "../../devices/pci0000:00/0000:00:14.0/usb1/1-1/1-1:1.0/host7/target7:0:0/7:0:0:0/block/sdx/sdx1" \
        "$sysfs/dev/block/$majmin"
    { printf 'rootfs / rootfs rw 0 0\n'; device_line; } >"$table.new"
    mv -f "$table.new" "$table"
    printf 'VORA_MOUNT_TABLE=%q\n' "$table"
    printf 'VORA_SYSFS_ROOT=%q\n' "$sysfs"
    printf 'DEVICE=%q\n' "$device"
    ;;
unplug)
    [ -f "$table" ] || { echo "$0: no simulated device in $dir" >&2; exit 1; }
    line=$(device_line)
    grep -vxF -- "$line" "$table" >"$table.new" || true
    mv -f "$table.new" "$table"
    ;;
plug)
    [ -f "$table" ] || { echo "$0: no simulated device in $dir" >&2; exit 1; }
    line=$(device_line)
    if ! grep -qxF -- "$line" "$table"; then
        { cat "$table"; printf '%s\n' "$line"; } >"$table.new"
        mv -f "$table.new" "$table"
    fi
    ;;
*)
    usage
    ;;
esac
