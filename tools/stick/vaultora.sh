#!/bin/sh
# Starts Vaultora from the stick this script is on: sh /path/to/stick/vaultora.sh [arguments]
# Run it with sh: a FAT stick may give no file an execute bit.
here=$(CDPATH='' cd -- "$(dirname -- "$0")" && pwd -P) || exit 1
bundle="$here/vaultora.app"
program="$bundle/bin/vaultora"

# The bundle brings its own Qt with the xcb platform; nothing of a Qt on the host may mix in.
unset LD_LIBRARY_PATH QT_PLUGIN_PATH QT_QPA_PLATFORM_PLUGIN_PATH QT_QPA_PLATFORMTHEME QT_STYLE_OVERRIDE
export QT_QPA_PLATFORM=xcb

if [ -x "$program" ]; then
    exec "$program" "$@"
fi

# No execute bit (FAT mounted with showexec): the host's loader starts the program. Its own path is then the
# loader's, so Qt does not see qt.conf and the program cannot find its launch folder: both are named here, and
# the platform theme is the built-in one because a host's theme plugin could be found in the host's plugin folder.
export QT_PLUGIN_PATH="$bundle/plugins"
export QT_QPA_PLATFORM_PLUGIN_PATH="$bundle/plugins/platforms"
export QT_QPA_PLATFORMTHEME=generic
exec @LOADER@ "$program" "-l=$here" "$@"
