#!/usr/bin/env bash
# The Windows Installer package under Wine, in a new prefix, as a user installs it: the
# package asks for no elevation and installs for the user alone (its summary and where
# its files and registry entries go), `msiexec /i` quietly, the files in
# %LOCALAPPDATA%\Programs\KORVELINE, the Start menu's shortcuts, .tsv files opening with
# KORVELINE (the association's command line, in the registry where Windows keeps it),
# korveline.exe started by that association on a .tsv file and by the Start menu's
# shortcut, the entry in Apps & features; then `msiexec /x` quietly, and nothing of it
# left: no file, no registry key, no value that names it.
#
#   installer_test.sh PACKAGE.msi WORK_FOLDER
#
# Wine runs on an Xvfb display of its own, with a Wine server of its own, and makes no
# menu entries or file associations on the Linux desktop (winemenubuilder is off).
set -euo pipefail

if [ "${1:-}" != "--on-display" ]; then
    exec xvfb-run -a -s '-screen 0 1280x1024x24' "$0" --on-display "$@"
fi
shift
package=$1
work=$2
rm -rf "$work"
mkdir -p "$work"
export WINEPREFIX=$work/prefix WINEDEBUG=-all WINEDLLOVERRIDES=winemenubuilder.exe=d

failures=0
fail() {
    echo "FAIL: $*" >&2
    failures=$((failures + 1))
}

screenshot() {
    xwd -root -silent | xwdtopnm 2>/dev/null | pnmtopng >"$1"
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

# Waits up to 30 s until no visible window's title matches $1.
wait_no_window() {
    for _ in $(seq 1 60); do
        if [ -z "$(xdotool search --onlyvisible --name "$1" 2>/dev/null || true)" ]; then
            return 0
        fi
        sleep 0.5
    done
    return 1
}

# Closes the window $1 as the close box does (Wine handles Alt+F4 itself).
close_window() {
    xdotool windowfocus --sync "$1" 2>/dev/null || true
    xdotool key --window "$1" alt+F4
}

# A registry value as `reg query` shows it: the data of value $2 ("" the default) of
# key $1; nothing when there is none.
reg_value() {
    local switch=(/v "$2")
    [ -z "$2" ] && switch=(/ve)
    wine reg query "$1" "${switch[@]}" 2>/dev/null | tr -d '\r' \
        | sed -n 's/^    .*    REG_[A-Z_]*    \{0,1\}//p' | head -n 1
}

# Wine keeps the registry in the prefix's files; they are written when the server ends.
flush_registry() {
    wineserver -k 2>/dev/null || true
    wineserver -w 2>/dev/null || true
}

windows_name() { winepath -w "$1" 2>/dev/null | tr -d '\r'; }

# The package itself: no elevation needed (the summary's word count, bit 8), for the
# user alone (no ALLUSERS), into the user's own folders.
word_count=$(msiinfo suminfo "$package" | sed -n 's/^Source: \([0-9]*\).*/\1/p')
[ $((word_count & 8)) -ne 0 ] || fail "the package asks for elevation (word count $word_count)"
if msiinfo export "$package" Property | grep -q '^ALLUSERS'; then
    fail "the package sets ALLUSERS"
fi
# Its registry entries: the user's own (HKCU, root 1) and the classes' root (0), which
# Windows Installer writes to HKCU\Software\Classes in a per-user install; none in the
# machine's (HKLM, 2) or the per-machine-or-user root (-1).
machine=$(msiinfo export "$package" Registry | awk -F '\t' 'NR > 3 && $2 != 0 && $2 != 1')
[ -z "$machine" ] || fail "registry entries outside the user's: $machine"

wineboot --init >/dev/null 2>&1
bash "$(dirname "$0")/../../cmake/wine-fonts" "$WINEPREFIX"
flush_registry
cp "$WINEPREFIX/user.reg" "$work/user-before.reg"
cp "$WINEPREFIX/system.reg" "$work/system-before.reg"
find "$WINEPREFIX/drive_c" | sort >"$work/files-before.txt"

cp "$package" "$work/korveline.msi"
msi=$(windows_name "$work/korveline.msi")
wine msiexec /i "$msi" /qn /l*v "$(windows_name "$work/install.log")" \
    || fail "msiexec /i ended with $?"

user=$(id -un)
profile=$(windows_name "$WINEPREFIX/drive_c/users/$user")
folder="$profile\\AppData\\Local\\Programs\\KORVELINE"
unix_folder=$(winepath -u "$folder" 2>/dev/null | tr -d '\r')
for f in korveline.exe korveline-batch.exe README.txt LICENSE.txt qt-licenses/QT-SOURCE.txt \
    cairo-licenses/CAIRO-SOURCE.txt; do
    [ -f "$unix_folder/$f" ] || fail "no $f in $folder"
done
start_menu="$WINEPREFIX/drive_c/users/$user/AppData/Roaming/Microsoft/Windows/Start Menu/Programs"
for shortcut in KORVELINE "KORVELINE command line"; do
    [ -f "$start_menu/$shortcut.lnk" ] || fail "no Start menu shortcut $shortcut"
done

# The association, where Windows reads it (HKCR: the user's classes over the machine's;
# Wine, which has no classes of a user's own, keeps a per-user package's there too).
command="\"$folder\\korveline.exe\" \"%1\""
classes='HKCR'
[ "$(reg_value "$classes\\.tsv" "")" = KORVELINE.tsv ] || fail ".tsv does not open with KORVELINE"
[ "$(reg_value "$classes\\KORVELINE.tsv\\shell\\open\\command" "")" = "$command" ] \
    || fail "the open command is '$(reg_value "$classes\\KORVELINE.tsv\\shell\\open\\command" "")'"
[ "$(reg_value "$classes\\KORVELINE.tsv\\shell\\open" "")" = "Open with KORVELINE" ] \
    || fail "the verb is not Open with KORVELINE"
[ "$(reg_value "$classes\\SystemFileAssociations\\.tsv\\shell\\KORVELINE\\command" "")" = "$command" ] \
    || fail "no Open with KORVELINE in every .tsv file's menu"
wine reg query "$classes\\.tsv\\OpenWithProgids" /v KORVELINE.tsv >/dev/null 2>&1 \
    || fail "KORVELINE is not among the programs offered for .tsv"
# Apps & features: the product's entry names it, where it is and its README, and says
# how to remove it.
product=$(msiinfo export "$package" Property | sed -n 's/^ProductCode\t\({.*}\).*/\1/p')
uninstall_key="HKLM\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\$product"
for value in "DisplayName=KORVELINE" "Publisher=The KORVELINE developers" \
    "DisplayVersion=$(msiinfo export "$package" Property | sed -n 's/^ProductVersion\t//p' | tr -d '\r')" \
    "InstallLocation=$folder\\" "ReadMe=$folder\\README.txt" "UninstallString=MsiExec.exe /X$product"; do
    name=${value%%=*}
    got=$(reg_value "$uninstall_key" "$name")
    [ "$got" = "${value#*=}" ] || fail "Apps & features: $name is '$got', not '${value#*=}'"
done

# A .tsv file opened as Explorer opens it (ShellExecute, by the association): the window
# starts on it, its title naming the file.
printf '0\t-100\t\r\n1\t110\t\r\n' >"$work/cash flows.tsv"
wine start /unix "$work/cash flows.tsv" >"$work/open.log" 2>&1
window=$(wait_window 'cash flows\.tsv') || {
    screenshot "$work/failure.png"
    fail "opening cash flows.tsv showed no window titled with it"
}
if [ -n "${window:-}" ]; then
    close_window "$window"
    wait_no_window 'cash flows\.tsv' || fail "the window on cash flows.tsv did not close"
fi
# The association's command line itself, the file's name in place of %1.
program=${command%% \"%1\"}
program=${program//\"/}
wine "$program" "$(windows_name "$work/cash flows.tsv")" >"$work/command.log" 2>&1 &
window=$(wait_window 'cash flows\.tsv') || fail "the association's command showed no window"
if [ -n "${window:-}" ]; then
    close_window "$window"
    wait_no_window 'cash flows\.tsv' || fail "the window did not close"
fi
wait || true
# The Start menu's shortcut starts the window, on an empty table.
wine start /unix "$start_menu/KORVELINE.lnk" >"$work/shortcut.log" 2>&1
window=$(wait_window 'KORVELINE') || fail "the Start menu's shortcut showed no window"
if [ -n "${window:-}" ]; then
    screenshot "$work/started.png"
    close_window "$window"
    wait_no_window 'KORVELINE' || fail "the window started from the Start menu did not close"
fi

wine msiexec /x "$msi" /qn /l*v "$(windows_name "$work/uninstall.log")" \
    || fail "msiexec /x ended with $?"
flush_registry
# Nothing left: no file that was not there, no registry key that names KORVELINE or
# its product (a key of Windows Installer's own is named by the product's packed code).
find "$WINEPREFIX/drive_c" | sort >"$work/files-after.txt"
# Windows Installer's own folders (its cache of packages, and of a user's icons), which
# every Windows has, may stay, empty.
left=""
while IFS= read -r path; do
    case $path in
        */temp/* | */Temp/*) continue ;;
        */Installer) [ -d "$path" ] && [ -z "$(ls -A "$path")" ] && continue ;;
    esac
    left+="$path "
done < <(comm -13 "$work/files-before.txt" "$work/files-after.txt")
[ -z "$left" ] || fail "files left after uninstalling: $left"
product=${product#\{}
product=${product%\}}
# Windows Installer's packed form of a code: each of the first three groups reversed,
# then each byte of the last two with its digits swapped.
packed=$(awk -v code="$product" 'BEGIN {
    split(code, g, "-")
    out = ""
    for (i = 1; i <= 3; ++i) { s = ""; for (j = length(g[i]); j >= 1; --j) s = s substr(g[i], j, 1); out = out s }
    rest = g[4] g[5]
    for (j = 1; j <= length(rest); j += 2) out = out substr(rest, j + 1, 1) substr(rest, j, 1)
    print out
}')
for reg in user system; do
    new_keys=$(diff <(grep '^\[' "$work/$reg-before.reg" | sed 's/\] [0-9]*$/]/') \
        <(grep '^\[' "$WINEPREFIX/$reg.reg" | sed 's/\] [0-9]*$/]/') | sed -n 's/^> //p' || true)
    named=$(grep -i -e korveline -e "$product" -e "$packed" -e '\.tsv' <<<"$new_keys" || true)
    [ -z "$named" ] || fail "keys left in $reg.reg after uninstalling: $named"
    if grep -qi -e 'korveline' "$WINEPREFIX/$reg.reg"; then
        fail "a value in $reg.reg still names KORVELINE: $(grep -i -m 3 korveline "$WINEPREFIX/$reg.reg")"
    fi
done

if [ "$failures" -ne 0 ]; then
    echo "installer_test: its logs and screen are in $work" >&2
    exit 1
fi
echo "installer_test: installed for the user, opened .tsv files, started, and left nothing"
