#!/bin/sh
# Starts Vaultora from the stick this script is on: sh /path/to/stick/vaultora.sh [arguments]
# Run it with sh: a FAT stick may give no file an execute bit.
#
# The bundle carries the build machine's C library and libstdc++ beside its own libraries. A host whose C library is
# at least as new as the bundle's starts the program with its own (so that its GL drivers meet the C library they
# were built for); an older host starts it through the bundle's loader and C library. The bundle's libstdc++ is used
# only where the host's is older. Where the stick lets nothing be executed directly (FAT without execute bits, a FUSE
# mount that refuses it), the loader is copied to a private temporary folder, started from there and removed at the
# end. A start that fails says why on standard error and, started from a desktop, in a window.
here=$(CDPATH='' cd -- "$(dirname -- "$0")" && pwd -P) || exit 1
bundle="$here/vaultora.app"
program="$bundle/bin/vaultora"
carried="$bundle/lib/libc"
cxx="$bundle/lib/libstdc++"
loader_name=@LOADER_NAME@
host_loader=@LOADER@
needed_libc=@LIBC_VERSION@
bundled_cxx=@GLIBCXX_VERSION@

private=""
cleanup() {
    [ -z "$private" ] || rm -rf "$private"
}
trap cleanup EXIT

# The reason goes to standard error ($2 when given, else $1); without a terminal to read it in, $1 also goes into a
# window of a program the host has, or else into a notification.
report() {
    printf '%s\n' "${2-$1}" >&2
    [ -t 2 ] && return
    [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ] || return
    if command -v zenity >/dev/null 2>&1; then
        zenity --error --title=Vaultora --no-markup --text="$1" >/dev/null 2>&1 && return
    fi
    if command -v kdialog >/dev/null 2>&1; then
        kdialog --title Vaultora --error "$1" >/dev/null 2>&1 && return
    fi
    if command -v xmessage >/dev/null 2>&1; then
        printf '%s\n' "$1" | fold -s -w 100 |
            xmessage -title Vaultora -center -buttons OK:0 -default OK -file - >/dev/null 2>&1 && return
    fi
    if command -v notify-send >/dev/null 2>&1; then
        notify-send --app-name=Vaultora -u critical "Vaultora could not start" "$1" >/dev/null 2>&1
    fi
}

# True when version $1 is older than version $2 (numbers separated by dots).
older() {
    awk -v a="$1" -v b="$2" 'BEGIN {
        n = split(a, x, "."); m = split(b, y, ".")
        for (i = 1; i <= (n > m ? n : m); i++) {
            if (x[i] + 0 < y[i] + 0) exit 0
            if (x[i] + 0 > y[i] + 0) exit 1
        }
        exit 1
    }'
}

# The newest GLIBCXX version of the host's libstdc++, empty when it has none.
host_cxx_version() {
    for library in $({ /sbin/ldconfig -p || ldconfig -p; } 2>/dev/null |
        sed -n 's/^[[:space:]]*libstdc++\.so\.6 (libc6,x86-64[^)]*) => //p') \
        /usr/lib/x86_64-linux-gnu/libstdc++.so.6 /lib/x86_64-linux-gnu/libstdc++.so.6 /usr/lib64/libstdc++.so.6 \
        /lib64/libstdc++.so.6; do
        if [ -r "$library" ]; then
            grep -ao 'GLIBCXX_3\.4\.[0-9][0-9]*' "$library" | sed 's/^GLIBCXX_//' | sort -t. -k3,3n | tail -n 1
            return
        fi
    done
}

# The options of the mount that holds the stick, from the kernel's table.
mount_options() {
    awk -v path="$here" '
        function unescape(s) {
            gsub(/\\040/, " ", s); gsub(/\\011/, "\t", s); gsub(/\\012/, "\n", s); gsub(/\\134/, "\\", s)
            return s
        }
        {
            point = unescape($5)
            if (path == point || point == "/" || index(path, point "/") == 1) {
                if (length(point) >= length(best)) { best = point; options = $6 }
            }
        }
        END { print options }' /proc/self/mountinfo 2>/dev/null
}

if [ ! -f "$program" ]; then
    report "Vaultora cannot start: $program is missing. Install the bundle onto the stick again."
    exit 1
fi
case ",$(mount_options)," in
*,noexec,*)
    report "Vaultora cannot start from $here: the stick is mounted with noexec, so nothing on it can run.
Mount it again without noexec (for example: sudo mount -o remount,exec <its mount point>)."
    exit 1
    ;;
esac

host_libc=$(getconf GNU_LIBC_VERSION 2>/dev/null)
host_libc=${host_libc#glibc }
if [ -n "$host_libc" ] && ! older "$host_libc" "$needed_libc"; then
    loader=$host_loader
    library_path=""
else
    loader="$carried/$loader_name"
    library_path=$carried
fi
host_cxx=$(host_cxx_version)
if [ -z "$host_cxx" ] || older "$host_cxx" "$bundled_cxx"; then
    library_path="${library_path:+$library_path:}$cxx"
fi

# How the program starts: directly; through the loader where it is; through a copy of the loader.
if [ "$loader" = "$host_loader" ] && [ -x "$program" ]; then
    start=direct
elif [ "$loader" != "$host_loader" ] && "$loader" --version >/dev/null 2>&1; then
    start=loader
else
    start=copy
fi

# The variables changed for the program, with the values the host had, so that what the program starts (the
# desktop's file opener) gets the host's own environment back.
saved=""
for name in LD_LIBRARY_PATH QT_PLUGIN_PATH QT_QPA_PLATFORM_PLUGIN_PATH QT_QPA_PLATFORMTHEME QT_STYLE_OVERRIDE \
    QT_QPA_PLATFORM; do
    saved="$saved${saved:+ }$name"
    if eval "[ -n \"\${$name+set}\" ]"; then
        eval "export VORA_HOST_$name=\"\$$name\""
    fi
done
export VORA_HOST_ENV="$saved"
# The bundle brings its own Qt with the xcb platform; nothing of a Qt on the host may mix in.
unset LD_LIBRARY_PATH QT_PLUGIN_PATH QT_QPA_PLATFORM_PLUGIN_PATH QT_QPA_PLATFORMTHEME QT_STYLE_OVERRIDE
export QT_QPA_PLATFORM=xcb

# A private folder for the kept error output and, where the stick refuses to execute, the loader.
make_private() {
    for parent in "${XDG_RUNTIME_DIR:-}" "${TMPDIR:-/tmp}" /tmp /dev/shm "${HOME:-}/.cache"; do
        [ -n "$parent" ] && [ -d "$parent" ] && [ -w "$parent" ] || continue
        private=$(mktemp -d "$parent/vaultora.XXXXXX" 2>/dev/null) || continue
        [ -z "$1" ] && return 0
        # The copy must run from there: a temporary folder may be noexec too.
        if cat "$1" >"$private/$loader_name" && chmod 700 "$private/$loader_name" &&
            "$private/$loader_name" --version >/dev/null 2>&1; then
            # Started through a loader the program knows itself by the loader's path: Qt reads the qt.conf beside it.
            # The stick's path is quoted for Qt's settings format, in which a comma would split it.
            prefix=$(printf '%s' "$bundle" | sed 's/[\\"]/\\&/g')
            printf '[Paths]\nPrefix = "%s"\nLibraries = lib\nPlugins = plugins\nTranslations = translations\n' \
                "$prefix" >"$private/qt.conf"
            return 0
        fi
        rm -rf "$private"
        private=""
    done
    return 1
}

# Runs the program as a child, so that the launcher can say why it failed and remove its private folder; its error
# output is passed on and kept. Sets rc.
run() {
    if [ "$start" = direct ]; then
        set -- "$program" "$@"
    else
        # The launch folder is named: through a loader the program's own path is the loader's.
        set -- "$program" "-l=$here" "$@"
        [ -z "$library_path" ] || set -- --library-path "$library_path" "$@"
        if [ "$start" = copy ]; then set -- "$private/$loader_name" "$@"; else set -- "$loader" "$@"; fi
    fi
    if [ -n "$private" ] && rm -f "$private/errors" "$private/log" && mkfifo "$private/errors"; then
        tee "$private/log" <"$private/errors" >&2 &
        (
            [ "$start" != direct ] || [ -z "$library_path" ] || export LD_LIBRARY_PATH="$library_path"
            exec "$@"
        ) 2>"$private/errors" &
    else
        (
            [ "$start" != direct ] || [ -z "$library_path" ] || export LD_LIBRARY_PATH="$library_path"
            exec "$@"
        ) &
    fi
    child=$!
    trap 'kill -TERM "$child" 2>/dev/null' TERM INT HUP
    while :; do
        wait "$child"
        rc=$?
        kill -0 "$child" 2>/dev/null || break
    done
    trap - TERM INT HUP
}

if [ "$start" = copy ]; then
    make_private "$loader" || start=none
else
    make_private "" || private=""
fi
if [ "$start" != none ]; then
    run "$@"
    # An execute bit the mount does not honour (FUSE without default permissions): the loader starts it.
    if [ "$start" = direct ] && [ "$rc" -eq 126 ]; then
        printf '%s\n' "vaultora.sh: the stick refused to execute the program; starting it through the loader" >&2
        rm -rf "$private"
        private=""
        start=copy
        make_private "$loader" || start=none
        [ "$start" = none ] || run "$@"
    fi
fi
if [ "$start" = none ]; then
    report "Vaultora cannot start from $here: the stick lets no program run from it, and no temporary folder \
(${XDG_RUNTIME_DIR:-\$XDG_RUNTIME_DIR}, ${TMPDIR:-/tmp}, /dev/shm, ~/.cache) lets the loader run either."
    exit 1
fi

# 126 and 127: it could not be executed or its libraries not loaded; the signals: it ended by a fault of its own.
case $rc in
126 | 127 | 132 | 134 | 135 | 136 | 139)
    case $rc in
    126 | 127) what="Vaultora could not start from $here." ;;
    *) what="Vaultora ended unexpectedly (signal $((rc - 128)))." ;;
    esac
    reason=""
    [ -z "$private" ] || reason=$(tail -n 12 "$private/log" 2>/dev/null)
    report "$what${reason:+
$reason}" "$what"
    ;;
esac
exit "$rc"
