#!/usr/bin/env bash
# korveline.exe as a person uses it, under Wine with its own `windows` platform on Xvfb:
# started on a file, Calculate > Present Value and Rate of Return by keys, the lines it
# writes read back through the clipboard, a Save through the file dialog, and the
# question on closing with unsaved changes. The regional settings are those Wine reports
# for LANG (de_DE.UTF-8: `-15,38 €`; fr_FR.UTF-8: `(15,38 €)`; en_US.UTF-8: `($15.38)`).
#
#   window_windows_test.sh KORVELINE_EXE WORK_FOLDER [WINE_PREFIX]
#
# Wine runs in WINE_PREFIX (made when it is not there; by default a new one in
# WORK_FOLDER), with a Wine server of its own that sees this test's X display. The
# screenshots are left in WORK_FOLDER: window.png (the answers), close-question.png,
# help.png.
set -euo pipefail

if [ "${1:-}" != "--on-display" ]; then
    exec xvfb-run -a -s '-screen 0 1280x1024x24' "$0" --on-display "$@"
fi
shift
program=$1
work=$2
export WINEPREFIX=${3:-$work/prefix}
export WINEDEBUG=-all

screenshot() {
    xwd -root -silent | xwdtopnm 2>/dev/null | pnmtopng >"$1"
}

fail() {
    echo "window_windows_test: $*" >&2
    screenshot "$work/failure.png" || true
    echo "window_windows_test: the screen is in $work/failure.png; the program's output:" >&2
    cat "$work/program.log" >&2 || true
    exit 1
}

# Waits up to 60 s for a visible window whose title matches $1; prints its id.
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

visible_windows() {
    xdotool search --onlyvisible --name '' 2>/dev/null | sort || true
}

# Waits up to 60 s for a visible window, at least 300 pixels wide, that is not among
# the ids $1; prints its id.
wait_new_window() {
    local id
    for _ in $(seq 1 120); do
        for id in $(comm -13 <(echo "$1") <(visible_windows)); do
            eval "$(xdotool getwindowgeometry --shell "$id" 2>/dev/null)"
            if [ "${WIDTH:-0}" -ge 300 ]; then
                echo "$id"
                return 0
            fi
        done
        sleep 0.5
    done
    return 1
}

# Waits up to 30 s until the window $1 is no longer visible.
wait_closed() {
    for _ in $(seq 1 60); do
        if ! visible_windows | grep -qx "$1"; then
            return 0
        fi
        sleep 0.5
    done
    return 1
}

# Waits up to 30 s for the program ($pid) to end, with status 0; else fails saying $1.
wait_ended() {
    for _ in $(seq 1 60); do
        kill -0 "$pid" 2>/dev/null || break
        sleep 0.5
    done
    kill -0 "$pid" 2>/dev/null && fail "$1"
    wait "$pid" || fail "the program ended with status $?"
}

# Gives window $1 the keys as a person does, by a click near its top left corner (a
# dialog's icon or margin), where nothing is pressed.
activate() {
    xdotool mousemove --window "$1" 8 8 click 1
    sleep 0.5
}

keys() {
    xdotool key --delay 100 "$@"
    sleep 1
}

# The log's lines, read through the clipboard: a click in the log gives it the focus,
# then all of it is selected and copied.
read_log() {
    eval "$(xdotool getwindowgeometry --shell "$window")"
    # shellcheck disable=SC2154  # WIDTH and HEIGHT come from getwindowgeometry
    xdotool mousemove --window "$window" $((WIDTH * 3 / 4)) $((HEIGHT / 2)) click 1
    sleep 0.5
    keys ctrl+a ctrl+c
    xclip -o -selection clipboard -t UTF8_STRING 2>/dev/null || true
}

case "${LANG:-}" in
de_DE*)
    pv_line='at 30 % PV is -15,38 €'
    rr_line='Rate of return is 10,00 %'
    ;;
fr_FR*)
    pv_line='at 30 % PV is (15,38 €)'
    rr_line='Rate of return is 10,00 %'
    ;;
en_US*)
    pv_line='at 30 % PV is ($15.38)'
    rr_line='Rate of return is 10.00 %'
    ;;
*)
    echo "window_windows_test: no expected lines for LANG=${LANG:-}" >&2
    exit 1
    ;;
esac

mkdir -p "$work"
rm -f "$work"/*.tsv "$work"/*.png "$work/program.log"
# -100 at time 0, 110 at time 1, as Save writes them.
printf '0\t-100\t\r\n1\t110\t\r\n' >"$work/flows.tsv"

# A server of this prefix from before would not see this display.
wineserver -k 2>/dev/null || true
wineserver -w 2>/dev/null || true
wineboot --init >/dev/null 2>&1
# The fonts a Windows has: the message font, Tahoma under Wine (Segoe UI on Windows).
bash "$(dirname "$0")/../../cmake/wine-fonts" "$WINEPREFIX"
cleanup() {
    wineserver -k 2>/dev/null || true
}
trap cleanup EXIT

# The file by its Windows name (Z: is the root of the Linux file system).
windows_name() { winepath -w "$1" 2>/dev/null | tr -d '\r'; }
wine "$program" "$(windows_name "$work/flows.tsv")" >"$work/program.log" 2>&1 &
pid=$!

window=$(wait_window 'flows\.tsv') || fail "no window titled with flows.tsv"
xdotool windowfocus --sync "$window" 2>/dev/null || true
sleep 1

# Calculate > Present Value, then Calculate > Rate of Return, by their access keys.
keys alt+c p
keys alt+c r
screenshot "$work/window.png"
log=$(read_log)
grep -qF "$pv_line" <<<"$log" || fail "the log lacks \"$pv_line\"; it reads:
$log"
grep -qF "$rr_line" <<<"$log" || fail "the log lacks \"$rr_line\"; it reads:
$log"

# File > Save (Ctrl+S) asks for the name in the system's file dialog, titled "Save"
# (without a window manager Wine draws no title bar, but the window has its name), which
# takes the name typed into its name box.
xdotool windowfocus --sync "$window" 2>/dev/null || true
before=$(visible_windows)
keys ctrl+s
dialog=$(wait_new_window "$before") || fail "no Save dialog"
[ "$(xdotool getwindowname "$dialog" 2>/dev/null)" = Save ] \
    || fail "the Save dialog is titled '$(xdotool getwindowname "$dialog" 2>/dev/null)'"
xdotool windowfocus --sync "$dialog" 2>/dev/null || true
keys ctrl+a
xdotool type --delay 40 "$(windows_name "$work/saved.tsv")"
keys Return
wait_closed "$dialog" || fail "the Save dialog stays open"
wait_window 'saved\.tsv' >/dev/null || fail "the title does not name saved.tsv"
cmp -s "$work/flows.tsv" "$work/saved.tsv" || fail "saved.tsv is not the loaded table"

# A change (Clear > Clear Table), then closing asks first: Cancel keeps the window,
# Discard closes it and leaves the file as saved.
xdotool windowfocus --sync "$window" 2>/dev/null || true
keys alt+l t
questions() { xdotool search --onlyvisible --name 'saved\.tsv' 2>/dev/null | grep -vx "$window" || true; }
keys alt+F4
question=$(questions | head -n 1)
[ -n "$question" ] || fail "closing with a change asked nothing"
screenshot "$work/close-question.png"
# Cancel: Escape, and where Wine (without a window manager) has not yet made the new
# box the active window and drops that key, a click on Cancel, the last button.
activate "$question"
keys Escape
if [ -n "$(questions)" ]; then
    eval "$(xdotool getwindowgeometry --shell "$question")"
    xdotool mousemove --window "$question" $((WIDTH - 45)) $((HEIGHT - 20)) click 1
    sleep 1
fi
kill -0 "$pid" 2>/dev/null || fail "Cancel closed the window"
[ -z "$(questions)" ] || fail "Cancel left the question open"
xdotool windowfocus --sync "$window" 2>/dev/null || true
keys alt+F4
question=$(questions | head -n 1)
[ -n "$question" ] || fail "closing again asked nothing"
# Discard: the button after Save, which has the focus.
sleep 2
activate "$question"
keys Tab space
wait_ended "Discard did not close the window"
cmp -s "$work/flows.tsv" "$work/saved.tsv" || fail "Discard changed saved.tsv"

# Started from the desktop, the program has no console for --help to print to: the help
# is shown in a box of its own, and OK ends the program.
wine "$program" --help >&- 2>&- &
pid=$!
box=$(wait_window '^korveline$') || fail "--help without a console showed nothing"
screenshot "$work/help.png"
activate "$box"
keys Return
wait_ended "OK did not end the help"

echo "window_windows_test: ok ($LANG)" >&2
