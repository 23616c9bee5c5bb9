#!/usr/bin/env bash
# Save through the real korveline-batch.exe under Wine, on the Linux files that Wine
# shows as Windows files: what Wine does not show (symbolic links, owners, permission
# bits) is kept, long names of wide characters are saved, and the names Windows keeps for
# devices are refused. Arguments: the wine-run script and korveline-batch.exe.
set -uo pipefail
wine_run=$(realpath "$1")
program=$(realpath "$2")
folder=$(mktemp -d)
trap 'rm -rf "$folder"' EXIT
cd "$folder" || exit 1
failures=0

fail() {
    echo "FAILED: $*"
    failures=$((failures + 1))
}

# Runs the program with the arguments; its standard error in $message, status in $status.
run() {
    message=$("$wine_run" "$program" "$@" 2>&1 >/dev/null)
    status=$?
}

# A link is written through: the file it names gets the new contents and stays the one
# file; the link stays a link.
mkdir -p x/docs x/work
printf 'precious\t1\t\r\n' >x/docs/real.tsv
ln -s ../docs/real.tsv x/work/link.tsv
cd x/work || exit 1
run cell 0 amount 2 save link.tsv
cd "$folder" || exit 1
[ "$status" = 0 ] || fail "save through a link: $message"
[ -L x/work/link.tsv ] || fail "the link is no link any more"
[ "$(cat x/docs/real.tsv)" = $'0\t2\t\r' ] || fail "the file the link names was not written"
[ "$(ls -A x/work x/docs | grep -c tmp)" = 0 ] || fail "a temporary file stayed"

# The file's permission bits, and as root its owner and group, are kept; so are they in
# the kept copy's folder: nothing else is left.
printf 'secret\t1\t\r\n' >private.tsv
chmod 600 private.tsv
owner=$(stat -c %u:%g private.tsv)
if [ "$(id -u)" = 0 ]; then
    chown 65534:65534 private.tsv
    owner=65534:65534
fi
run cell 0 amount 2 save private.tsv
[ "$status" = 0 ] || fail "save of a private file: $message"
[ "$(stat -c %a private.tsv)" = 600 ] || fail "the private file is $(stat -c %a private.tsv) now"
[ "$(stat -c %u:%g private.tsv)" = "$owner" ] || fail "the private file is $(stat -c %u:%g private.tsv)'s now"
[ "$(cat private.tsv)" = $'0\t2\t\r' ] || fail "the private file was not written"

# An existing file whose name is 80 characters of three bytes each in UTF-8.
long=$(printf '\xe6\x96\x87%.0s' $(seq 80)).tsv
printf 'a\t1\t\r\n' >"$long"
run cell 0 amount 3 save "$long"
[ "$status" = 0 ] || fail "save of a long name: $message"
[ "$(cat "$long")" = $'0\t3\t\r' ] || fail "the file with the long name was not written"

# Names the system cannot take, and the devices Windows keeps in every folder.
for name in 'Q:\a.tsv' 'a:b.tsv' lpt1.tsv prn aux com1 aux.tsv com1.tsv con CONOUT\$ conin\$ nul \
    'Com9.backup.tsv' 'nul .tsv'; do
    run cell 0 amount 2 save "$name"
    [ "$status" = 1 ] || fail "save $name: status $status"
    # The name as typed, its backslash as it is (a message line on Windows).
    [[ $message == "Invalid file name - $name"* ]] || fail "save $name: $message"
done
leftover=$(ls -A | grep -v -e '^x$' -e '^private.tsv$' -e "^$long\$")
[ -z "$leftover" ] || fail "files were made: $leftover"

[ "$failures" = 0 ] && echo "all passed"
exit "$failures"
