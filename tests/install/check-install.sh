#!/usr/bin/env bash
# Usage: check-install.sh CMAKE BUILD_DIR SOURCE_DIR
# Installs BUILD_DIR into a temporary prefix and checks the installed files
# with the tools that desktops and packagers use on them. Every problem is
# reported; the exit status is 1 when there was any.
set -uo pipefail

cmake=$1
build=$2
source=$3

tmp=$(mktemp -d)
# cmake --install writes its manifest into the build folder: keep whatever
# was there before and put it back, so that only the temporary folder changes.
manifest=$build/install_manifest.txt
had_manifest=0
[ -e "$manifest" ] && had_manifest=1 && cp -p "$manifest" "$tmp/manifest.kept"
cleanup() {
    if [ "$had_manifest" = 1 ]; then
        cp -p "$tmp/manifest.kept" "$manifest"
    else
        rm -f "$manifest"
    fi
    rm -rf "$tmp"
}
trap cleanup EXIT

# The desktop tools must not read or write the real home folder.
export HOME=$tmp/home XDG_DATA_HOME=$tmp/home/share XDG_CONFIG_HOME=$tmp/home/config
export XDG_CACHE_HOME=$tmp/home/cache XDG_STATE_HOME=$tmp/home/state XDG_RUNTIME_DIR=$tmp/home/runtime
mkdir -p "$HOME" "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
export QT_QPA_PLATFORM=offscreen

failures=0
fail() {
    echo "FAILED: $*"
    failures=$((failures + 1))
}
# Runs a command; on failure reports it with what it printed, and fails too.
check() {
    local what=$1
    shift
    local output
    output=$("$@" 2>&1) && return 0
    fail "$what"
    [ -z "$output" ] || printf '    %s\n' "${output//$'\n'/$'\n    '}"
    return 1
}

prefix=$tmp/prefix
if ! "$cmake" --install "$build" --prefix "$prefix" >"$tmp/install.log" 2>&1; then
    fail "cmake --install $build --prefix $prefix"
    sed 's/^/    /' "$tmp/install.log"
    exit 1
fi
share=$prefix/share

expect() {
    [ -s "$prefix/$1" ] || fail "not installed: $1"
}
apps=(org.movra.Movra org.movra.Movra4)
mime_icons=(application-x-movra-animation application-x-movra-figure)
for program in movra movra4; do
    [ -x "$prefix/bin/$program" ] || fail "not installed as a program: bin/$program"
    expect "share/man/man1/$program.1"
done
for app in "${apps[@]}"; do
    expect "share/applications/$app.desktop"
    expect "share/metainfo/$app.metainfo.xml"
done
expect share/movra/languages/English.ini
expect share/movra/languages/Deutsch.ini
compgen -G "$share/movra/figures/*.stk" >/dev/null || fail "no figure types in share/movra/figures"
expect share/mime/packages/org.movra.Movra.xml
expect share/thumbnailers/movra.thumbnailer
expect share/doc/movra/README.md
[ -e "$source/docs/guide/index.html" ] && expect share/doc/movra/guide/index.html

# Each icon at each size, and really of that size: the width and height of a
# PNG are the two big-endian words at byte 16.
png_size() {
    local b
    read -ra b < <(od -An -j16 -N8 -tu1 "$1")
    echo "$((b[0] << 24 | b[1] << 16 | b[2] << 8 | b[3]))x$((b[4] << 24 | b[5] << 16 | b[6] << 8 | b[7]))"
}
for size in 16 22 24 32 48 64 128 256; do
    for icon in "${apps[@]/%/:apps}" "${mime_icons[@]/%/:mimetypes}"; do
        png=$share/icons/hicolor/${size}x${size}/${icon#*:}/${icon%:*}.png
        if [ ! -s "$png" ]; then
            fail "not installed: ${png#"$prefix"/}"
        elif [ "$(png_size "$png")" != "${size}x${size}" ]; then
            fail "${png#"$prefix"/} is $(png_size "$png"), not ${size}x${size}"
        fi
    done
done
for icon in "${apps[@]/%/:apps}" "${mime_icons[@]/%/:mimetypes}"; do
    expect "share/icons/hicolor/scalable/${icon#*:}/${icon%:*}.svg"
done

for app in "${apps[@]}"; do
    desktop=$share/applications/$app.desktop
    metainfo=$share/metainfo/$app.metainfo.xml
    check "desktop-file-validate $app.desktop" desktop-file-validate "$desktop"
    check "xmllint $app.metainfo.xml" xmllint --noout "$metainfo"
    check "appstreamcli validate $app.metainfo.xml" appstreamcli validate --no-net --strict "$metainfo"
    # The one name that ties the launcher, its icon and the software-centre entry together.
    grep -qx "Icon=$app" "$desktop" || fail "$app.desktop does not name the icon $app"
    grep -q "<launchable type=\"desktop-id\">$app.desktop</launchable>" "$metainfo" ||
        fail "$app.metainfo.xml does not launch $app.desktop"
    grep -q "<id>$app</id>" "$metainfo" || fail "$app.metainfo.xml is not the entry of $app"
done
check "xmllint org.movra.Movra.xml" xmllint --noout "$share/mime/packages/org.movra.Movra.xml"

# The shared MIME database as a desktop builds it from the installed package.
if check "update-mime-database" update-mime-database "$share/mime"; then
    grep -qx '50:application/x-movra-animation:\*\.mvx' "$share/mime/globs2" ||
        fail "*.mvx is not in the generated globs2"
    grep -qx '50:application/x-movra-figure:\*\.stk' "$share/mime/globs2" ||
        fail "*.stk is not in the generated globs2"
    # Each zlib header as a two-byte match at offset 0: ">0=" 00 02 78 xx.
    magic=$(od -An -v -tx1 "$share/mime/magic" | tr -d ' \n')
    [[ $magic == *"$(printf ':application/x-movra-animation]' | od -An -v -tx1 | tr -d ' \n')"* ]] ||
        fail "the animation type has no section in the generated magic"
    for second in 01 5e 9c da; do
        [[ $magic == *"3e303d000278$second"* ]] || fail "the zlib header 78 $second is not in the generated magic"
    done
fi

# The launchers and the thumbnailer run an installed program, on types that
# the package defines.
defined=$(grep -o 'mime-type type="[^"]*"' "$share/mime/packages/org.movra.Movra.xml" | cut -d'"' -f2)
for file in "$share"/applications/*.desktop "$share/thumbnailers/movra.thumbnailer"; do
    program=$(sed -n 's/^TryExec=//p' "$file")
    [ -n "$program" ] && [ -x "$prefix/bin/$program" ] ||
        fail "${file##*/} tries '$program', which is not an installed program"
    types=$(sed -n 's/^MimeType=//p' "$file" | tr ';' ' ')
    [ -n "$types" ] || fail "${file##*/} names no file types"
    for type in $types; do
        grep -qx "$type" <<<"$defined" || fail "${file##*/} names $type, which no package defines"
    done
done

# The manual pages format without warnings, and mention every option that
# the programs' own help lists.
for program in movra movra4; do
    page=$share/man/man1/$program.1
    warnings=$(groff -man -Tutf8 -ww -z "$page" 2>&1)
    [ -z "$warnings" ] || fail "groff warns about $program.1: $warnings"
    help=$("$prefix/bin/$program" --help 2>&1; "$prefix/bin/$program" --export --help 2>&1)
    [ -n "$help" ] || fail "$program --help printed nothing"
    text=$(sed 's/\\-/-/g' "$page")
    for option in $(grep -o -- '--[a-z][a-z0-9-]*' <<<"$help" | sort -u); do
        grep -qF -e "$option" <<<"$text" || fail "$program.1 does not mention $option"
    done
done

# The installed program finds its video layer: an export to MP4 needs it.
check "installed movra exports a video" "$prefix/bin/movra" --export "$source/fuzz/corpus/decompress/one-frame.mvx" \
    "$tmp/one-frame.mp4" --quiet && [ -s "$tmp/one-frame.mp4" ] || fail "installed movra wrote no video"

if [ "$failures" -gt 0 ]; then
    echo "$failures problems with the installed files"
    exit 1
fi
echo "The installed files are complete and valid"
