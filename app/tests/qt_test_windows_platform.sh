#!/usr/bin/env bash
# Runs the Qt test functions FUNCTION... of the Windows test program TEST_EXE on Wine's own
# `windows` platform, on an Xvfb display of its own, in a Wine prefix of its own in
# WORK_FOLDER (made when it is not there, with Wine's own fonts) with a server of its own
# that sees that display. A function skipped counts as a failure: here it must run.
#
#   qt_test_windows_platform.sh TEST_EXE WORK_FOLDER FUNCTION...
set -euo pipefail
if [ "${1:-}" != "--on-display" ]; then
    exec xvfb-run -a -s '-screen 0 1280x1024x24' "$0" --on-display "$@"
fi
shift
program=$1
work=$2
shift 2
export WINEPREFIX=$work/prefix WINEDEBUG=-all WINEDLLOVERRIDES=winemenubuilder.exe=d
mkdir -p "$work"
# A server of this prefix from before would not see this display.
wineserver -k 2>/dev/null || true
wineserver -w 2>/dev/null || true
wineboot --init >/dev/null 2>&1
bash "$(dirname "$0")/../../cmake/wine-fonts" "$WINEPREFIX"
trap 'wineserver -k 2>/dev/null || true' EXIT
status=0
rm -f "$work/output.txt"
# Qt Test's log into a file: a program without a console under Wine prints nowhere.
wine "$program" -platform windows -o "$(winepath -w "$work/output.txt" | tr -d '\r'),txt" "$@" \
    >"$work/wine.log" 2>&1 || status=$?
tr -d '\r' <"$work/output.txt" 2>/dev/null || echo "qt_test_windows_platform: no test log" >&2
if grep -q '^SKIP' "$work/output.txt"; then
    echo "qt_test_windows_platform: a test was skipped" >&2
    exit 1
fi
exit "$status"
