#!/usr/bin/env bash
# korveline.exe as a person uses it, under Wine with its own `windows` platform on Xvfb:
# started on a file, Calculate > Present Value and Rate of Return by keys, the lines it
# writes read back through the clipboard, a Save through the file dialog, and the
# question on closing with unsaved changes. The regional settings are those Wine reports
# for LANG (de_DE.UTF-8: `-15,38 €`; en_US.UTF-8: `($15.38)`).
#
#   window_windows_test.sh WINE_RUN KORVELINE_EXE WORK_FOLDER
#
# WINE_RUN runs a Windows program in a Wine prefix (the build's cmake/wine-run.in). A
# screenshot of the window with its answers is left in WORK_FOLDER/window.png.
set -euo pipefail

if [ "${1:-}" != "--on-display" ]; then
    exec xvfb-run -a -s '-screen 0 1280x1024x24' "$0" --on-display "$@"
fi
shift
wine_run=$1
program=$2
work=$3

fail() {
    echo "window_windows_test: $*" >&2
    screenshot "$work/failure.png" || true
    exit 1
}

screenshot() {
    xwd -root -silent | xwdtopnm 2>/dev/null | pnmtopng >"$1"
}

# Waits up to 60 s for a top-level window whose title matches $1; prints its id.
wait_window() {
    local id
    for _ in $(seq 1 120); do
        id=$(xdotool search --onlyvisible --name "$1" 2>/dev/null | head -n 1 || true)
        if [ -n "$id" ]; then
            echo "$id"
            return 0
        fi
        sleep 0.5
    done
    return 1
}

# Waits up to 30 s until no window matches $1.
wait_gone() {
    for _ in $(seq 1 60); do
        if ! xdotool search --onlyvisible --name "$1" >/dev/null 2>&1; then
            return 0
        fi
        sleep 0.5
    done
    return 1
}

keys() {
    xdotool key --delay 80 "$@"
    sleep 0.7
}

case "${LANG:-}" in
de_DE*)
    pv_line='at 30 % PV is -15,38 €'
    rr_line='Rate of return is 10,00 %'
    ;;
en_US*)
    pv_line='at 30 % PV is ($15.38)'
    rr_line='Rate of return is 10.00 %'
    ;;
*) fail "no expected lines for LANG=${LANG:-}" ;;
esac

rm -rf "$work"
mkdir -p "$work"
# -100 at time 0, 110 at time 1, as Save writes them.
printf '0\t-100\t\r\n1\t110\t\r\n' >"$work/flows.tsv"

# The file by its Windows name (Z: is the root of the Linux file system).
windows_name() { "$wine_run" winepath -w "$1" 2>/dev/null | tr -d '\r'; }
"$wine_run" "$program" "$(windows_name "$work/flows.tsv")" >"$work/program.log" 2>&1 &
pid=$!
trap 'kill "$pid" 2>/dev/null || true' EXIT

window=$(wait_window 'flows\.tsv') || fail "no window titled with flows.tsv"
xdotool windowfocus --sync "$window" || true
sleep 1

# Calculate > Present Value, then Calculate > Rate of Return: the menu opens on its first
# item.
keys alt+c Return
keys alt+c Down Return

# The log's lines, by the clipboard: the log box takes the focus by a click, all of it
# is selected and copied.
eval "$(xdotool getwindowgeometry --shell "$window")"
# shellcheck disable=SC2154  # WIDTH and HEIGHT come from getwindowgeometry
xdotool mousemove --window "$window" $((WIDTH * 3 / 4)) $((HEIGHT / 2)) click 1
sleep 0.5
keys ctrl+a ctrl+c
log=$(xclip -o -selection clipboard -t UTF8_STRING 2>/dev/null || true)
screenshot "$work/window.png"
grep -qF "$pv_line" <<<"$log" || fail "the log lacks \"$pv_line\"; it reads:
$log"
grep -qF "$rr_line" <<<"$log" || fail "the log lacks \"$rr_line\"; it reads:
$log"

# File > Save (Ctrl+S) asks for the name in Wine's file dialog, which takes it typed.
keys ctrl+s
wait_window '^Save' >/dev/null || fail "no Save dialog"
xdotool type --delay 40 "$(windows_name "$work/saved.tsv")"
keys Return
wait_gone '^Save' || fail "the Save dialog stays open"
cmp -s "$work/flows.tsv" "$work/saved.tsv" || fail "saved.tsv is not the loaded table"

# A change, then closing asks first: Cancel (Escape) keeps the window, Discard (the
# button after Save) closes it and keeps the file as saved.
xdotool windowfocus --sync "$window" || true
keys alt+l Down Return # Clear > Clear Table
count_windows() { xdotool search --onlyvisible --name 'KORVELINE' 2>/dev/null | wc -l; }
before=$(count_windows)
keys alt+F4
[ "$(count_windows)" -gt "$before" ] || fail "closing with a change asked nothing"
screenshot "$work/close-question.png"
keys Escape
kill -0 "$pid" 2>/dev/null || fail "Cancel closed the window"
[ "$(count_windows)" -eq "$before" ] || fail "Cancel left the question open"
xdotool windowfocus --sync "$window" || true
keys alt+F4
[ "$(count_windows)" -gt "$before" ] || fail "closing again asked nothing"
keys Tab space
for _ in $(seq 1 60); do
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.5
done
if kill -0 "$pid" 2>/dev/null; then
    fail "Discard did not close the window"
fi
wait "$pid" || fail "the program ended with status $?"
trap - EXIT
cmp -s "$work/flows.tsv" "$work/saved.tsv" || fail "Discard changed saved.tsv"

echo "window_windows_test: ok" >&2
