#!/usr/bin/env bash
# Reads a Windows program's resources back from the .exe (icoutils' wrestool) and checks
# them: its icon is the Linux package's desktop icon in every size, pixel for pixel;
# its version information names the product, the version, the file and the licence and
# no company; its manifest asks for the common controls of version 6, per-monitor DPI
# awareness and no elevation.
#
#   resources_test.sh PROGRAM.exe VERSION ICONS_FOLDER
set -euo pipefail
if [ $# -ne 3 ]; then
    echo "usage: resources_test.sh PROGRAM.exe VERSION ICONS_FOLDER" >&2
    exit 2
fi
program=$1
version=$2
icons=$3
name=$(basename "$program")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

failures=0
fail() {
    echo "FAIL: $name: $*" >&2
    failures=$((failures + 1))
}

# The icon Explorer and the title bar show (the group IDI_ICON1), as an .ico file.
wrestool --extract --type=14 --name=IDI_ICON1 "$program" >"$work/program.ico" \
    || fail "no icon IDI_ICON1"
mkdir "$work/icons"
icotool --extract --output="$work/icons" "$work/program.ico" || fail "the icon does not read"
for size in 16 24 32 48 64 128 256; do
    extracted=$(ls "$work/icons/"*"_${size}x${size}x32.png" 2>/dev/null | head -n 1)
    if [ -z "$extracted" ]; then
        fail "the icon has no ${size}x${size} image: $(ls "$work/icons" | tr '\n' ' ')"
        continue
    fi
    # Colours and transparency alike, pixel for pixel.
    for part in colour alpha; do
        option=()
        [ "$part" = alpha ] && option=(-alpha)
        if ! cmp -s <(pngtopnm "${option[@]}" "$extracted" 2>/dev/null) \
            <(pngtopnm "${option[@]}" "$icons/org.korveline.Korveline-$size.png" 2>/dev/null); then
            fail "the ${size}x${size} icon's $part is not the package's"
        fi
    done
done

# The version information: the fixed part's file and product versions (VS_FIXEDFILEINFO,
# after its signature 0xFEEF04BD), and the strings, UTF-16.
wrestool --extract --raw --type=16 "$program" >"$work/version.bin" || fail "no version information"
IFS=. read -r major minor patch <<<"$version"
# The 20 bytes after the signature: dwStrucVersion, then the file version's high and low
# double words and the product version's, each of two little-endian words.
read -r -a bytes <<<"$(od -An -v -tx1 "$work/version.bin" | tr -s ' \n' '  ' | awk '{
    for (i = 1; i + 3 <= NF; ++i) {
        if ($i == "bd" && $(i + 1) == "04" && $(i + 2) == "ef" && $(i + 3) == "fe") {
            for (j = i + 4; j < i + 24 && j <= NF; ++j) printf "%s ", $j
            exit
        }
    }
}')"
word() { echo $((16#${bytes[$1 + 1]}${bytes[$1]})); }
if [ ${#bytes[@]} -lt 20 ]; then
    fail "the version information has no fixed part"
else
    for at in 4 12; do  # the file version, then the product version
        got="$(word $((at + 2))).$(word at).$(word $((at + 6))).$(word $((at + 4)))"
        [ "$got" = "$major.$minor.$patch.0" ] || fail "a fixed version is $got, not $major.$minor.$patch.0"
    done
fi
strings=$(iconv -f UTF-16LE -t UTF-8 -c "$work/version.bin" | tr -c '[:print:]' '\n' | grep -v '^$')
value() { grep -A1 -x "$1" <<<"$strings" | sed -n 2p; }
[ "$(value ProductName)" = KORVELINE ] || fail "ProductName is '$(value ProductName)'"
[ "$(value ProductVersion)" = "$version" ] || fail "ProductVersion is '$(value ProductVersion)'"
[ "$(value FileVersion)" = "$version" ] || fail "FileVersion is '$(value FileVersion)'"
[ "$(value OriginalFilename)" = "$name" ] || fail "OriginalFilename is '$(value OriginalFilename)'"
[[ $(value FileDescription) == KORVELINE* ]] || fail "FileDescription is '$(value FileDescription)'"
[[ $(value LegalCopyright) == Copyright* ]] || fail "LegalCopyright is '$(value LegalCopyright)'"
[[ $(value Comments) == *"MIT License"* ]] || fail "Comments name no licence: '$(value Comments)'"
if grep -qx CompanyName <<<"$strings"; then
    fail "the version information names a company"
fi

# The manifest.
wrestool --extract --raw --type=24 --name=1 "$program" >"$work/manifest.xml" || fail "no manifest"
for wanted in 'name="Microsoft.Windows.Common-Controls" version="6.0.0.0"' \
    '>PerMonitorV2, PerMonitor</dpiAwareness>' '>true/pm</dpiAware>' \
    'requestedExecutionLevel level="asInvoker"' "version=\"$version.0\""; do
    grep -qF "$wanted" "$work/manifest.xml" || fail "the manifest lacks $wanted"
done

if [ "$failures" -ne 0 ]; then
    exit 1
fi
echo "resources_test: $name has the package's icon, its version information and its manifest"
