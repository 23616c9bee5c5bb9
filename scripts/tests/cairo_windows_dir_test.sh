#!/usr/bin/env bash
# The Cairo for Windows folder as the test command takes it: `$(bash
# scripts/cairo-windows-dir)` must be exactly the install folder, on a machine whose cache
# holds no Cairo yet (the four builds run and talk on their way) and on one where it does
# (the folder alone). apt, dpkg, the source packages' configure scripts and make are stubs
# here that write to standard output as the real ones do, so that the real
# build-cairo-windows runs in seconds on an empty cache of its own.
set -euo pipefail
repo=$(cd "$(dirname "$0")/../.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
stubs=$work/stubs
mkdir -p "$stubs"

cat >"$stubs/dpkg-query" <<'STUB'
#!/bin/sh
printf 'install ok installed'
STUB
# The development packages and the sources behind them: one named in Source: with a
# version of its own, as apt shows a binary package whose version differs.
cat >"$stubs/apt-cache" <<'STUB'
#!/bin/sh
case "$1 $3" in
    "show zlib1g-dev") printf 'Package: zlib1g-dev\nSource: zlib\nVersion: 1:1.2.13.dfsg-1+deb12u1\n' ;;
    "show libpng-dev") printf 'Package: libpng-dev\nSource: libpng1.6\nVersion: 1.6.39-2+deb12u6\n' ;;
    "show libpixman-1-dev") printf 'Package: libpixman-1-dev\nSource: pixman (0.42.2-1)\nVersion: 0.42.2-1+b1\n' ;;
    "show libcairo2-dev") printf 'Package: libcairo2-dev\nSource: cairo\nVersion: 1.16.0-7\n' ;;
    showsrc*) echo "Package: ${2%%=*}" ;;
esac
STUB
# apt-get source unpacks each package: a configure script that remembers the install
# folder and talks, and the licence files.
cat >"$stubs/apt-get" <<'STUB'
#!/bin/bash
echo "Reading package lists..."
[ "$1" = source ] || [ "$2" = source ] || exit 0
for package in "$@"; do
    case "$package" in
        *=*) ;;
        *) continue ;;
    esac
    name=${package%%=*}
    version=${package#*=}
    version=${version#*:}
    dir=$name-${version%%-*}
    echo "dpkg-source: info: extracting $name in $dir"
    mkdir -p "$dir/debian"
    cat >"$dir/configure" <<'CONFIGURE'
#!/bin/sh
for a in "$@"; do
    case "$a" in --prefix=*) echo "${a#*=}" >korveline-stub-prefix ;; esac
done
echo "checking for x86_64-w64-mingw32-gcc-posix... x86_64-w64-mingw32-gcc-posix"
CONFIGURE
    chmod +x "$dir/configure"
    for f in LICENSE COPYING COPYING-LGPL-2.1 COPYING-MPL-1.1 debian/copyright; do
        echo "licence of $name" >"$dir/$f"
    done
done
STUB
# make: builds talk; an install puts the library's files into the remembered folder
# (Cairo's header unless KORVELINE_STUB_NO_CAIRO is set).
cat >"$stubs/make" <<'STUB'
#!/bin/bash
prefix=$(cat korveline-stub-prefix)
case "$*" in
    *install*)
        mkdir -p "$prefix/lib" "$prefix/include/cairo"
        if [ -z "${KORVELINE_STUB_NO_CAIRO:-}" ] && [[ $* == *install-cairoincludeHEADERS* ]]; then
            touch "$prefix/include/cairo/cairo-win32.h"
        fi
        echo "libtool: install: /usr/bin/install -c .libs/lib.a $prefix/lib/lib.a"
        ;;
    *) echo "  CC       cairo-image-surface.lo" ;;
esac
STUB
# Nothing of the machine's apt sources is touched: a deb-src list goes nowhere.
cat >"$stubs/tee" <<'STUB'
#!/bin/sh
case "$*" in
    */etc/apt/*) cat >/dev/null ;;
    *) exec /usr/bin/tee "$@" ;;
esac
STUB
chmod +x "$stubs"/*

failures=0
fail() {
    echo "FAIL: $*" >&2
    failures=$((failures + 1))
}

run() {  # the test command's way: one line taken from standard output
    PATH="$stubs:$PATH" XDG_CACHE_HOME="$work/cache" KORVELINE_CAIRO_WINDOWS_LOG="$work/cairo.log" \
        bash "$repo/scripts/cairo-windows-dir" 2>"$work/stderr"
}

expected=$(PATH="$stubs:$PATH" XDG_CACHE_HOME="$work/cache" \
    bash "$repo/scripts/build-cairo-windows" --print-prefix 2>/dev/null)
case "$expected" in
    "$work/cache/korveline/cairo-1.16.0-"*) ;;
    *) fail "--print-prefix printed '$expected'" ;;
esac

# An empty cache: the whole build runs, and its lines stay off standard output.
if ! folder=$(run); then
    fail "the first run failed: $(cat "$work/stderr")"
fi
[ "$folder" = "$expected" ] || fail "the first run printed '$folder', not '$expected'"
grep -q 'step 5 of 6: cairo 1.16.0-7' "$work/stderr" || fail "no step for cairo: $(cat "$work/stderr")"
grep -q 'step 5 of 6' "$work/cairo.log" || fail "the build's output is not in the log"
source_note="$expected/licenses/CAIRO-SOURCE.txt"
for package in "zlib=1:1.2.13.dfsg-1+deb12u1" "libpng1.6=1.6.39-2+deb12u6" "pixman=0.42.2-1" \
    "cairo=1.16.0-7"; do
    grep -qF "apt-get source $package" "$source_note" \
        || fail "CAIRO-SOURCE.txt does not name $package"
done
if grep -q '://' "$source_note"; then
    fail "CAIRO-SOURCE.txt names a host: $(grep '://' "$source_note")"
fi
for licence in cairo/COPYING-LGPL-2.1 cairo/COPYING-MPL-1.1 pixman/COPYING libpng1.6/LICENSE \
    zlib/copyright; do
    [ -f "$expected/licenses/$licence" ] || fail "no licence $licence beside the install"
done

# The same cache again: the folder alone, at once.
folder=$(run) || fail "the second run failed: $(cat "$work/stderr")"
[ "$folder" = "$expected" ] || fail "the second run printed '$folder'"
if grep -q 'step' "$work/stderr"; then
    fail "the second run built again: $(cat "$work/stderr")"
fi

# A build that leaves no Cairo for Windows stops with a message naming the log.
rm -rf "$work/cache"
if folder=$(KORVELINE_STUB_NO_CAIRO=1 run); then
    fail "a folder without Cairo's header was taken: '$folder'"
fi
grep -q "its log: $work/cairo.log" "$work/stderr" || fail "no message naming the log: $(cat "$work/stderr")"

if [ "$failures" -ne 0 ]; then
    exit 1
fi
echo "cairo-windows-dir: one folder on standard output, with an empty cache and a full one"
