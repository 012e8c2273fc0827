#!/usr/bin/env bash
# Renders the program's images from their SVG sources into the PNGs and icon containers that the build compiles
# into the resources (the rendered files are committed, so a build needs none of these tools).
#
#   tools/render-images.sh                 render resources/images/*.svg and the application icons
#   tools/render-images.sh --sheet FILE    also write a contact sheet of every image to FILE (not committed)
#
# Needs rsvg-convert (librsvg2-bin), ImageMagick (convert, montage) and the fonts the SVGs name (Nimbus Sans,
# from fonts-urw-base35).
set -euo pipefail
cd "$(dirname "$0")/.."

sheet=""
if [ "${1:-}" = "--sheet" ]; then
    sheet=${2:?"--sheet needs a file name"}
fi

images=resources/images
icons=resources/icons
for tool in rsvg-convert convert montage; do
    command -v "$tool" >/dev/null || { echo "render-images: $tool is missing" >&2; exit 1; }
done

# Each image at the size its SVG gives.
for svg in "$images"/*.svg; do
    name=$(basename "$svg" .svg)
    rsvg-convert --format=png -o "$images/png/$name.png" "$svg"
done

# The application icons, all from one source.
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
for size in 16 24 32 48 64 128 256 512 1024; do
    rsvg-convert --format=png -w "$size" -h "$size" -o "$work/icon-$size.png" "$icons/ApplicationIcon.svg"
done
cp "$work/icon-256.png" "$icons/ApplicationIcon256.png"
convert "$work"/icon-{16,24,32,48,64,128,256}.png "$icons/ApplicationIconWin.ico"

# The .icns container: "icns", the total length, then one element per image: a four-letter type, the
# element's length (both big-endian, the length counting its 8-byte head) and the PNG data.
be32() {
    printf "\\x$(printf %02x $((($1 >> 24) & 255)))\\x$(printf %02x $((($1 >> 16) & 255)))"
    printf "\\x$(printf %02x $((($1 >> 8) & 255)))\\x$(printf %02x $(($1 & 255)))"
}
elements="$work/icns-elements"
: >"$elements"
for entry in icp4:16 icp5:32 icp6:64 ic07:128 ic08:256 ic09:512 ic10:1024; do
    type=${entry%%:*} size=${entry##*:}
    png="$work/icon-$size.png"
    printf %s "$type" >>"$elements"
    be32 $(($(stat -c %s "$png") + 8)) >>"$elements"
    cat "$png" >>"$elements"
done
{
    printf icns
    be32 $(($(stat -c %s "$elements") + 8))
    cat "$elements"
} >"$icons/ApplicationIconMac.icns"

if [ -n "$sheet" ]; then
    # The small images enlarged 3x to judge their pixels (off and on, active and inactive side by side), the
    # large ones at their own size, and the panel header put together as the program shows it.
    mkdir -p "$(dirname "$sheet")"
    small=() large=()
    for png in "$images"/png/*.png; do
        if [ "$(identify -format %w "$png")" -le 48 ] && [ "$(identify -format %h "$png")" -le 48 ]; then
            small+=("$png")
        else
            large+=("$png")
        fi
    done
    montage -label '%t\n%wx%h' "${small[@]}" -filter point -resize 300% -tile 8x -geometry '150x150+6+6' \
        -background '#D5DAE1' -pointsize 11 "$work/sheet-small.png"
    montage -label '%t %wx%h' "${large[@]}" "$work/icon-256.png" -tile 3x -geometry '+10+10' \
        -background '#D5DAE1' -pointsize 12 "$work/sheet-large.png"
    for state in Active Inactive; do
        for kind in FileSystem:/home/user/Documents EncryptedFileSystem:Encrypted/Reports; do
            convert "$images/png/${kind%%:*}${state}Image.png" \
                \( "$images/png/CurrentPath${state}Image.png" -write mpr:tile +delete -size 300x28 tile:mpr:tile \) \
                "$images/png/PanelHeader${state}Image.png" +append -gravity West -fill black -pointsize 12 \
                -annotate +50+0 "${kind#*:}" "$work/header-${kind%%:*}-$state.png"
        done
    done
    convert "$work"/header-*.png -background white -splice 0x8 -append -filter point -resize 200% \
        "$work/sheet-headers.png"
    convert "$work/sheet-small.png" "$work/sheet-large.png" "$work/sheet-headers.png" -background white \
        -gravity NorthWest -append +repage -depth 8 "$sheet"
    echo "contact sheet: $sheet"
fi
