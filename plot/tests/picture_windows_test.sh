#!/usr/bin/env bash
# The pictures that korveline-batch.exe draws under Wine's de-DE against those that the
# Linux korveline-batch draws under de_DE.UTF-8, from the same table, in each format:
# what the labels say, and where, read from the PDFs' text (pdftotext); the PNGs, and the
# SVGs and PDFs as a renderer shows them (rsvg-convert, pdftoppm), looked at part by part
# (picture_compare: the plotting area, the curve, the rate markers, the table's points,
# the zero line, the grid and the labels' places, each within a pixel or three).
#
#   picture_windows_test.sh LINUX_BATCH WINE_RUN WINDOWS_BATCH PICTURE_COMPARE FOLDER
#
# WINE_RUN runs a Windows program under the locale and the Wine prefix that the caller's
# environment names (cmake/wine-run.in); FOLDER is made anew for the pictures.
set -euo pipefail
if [ $# -ne 5 ]; then
    echo "usage: picture_windows_test.sh LINUX_BATCH WINE_RUN WINDOWS_BATCH PICTURE_COMPARE FOLDER" >&2
    exit 2
fi
linux_batch=$1
wine_run=$2
windows_batch=$3
compare=$4
folder=$5
rm -rf "$folder"
mkdir -p "$folder"
cd "$folder"

# Two rates of return, and amounts whose labels group thousands.
cells=(cell 0 amount -100000 cell 1 amount 230000 cell 2 amount -132000)
formats=(png svg pdf)
plots=()
for format in "${formats[@]}"; do
    plots+=(plot "picture.$format")
done
mkdir linux windows
(cd linux && LANG=de_DE.UTF-8 LC_ALL=de_DE.UTF-8 "$linux_batch" "${cells[@]}" "${plots[@]}")
# Wine's current folder is this one: the names are relative.
(cd windows && "$wine_run" "$windows_batch" "${cells[@]}" "${plots[@]}")

failures=0
fail() {
    echo "FAIL: $*" >&2
    failures=$((failures + 1))
}

# The words of a PDF with their boxes, in points: "word xMin yMin xMax yMax", in order.
words() {
    pdftotext -bbox "$1" - \
        | sed -n 's|.*<word xMin="\([^"]*\)" yMin="\([^"]*\)" xMax="\([^"]*\)" yMax="\([^"]*\)">\(.*\)</word>|\5 \1 \2 \3 \4|p'
}
words linux/picture.pdf >linux/words
words windows/picture.pdf >windows/words
# The labels under de-DE: grouped thousands, decimal commas, the euro after the amount.
for label in "-2.000,00" "10,00" "20,00" "€" "Discount"; do
    awk -v label="$label" '$1 == label { found = 1 } END { exit !found }' linux/words \
        || fail "the Linux picture has no label $label: $(cut -d ' ' -f 1 linux/words | tr '\n' ' ')"
done
# The same words in the same order, each box within a point of the other's.
if ! paste -d ' ' linux/words windows/words | awk '
    NF != 10 || $1 != $6 { print "word " NR ": \"" $1 "\" and \"" $6 "\""; bad = 1; next }
    function off(a, b) { return a > b ? a - b : b - a }
    off($2, $7) > 1 || off($3, $8) > 1 || off($4, $9) > 1 || off($5, $10) > 1 {
        print "word " NR " \"" $1 "\" at " $2 "," $3 "-" $4 "," $5 " and " $7 "," $8 "-" $9 "," $10
        bad = 1
    }
    END { exit bad }' >words.diff; then
    fail "the PDFs' labels differ: $(head -n 5 words.diff)"
fi
[ "$(wc -l <linux/words)" -eq "$(wc -l <windows/words)" ] \
    || fail "the PDFs hold $(wc -l <linux/words) and $(wc -l <windows/words) words"

# Each format as it is shown, Linux's against Windows's.
for side in linux windows; do
    cp "$side/picture.png" "$side/shown-png.png"
    rsvg-convert --width 800 --height 500 --background-color white \
        -o "$side/shown-svg.png" "$side/picture.svg"
    pdftoppm -png -r 72 -singlefile "$side/picture.pdf" "$side/shown-pdf"
done
for format in "${formats[@]}"; do
    if ! "$wine_run" "$compare" "linux/shown-$format.png" "windows/shown-$format.png" \
        >"compare-$format.txt"; then
        fail "the ${format^^} pictures differ: $(cat "compare-$format.txt")"
    fi
done

if [ "$failures" -ne 0 ]; then
    echo "picture_windows_test: the pictures are in $folder" >&2
    exit 1
fi
echo "picture_windows_test: the Windows pictures show what Linux's show, in PNG, SVG and PDF"
