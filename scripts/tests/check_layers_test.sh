#!/usr/bin/env bash
# check-layers on a small tree of its own: a tree that keeps the rules passes, and each
# kind of fault fails it, named by file and line: an include up the layers, Qt in the
# core, a system header or a test for a platform outside the platform seams (in code,
# tests and test helpers alike), a system call in the window.
set -euo pipefail
repo=$(cd "$(dirname "$0")/../.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0

# A fresh tree: the script, and one file that keeps the rules in each folder it checks.
fresh() {
    rm -rf "$work/tree"
    mkdir -p "$work/tree/scripts"
    cp "$repo/scripts/check-layers" "$work/tree/scripts/"
    local folder
    for folder in numtext files table calc plot batch app app/tests testing bench fuzz; do
        mkdir -p "$work/tree/$folder"
        printf '#include <string>\n\n#include "numtext/utf.h"\n' >"$work/tree/$folder/ok.cpp"
    done
    # The seams may: a system header, a test for a platform.
    printf '#include <windows.h>\n#ifdef _WIN32\n#endif\n' >"$work/tree/files/port_windows.cpp"
    printf '#include <unistd.h>\n#if defined(__linux__)\n#endif\n' >"$work/tree/files/port_posix.h"
    # A platform's name in a comment is no test for it.
    printf '#if 1  // not _WIN32\n#endif\n' >"$work/tree/numtext/comment.cpp"
}

# Runs the check on the tree: `expected` is 0 (passes) or 1 (fails), and on failure the
# output must name `where`.
expect() {
    local label=$1 expected=$2 where=${3:-}
    local output status=0
    output=$(bash "$work/tree/scripts/check-layers" 2>&1) || status=$?
    if [ "$status" -ne "$expected" ]; then
        echo "FAILED: $label: status $status, expected $expected"
        echo "$output"
        failures=$((failures + 1))
    elif [ -n "$where" ] && [[ $output != *"$where"* ]]; then
        echo "FAILED: $label: the output does not name $where"
        echo "$output"
        failures=$((failures + 1))
    fi
}

fresh
expect "a tree that keeps the rules" 0

# Each fault: the file that holds it, its text, and the place the check must name.
faults=(
    "files/up.cpp|#include \"table/cell_table.h\"|files/up.cpp:1"
    "numtext/up.h|#include \"files/file_port.h\"|numtext/up.h:1"
    "calc/qt.cpp|#include <QString>|calc/qt.cpp:1"
    "table/system.cpp|#include <unistd.h>|table/system.cpp:1"
    "numtext/platform.cpp|#ifdef _WIN32|numtext/platform.cpp:1"
    "files/tests/platform_test.cpp|#ifndef _WIN32|files/tests/platform_test.cpp:1"
    "batch/testing/helper.h|#if defined(__linux__) && 1|batch/testing/helper.h:1"
    "testing/helper.h|#elif defined(__APPLE__)|testing/helper.h:1"
    "app/window.cpp|#ifdef Q_OS_WIN|app/window.cpp:1"
    "app/tests/tst_new.cpp|#ifdef Q_OS_LINUX|app/tests/tst_new.cpp:1"
    "fuzz/fuzz_new.cpp|#if _WIN32|fuzz/fuzz_new.cpp:1"
    "app/window_posix.cpp|    unlink(path);|app/window_posix.cpp:1"
)
for fault in "${faults[@]}"; do
    IFS='|' read -r file text where <<<"$fault"
    fresh
    mkdir -p "$(dirname "$work/tree/$file")"
    printf '%s\n#endif\n' "$text" >"$work/tree/$file"
    expect "$file: $text" 1 "$where"
done

if [ "$failures" -ne 0 ]; then
    echo "$failures check(s) failed"
    exit 1
fi
echo "check-layers: every fault found, a clean tree passes"
