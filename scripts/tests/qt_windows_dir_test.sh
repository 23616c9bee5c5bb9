#!/usr/bin/env bash
# The Qt for Windows folder as the test command takes it: `$(bash scripts/qt-windows-dir)`
# must be exactly the install folder, on a machine whose cache holds no Qt yet (the build
# runs and talks on its way) and on one where it does (the folder alone). apt, dpkg and
# CMake are stubs here that write to standard output as the real ones do, so the real
# build-qt-windows runs in seconds on an empty cache of its own.
set -euo pipefail
repo=$(cd "$(dirname "$0")/../.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
stubs=$work/stubs
mkdir -p "$stubs"

cat >"$stubs/dpkg-query" <<'STUB'
#!/bin/sh
case "$*" in
    *source:Version*) printf '6.4.2+dfsg-21.1' ;;
    *) printf 'install ok installed' ;;
esac
STUB
cat >"$stubs/apt-cache" <<'STUB'
#!/bin/sh
echo "Package: qt6-base"
STUB
cat >"$stubs/apt-get" <<'STUB'
#!/bin/sh
echo "Reading package lists..."
if [ "$1" = source ] || [ "$2" = source ]; then
    echo "Need to get 47.2 MB of source archives."
    echo "dpkg-source: info: applying fix-build.patch"
    mkdir -p qt6-base-6.4.2+dfsg/LICENSES qt6-base-6.4.2+dfsg/debian
    touch qt6-base-6.4.2+dfsg/CMakeLists.txt
    echo LGPL >qt6-base-6.4.2+dfsg/LICENSES/LGPL-3.0-only.txt
    echo GPL >qt6-base-6.4.2+dfsg/LICENSES/GPL-3.0-only.txt
    echo copyright >qt6-base-6.4.2+dfsg/debian/copyright
fi
STUB
# CMake: the configure step remembers the install folder, the build talks, the install
# makes the folder (lib/cmake/Qt6, unless KORVELINE_STUB_NO_QT is set) and talks too.
cat >"$stubs/cmake" <<'STUB'
#!/bin/bash
case "$1" in
    -S)
        for a in "$@"; do
            case "$a" in
                -B) next=build ;;
                -DCMAKE_INSTALL_PREFIX=*) prefix=${a#*=} ;;
                *) if [ "${next:-}" = build ]; then build=$a; next=; fi ;;
            esac
        done
        mkdir -p "$build"
        echo "$prefix" >"$build/prefix"
        echo "-- Configure summary"
        ;;
    --build)
        echo "[1/2] Building CXX object src/corelib/CMakeFiles/Core.dir/global/qglobal.cpp.obj"
        echo "[2/2] Linking CXX static library lib/libQt6Core.a"
        ;;
    --install)
        prefix=$(cat "$2/prefix")
        if [ -z "${KORVELINE_STUB_NO_QT:-}" ]; then
            mkdir -p "$prefix/lib/cmake/Qt6"
        else
            mkdir -p "$prefix/lib"
        fi
        echo "-- Installing: $prefix/lib/cmake/Qt6/Qt6Config.cmake"
        ;;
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
    PATH="$stubs:$PATH" XDG_CACHE_HOME="$work/cache" KORVELINE_QT_WINDOWS_LOG="$work/qt.log" \
        bash "$repo/scripts/qt-windows-dir" 2>"$work/stderr"
}

expected=$(PATH="$stubs:$PATH" XDG_CACHE_HOME="$work/cache" \
    bash "$repo/scripts/build-qt-windows" --print-prefix 2>/dev/null)
case "$expected" in
    "$work/cache/korveline/qt-6.4.2-"*) ;;
    *) fail "--print-prefix printed '$expected'" ;;
esac

# An empty cache: the whole build runs, and its lines stay off standard output.
if ! folder=$(run); then
    fail "the first run failed: $(cat "$work/stderr")"
fi
[ "$folder" = "$expected" ] || fail "the first run printed '$folder', not '$expected'"
grep -q 'Linking CXX static library' "$work/stderr" \
    || fail "the build's own output did not reach standard error"
grep -q 'Linking CXX static library' "$work/qt.log" || fail "the build's output is not in the log"
if grep -q '://' "$expected/licenses/QT-SOURCE.txt"; then
    fail "QT-SOURCE.txt names a host: $(grep '://' "$expected/licenses/QT-SOURCE.txt")"
fi
grep -q 'apt-get source qt6-base=6.4.2+dfsg-21.1' "$expected/licenses/QT-SOURCE.txt" \
    || fail "QT-SOURCE.txt does not name the source package and version"

# The same cache again: the folder alone, at once.
folder=$(run) || fail "the second run failed: $(cat "$work/stderr")"
[ "$folder" = "$expected" ] || fail "the second run printed '$folder'"

# A build that leaves no Qt for Windows stops with a message naming the log.
rm -rf "$work/cache"
if folder=$(KORVELINE_STUB_NO_QT=1 run); then
    fail "a folder without lib/cmake/Qt6 was taken: '$folder'"
fi
grep -q "its log: $work/qt.log" "$work/stderr" || fail "no message naming the log: $(cat "$work/stderr")"

if [ "$failures" -ne 0 ]; then
    exit 1
fi
echo "qt-windows-dir: one folder on standard output, with an empty cache and a full one"
