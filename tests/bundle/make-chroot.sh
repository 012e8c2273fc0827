#!/usr/bin/env bash
# A minimal Debian system as a desktop that never had Qt: the C library, X11 and xcb, GL with the Mesa drivers,
# fontconfig, freetype and D-Bus, from the Debian archive apt uses on this machine. Built once per suite and kept
# in CACHE_DIR/SUITE; a later call finds it there. Prints the system's folder.
#
#   make-chroot.sh SUITE CACHE_DIR
set -euo pipefail
[ $# -eq 2 ] || { echo "usage: $0 SUITE CACHE_DIR" >&2; exit 2; }
suite=$1 cache=$2
packages=libgl1,libegl1,libglx-mesa0,libgl1-mesa-dri,libx11-6,libx11-xcb1,libxcb1,libxext6,libxrender1
packages=$packages,libxfixes3,libxcursor1,libxi6,libfontconfig1,fonts-dejavu-core,libfreetype6,libdbus-1-3
root="$cache/$suite"
stamp="$root/.vaultora-chroot"

mkdir -p "$cache"
# Tests running at the same time wait for the one that builds.
exec 9>"$cache/$suite.lock"
flock -w 2400 9 || { echo "$0: gave up waiting for another build of $root" >&2; exit 1; }
if [ -f "$stamp" ] && [ "$(cat "$stamp")" = "$packages" ]; then
    echo "$root"
    exit 0
fi

# The main Debian archive among apt's sources (not the security or updates suites).
mirror=$(apt-get indextargets --format '$(ORIGIN) $(CODENAME) $(SITE)' 2>/dev/null |
    awk '$1 == "Debian" && $2 !~ /-/ { print $3; exit }')
[ -n "$mirror" ] || { echo "$0: apt names no Debian archive on this machine" >&2; exit 1; }

command -v debootstrap >/dev/null || { echo "$0: debootstrap is missing (tools/install-deps.sh installs it)" >&2; exit 1; }
rm -rf "$root" "$root.new"
log="$cache/$suite.log"
if ! debootstrap --variant=minbase --include="$packages" "$suite" "$root.new" "$mirror" >"$log" 2>&1; then
    tail -n 20 "$log" >&2
    if ! wget -q -O /dev/null "$mirror/dists/$suite/Release"; then
        echo "$0: cannot reach the package archive $mirror for $suite" >&2
    else
        echo "$0: debootstrap of $suite from $mirror failed (log: $log)" >&2
    fi
    rm -rf "$root.new"
    exit 1
fi
# Only what a run needs: the downloaded packages and the lists go.
rm -rf "$root.new/var/cache/apt/archives"/*.deb "$root.new/var/lib/apt/lists"/*
printf '%s\n' "$packages" >"$root.new/.vaultora-chroot"
mv "$root.new" "$root"
echo "$root"
