#!/usr/bin/env bash
# Installs Vaultora onto a USB stick as a bundle that runs on another Linux desktop without Qt or Crypto++:
#   <stick>/vaultora.app/bin/vaultora          the program; its run path is $ORIGIN/../lib
#   <stick>/vaultora.app/bin/qt.conf           points Qt at the bundle's plugins instead of the host's
#   <stick>/vaultora.app/lib/                  every library it needs except those of tools/host-libraries.txt
#   <stick>/vaultora.app/plugins/              the Qt plugins a desktop start loads
#   <stick>/vaultora.sh, <stick>/vaultora.desktop   the launcher
# FAT and exFAT know no symbolic links: every library is a plain copy under its soname.
#
#   tools/make-stick.sh [--to FOLDER]                  Release build in build-stick/, installed onto FOLDER (the
#                                                      mounted stick; the simulated stick of `make run` without it)
#   tools/make-stick.sh --from-build DIR --to FOLDER   installs the program DIR has already built instead
# Only vaultora.app, vaultora.sh and vaultora.desktop on the stick are replaced; the store is left alone.
set -euo pipefail
source_dir=$(cd "$(dirname "$0")/.." && pwd)

usage() {
    echo "usage: $0 [--from-build DIR] [--to FOLDER]" >&2
    exit 2
}
from_build="" to=""
while [ $# -gt 0 ]; do
    case "$1" in
    --from-build) [ $# -ge 2 ] || usage; from_build=$2; shift 2 ;;
    --to) [ $# -ge 2 ] || usage; to=$2; shift 2 ;;
    *) usage ;;
    esac
done

for tool in patchelf objdump ldd strip; do
    command -v "$tool" >/dev/null || { echo "$0: $tool is missing (tools/install-deps.sh installs it)" >&2; exit 1; }
done

if [ -n "$from_build" ]; then
    build=$(realpath "$from_build")
else
    build="$source_dir/build-stick"
    cmake -S "$source_dir" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DVORA_BUILD_TESTS=OFF \
        -DVORA_BUILD_BENCHMARKS=OFF >/dev/null
    cmake --build "$build" -j "${JOBS:-$(nproc)}" --target vaultora
fi
program="$build/vaultora"
[ -f "$program" ] || { echo "$0: no program at $program" >&2; exit 1; }

simulated=""
if [ -z "$to" ]; then
    eval "$("$source_dir/tools/simulate-device.sh" create "$source_dir/build/simulated-device")"
    simulated="VORA_MOUNT_TABLE=$(printf %q "$VORA_MOUNT_TABLE") VORA_SYSFS_ROOT=$(printf %q "$VORA_SYSFS_ROOT") "
    to=$DEVICE
fi
[ -d "$to" ] || { echo "$0: $to is not a folder (the stick's mount point)" >&2; exit 1; }
to=$(realpath "$to")

plugin_dir=$(qtpaths6 --query QT_INSTALL_PLUGINS 2>/dev/null || true)
[ -d "$plugin_dir" ] || plugin_dir=/usr/lib/$(gcc -print-multiarch)/qt6/plugins
# The xcb platform and what it loads on a desktop: GL integrations, input methods, image formats, icon engines.
# Platform themes are left out: they would pull a whole toolkit in; the program styles itself.
plugins=(platforms/libqxcb.so)
for group in xcbglintegrations platforminputcontexts imageformats iconengines; do
    for plugin in "$plugin_dir/$group"/*.so; do
        [ -f "$plugin" ] && plugins+=("${plugin#"$plugin_dir"/}")
    done
done

declare -A host=()
while read -r soname _; do
    case "$soname" in '' | '#'*) continue ;; esac
    host[$soname]=1
done <"$source_dir/tools/host-libraries.txt"

# Walks the NEEDED entries from each root down, resolved the way the build machine's loader resolves them, and
# stops at host libraries: what they need is the host's business.
declare -A bundled=()
collect() {
    local queue=("$@") object soname path line
    while [ ${#queue[@]} -gt 0 ]; do
        object=${queue[0]}
        queue=("${queue[@]:1}")
        declare -A found=()
        while read -r line; do
            if [[ $line =~ ^([^[:space:]]+)[[:space:]]+=\>[[:space:]]+(/[^[:space:]]+) ]]; then
                found[${BASH_REMATCH[1]}]=${BASH_REMATCH[2]}
            fi
        done < <(ldd "$object")
        for soname in $(objdump -p "$object" | awk '$1 == "NEEDED" { print $2 }'); do
            [ -n "${host[$soname]:-}" ] && continue
            [ -n "${bundled[$soname]:-}" ] && continue
            path=${found[$soname]:-}
            [ -n "$path" ] || { echo "$0: $soname, needed by $object, is not installed" >&2; exit 1; }
            bundled[$soname]=$(realpath "$path")
            queue+=("${bundled[$soname]}")
        done
        unset found
    done
}
roots=("$program")
for plugin in "${plugins[@]}"; do roots+=("$plugin_dir/$plugin"); done
collect "${roots[@]}"

# Put together beside the build, then copied: patchelf and strip need a file system with modes and links.
stage="$build/stick-bundle/vaultora.app"
rm -rf "$build/stick-bundle"
mkdir -p "$stage/bin" "$stage/lib" "$stage/plugins"
cp "$program" "$stage/bin/vaultora"
strip "$stage/bin/vaultora"
patchelf --set-rpath '$ORIGIN/../lib' "$stage/bin/vaultora"
for soname in "${!bundled[@]}"; do
    cp "${bundled[$soname]}" "$stage/lib/$soname"
    patchelf --set-rpath '$ORIGIN' "$stage/lib/$soname"
done
for plugin in "${plugins[@]}"; do
    mkdir -p "$stage/plugins/$(dirname "$plugin")"
    cp "$plugin_dir/$plugin" "$stage/plugins/$plugin"
    patchelf --set-rpath '$ORIGIN/../../lib' "$stage/plugins/$plugin"
done
# Qt reads qt.conf beside the program; relative paths count from its folder.
cat >"$stage/bin/qt.conf" <<'EOF'
[Paths]
Prefix = ..
Libraries = lib
Plugins = plugins
Translations = translations
EOF
loader=$(patchelf --print-interpreter "$stage/bin/vaultora")
if [ -n "$(find "$stage" -type l)" ]; then
    echo "$0: the bundle holds symbolic links, which FAT cannot store" >&2
    exit 1
fi

# Copied next to the old bundle and swapped in, so that a failed copy (a full stick) leaves the old one working.
rm -rf "$to/vaultora.app.new"
cp -r "$stage" "$to/vaultora.app.new"
rm -rf "$to/vaultora.app"
mv "$to/vaultora.app.new" "$to/vaultora.app"
sed "s|@LOADER@|$loader|" "$source_dir/tools/stick/vaultora.sh" >"$to/vaultora.sh.new"
mv "$to/vaultora.sh.new" "$to/vaultora.sh"
cp "$source_dir/tools/stick/vaultora.desktop" "$to/vaultora.desktop.new"
mv "$to/vaultora.desktop.new" "$to/vaultora.desktop"
sync -f "$to" 2>/dev/null || sync

size=$(du -sh "$to/vaultora.app" | cut -f1)
echo "Installed the bundle onto $to: $size, ${#bundled[@]} libraries, ${#plugins[@]} plugins"
echo "  start it with: ${simulated}sh $(printf %q "$to/vaultora.sh")"
