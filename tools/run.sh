#!/usr/bin/env bash
# Builds Vaultora and starts it on a device.
#   DEVICE=/path/to/mounted/stick make run   starts it on that USB stick (its mount point or a folder on it)
#   make run                                 starts it on a simulated stick under build/simulated-device
# Further arguments for the program go in ARGS, for example ARGS=-gtd.
set -euo pipefail
cd "$(dirname "$0")/.."

build=${BUILD_DIR:-build}
if [ ! -x "$build/vaultora" ]; then
    echo "Building Vaultora for the first time: this takes several minutes (about 5 on 8 cores, longer on fewer;" >&2
    echo "JOBS=<n> sets how many compile at once). Later starts rebuild only what changed." >&2
fi
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" -j "${JOBS:-$(nproc)}" --target vaultora
program="$build/vaultora"

if [ -n "${DEVICE:-}" ]; then
    launch=$(realpath "$DEVICE")
else
    simulated="$build/simulated-device"
    eval "$(tools/simulate-device.sh create "$simulated")"
    export VORA_MOUNT_TABLE VORA_SYSFS_ROOT
    launch=$DEVICE
    echo "Simulated device: $launch"
    echo "  unplug it with: tools/simulate-device.sh unplug $simulated"
fi

run=("$program" "-l=$launch")
# shellcheck disable=SC2206
[ -n "${ARGS:-}" ] && run+=($ARGS)

if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ -z "${QT_QPA_PLATFORM:-}" ]; then
    if command -v xvfb-run >/dev/null; then
        # Without this the terminal just sits there while the program waits on a screen nobody sees.
        echo "No display (DISPLAY and WAYLAND_DISPLAY are unset): Vaultora now runs on an invisible virtual X" >&2
        echo "display (xvfb-run), so its windows can be neither seen nor answered. To see them, run 'make run'" >&2
        echo "in a desktop session or over 'ssh -X'. Press Ctrl+C to end it." >&2
        exec xvfb-run -a -s "-screen 0 1280x1024x24" "${run[@]}"
    fi
    echo "No display found (DISPLAY, WAYLAND_DISPLAY); set one or install xvfb." >&2
    exit 1
fi
exec "${run[@]}"
