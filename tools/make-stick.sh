#!/usr/bin/env bash
# Installs Vaultora onto a USB stick as a bundle that runs on another Linux desktop without Qt or Crypto++:
#   <stick>/vaultora.app/bin/vaultora          the program; its run path is $ORIGIN/../lib
#   <stick>/vaultora.app/bin/qt.conf           points Qt at the bundle's plugins instead of the host's
#   <stick>/vaultora.app/lib/                  every library it needs except those of tools/host-libraries.txt
#   <stick>/vaultora.app/lib/libstdc++/        libstdc++ and libgcc_s, for hosts whose own are older
#   <stick>/vaultora.app/lib/libc/             the build machine's loader and C library family, for hosts whose C
#                                              library is older (the launcher starts the program through them)
#   <stick>/vaultora.app/plugins/              the Qt plugins a desktop start loads
#   <stick>/vaultora.sh, <stick>/vaultora.desktop   the launcher
# FAT and exFAT know no symbolic links: every library is a plain copy under its soname.
#
#   tools/make-stick.sh [--to FOLDER]                  Release build in build-stick/, installed onto FOLDER (the
#                                                      mounted stick; the simulated stick of `make run` without it)
#   tools/make-stick.sh --from-build DIR --to FOLDER   installs the program DIR has already built instead
# Only vaultora.app, vaultora.sh and vaultora.desktop on the stick are replaced; the store is left alone. Installing
# needs neither modes nor ownership (FAT through FUSE knows neither): execute bits are set where the stick takes them.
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

for tool in patchelf objdump ldd strip getconf; do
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
# libOpenGL.so.0, which Qt's GUI library and the GLX integration ask for, comes only with a separate package that a
# desktop need not have; libGL.so.1 has every GL function they call, and the needed entry is rewritten to it below.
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
            [ "$soname" = libOpenGL.so.0 ] && continue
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
mkdir -p "$build"
stage_root=$(mktemp -d "$build/stick-bundle.XXXXXX")
trap 'rm -rf "$stage_root"' EXIT
stage="$stage_root/vaultora.app"
mkdir -p "$stage/bin" "$stage/lib/libc" "$stage/lib/libstdc++" "$stage/plugins"
cp "$program" "$stage/bin/vaultora"
strip "$stage/bin/vaultora"
patchelf --set-rpath '$ORIGIN/../lib' "$stage/bin/vaultora"
# libstdc++ and libgcc_s stand apart: the launcher adds them only where the host's libstdc++ is older.
for soname in "${!bundled[@]}"; do
    case "$soname" in
    libstdc++.so.6 | libgcc_s.so.1) target="$stage/lib/libstdc++/$soname" ;;
    *) target="$stage/lib/$soname" ;;
    esac
    cp "${bundled[$soname]}" "$target"
    patchelf --set-rpath '$ORIGIN' "$target"
done
for plugin in "${plugins[@]}"; do
    mkdir -p "$stage/plugins/$(dirname "$plugin")"
    cp "$plugin_dir/$plugin" "$stage/plugins/$plugin"
    patchelf --set-rpath '$ORIGIN/../../lib' "$stage/plugins/$plugin"
done
while read -r elf; do
    needed=$(objdump -p "$elf" | awk '$1 == "NEEDED" { print $2 }')
    grep -qx libOpenGL.so.0 <<<"$needed" || continue
    if grep -qx libGL.so.1 <<<"$needed"; then
        patchelf --remove-needed libOpenGL.so.0 "$elf"
    else
        patchelf --replace-needed libOpenGL.so.0 libGL.so.1 "$elf"
    fi
done < <(find "$stage" -type f -name '*.so*'; echo "$stage/bin/vaultora")

# The C library family of the build machine, as its loader resolves it, with the loader itself.
loader=$(patchelf --print-interpreter "$stage/bin/vaultora")
loader_name=$(basename "$loader")
cp "$(realpath "$loader")" "$stage/lib/libc/$loader_name"
while read -r soname _; do
    case "$soname" in '' | '#'* | "$loader_name") continue ;; esac
    path=$({ ldconfig -p || /sbin/ldconfig -p; } 2>/dev/null | awk -v name="$soname" '$1 == name && $2 ~ /x86-64/ && !found { print $NF; found = 1 }')
    [ -n "$path" ] || { echo "$0: the C library's $soname is not installed" >&2; exit 1; }
    cp "$(realpath "$path")" "$stage/lib/libc/$soname"
done < <(sed -n '/^# C library family/,/^$/p' "$source_dir/tools/host-libraries.txt")
# The versions the launcher compares with the host's: the newest C library version any bundled object asks for,
# and the newest GLIBCXX version of the bundled libstdc++.
libc_version=$(find "$stage" -type f \( -name '*.so*' -o -path '*/bin/vaultora' \) ! -path '*/lib/libc/*' \
    -exec objdump -p {} + | grep -o 'GLIBC_2\.[0-9][0-9]*\(\.[0-9]*\)\?' | sed 's/^GLIBC_//' | sort -t. -k2,2n -k3,3n |
    tail -n 1)
cxx_version=$(grep -ao 'GLIBCXX_3\.4\.[0-9][0-9]*' "$stage/lib/libstdc++/libstdc++.so.6" | sed 's/^GLIBCXX_//' |
    sort -t. -k3,3n | tail -n 1)
[ -n "$libc_version" ] && [ -n "$cxx_version" ] || { echo "$0: cannot tell the bundle's library versions" >&2; exit 1; }
# Qt reads qt.conf beside the program; relative paths count from its folder. Started through the bundle's loader,
# the program is the loader to Qt: the loader's folder has one too.
qt_conf='[Paths]
Prefix = %s
Libraries = lib
Plugins = plugins
Translations = translations
'
# shellcheck disable=SC2059
printf "$qt_conf" .. >"$stage/bin/qt.conf"
# shellcheck disable=SC2059
printf "$qt_conf" ../.. >"$stage/lib/libc/qt.conf"
if [ -n "$(find "$stage" -type l)" ]; then
    echo "$0: the bundle holds symbolic links, which FAT cannot store" >&2
    exit 1
fi
if [ -n "$(find "$stage" -type f \( -name '*.so*' -o -path '*/bin/vaultora' \) -exec objdump -p {} + |
    awk '$1 == "NEEDED" && $2 == "libOpenGL.so.0"')" ]; then
    echo "$0: the bundle still asks for libOpenGL.so.0" >&2
    exit 1
fi

# Copies a folder with plain writes: no modes, owners or times are carried over (FAT through FUSE refuses them).
copy_tree() { # from to
    local from=$1 to=$2 entry
    mkdir "$to"
    while IFS= read -r -d '' entry; do
        if [ -d "$from/$entry" ]; then
            mkdir -p "$to/$entry"
        else
            cat "$from/$entry" >"$to/$entry"
        fi
    done < <(cd "$from" && find . -mindepth 1 -printf '%P\0')
}

# Copied next to the old bundle and swapped in, so that a failed copy (a full stick) leaves the old one working.
rm -rf "$to/vaultora.app.new"
copy_tree "$stage" "$to/vaultora.app.new"
# A stick that keeps modes gets the execute bits; one that cannot is started through the loader.
chmod 755 "$to/vaultora.app.new/bin/vaultora" "$to/vaultora.app.new/lib/libc/$loader_name" 2>/dev/null || true
rm -rf "$to/vaultora.app"
mv "$to/vaultora.app.new" "$to/vaultora.app"
# Some FUSE FAT drivers lose a folder's contents when it is renamed: then the bundle is copied in place.
listing() { (cd "$1" && find . -mindepth 1 \( -type d -printf '%P/\n' -o -printf '%P %s\n' \) | LC_ALL=C sort); }
if [ "$(listing "$stage")" != "$(listing "$to/vaultora.app")" ]; then
    echo "$0: the stick's file system lost the bundle's files when the folder was renamed; copying them in place" >&2
    rm -rf "$to/vaultora.app"
    copy_tree "$stage" "$to/vaultora.app"
    chmod 755 "$to/vaultora.app/bin/vaultora" "$to/vaultora.app/lib/libc/$loader_name" 2>/dev/null || true
    [ "$(listing "$stage")" = "$(listing "$to/vaultora.app")" ] ||
        { echo "$0: the bundle on $to differs from the one built" >&2; exit 1; }
fi
sed -e "s|@LOADER@|$loader|" -e "s|@LOADER_NAME@|$loader_name|" -e "s|@LIBC_VERSION@|$libc_version|" \
    -e "s|@GLIBCXX_VERSION@|$cxx_version|" "$source_dir/tools/stick/vaultora.sh" >"$to/vaultora.sh.new"
mv "$to/vaultora.sh.new" "$to/vaultora.sh"
cat "$source_dir/tools/stick/vaultora.desktop" >"$to/vaultora.desktop.new"
mv "$to/vaultora.desktop.new" "$to/vaultora.desktop"
sync -f "$to" 2>/dev/null || sync

size=$(du -sh "$to/vaultora.app" | cut -f1)
echo "Installed the bundle onto $to: $size, ${#bundled[@]} libraries, ${#plugins[@]} plugins; it needs C library" \
    "$libc_version (older hosts start it through the bundle's), libstdc++ $cxx_version"
echo "  start it with: ${simulated}sh $(printf %q "$to/vaultora.sh")"
