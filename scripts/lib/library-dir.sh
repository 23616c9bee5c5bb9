# Sourced by qt-windows-dir and cairo-windows-dir: runs a script that builds (or reuses) a
# library for Windows and prints its install folder, and prints that folder, the one line
# the test command configures the Windows build with.

# library_dir NAME SCRIPT LOG CONTENT [ARGUMENT...]
# Runs scripts/SCRIPT ARGUMENT..., its output to standard error and to LOG, and prints the
# folder it printed. A folder that lacks CONTENT (a path inside it) stops here, naming the
# log, instead of failing later in CMake; so does a script that fails.
library_dir() {
    local name=$1 script=$2 log=$3 content=$4
    shift 4
    mkdir -p "$(dirname "$log")"
    : >"$log"
    local status=0 folder
    folder=$(bash "scripts/$script" "$@" 2> >(tee -a "$log" >&2)) || status=$?
    # The log's writer ends with the script; wait for its last lines.
    wait
    if [ "$status" -ne 0 ]; then
        echo "$name: scripts/$script failed (exit $status); its log: $log" >&2
        return 1
    fi
    if [ "$(printf '%s\n' "$folder" | wc -l)" -ne 1 ] || [ ! -e "$folder/$content" ]; then
        {
            echo "$name: scripts/$script printed no install folder"
            echo "  (a folder holding $content); its standard output began:"
            printf '%s\n' "$folder" | head -n 5 | sed 's/^/    /'
            echo "  its log: $log"
        } >&2
        return 1
    fi
    echo "$folder"
}
