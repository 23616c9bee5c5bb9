# Sourced by the scripts that build libraries for Windows from Debian's own source
# packages (build-qt-windows, build-cairo-windows): the tools they need installed and the
# source packages made reachable, as apt does it. Messages go to standard error.

debian_sudo=()
if [ "$(id -u)" -ne 0 ]; then
    debian_sudo=(sudo)
fi

# debian_prepare SCRIPT "TOOL..." "SOURCE=VERSION..."
# Installs the tools (Debian packages) that are missing and makes sure apt knows the
# source packages in those versions: a deb-src list for the same suites as the binary
# packages is added once, and the index is updated when a tool is missing or a source
# version is not known yet. SCRIPT names the caller in its messages.
debian_prepare() {
    local script=$1 tool src_list
    local -a tools sources missing=()
    read -r -a tools <<<"$2"
    read -r -a sources <<<"$3"
    for tool in "${tools[@]}"; do
        if ! dpkg-query -W -f='${Status}' "$tool" 2>/dev/null | grep -q 'install ok installed'; then
            missing+=("$tool")
        fi
    done
    if ! grep -rqs '^\s*\(Types:.*deb-src\|deb-src\)' /etc/apt/sources.list /etc/apt/sources.list.d/; then
        src_list=/etc/apt/sources.list.d/korveline-deb-src.sources
        if [ -f /etc/apt/sources.list.d/debian.sources ]; then
            sed 's/^Types:.*/Types: deb-src/' /etc/apt/sources.list.d/debian.sources \
                | "${debian_sudo[@]}" tee "$src_list" >/dev/null
        else
            src_list=/etc/apt/sources.list.d/korveline-deb-src.list
            grep -h '^\s*deb\s' /etc/apt/sources.list | sed 's/^\s*deb\s/deb-src /' \
                | "${debian_sudo[@]}" tee "$src_list" >/dev/null
        fi
        echo "$script: added $src_list" >&2
    fi
    local update=false source
    [ ${#missing[@]} -gt 0 ] && update=true
    for source in "${sources[@]}"; do
        if ! apt-cache showsrc "$source" 2>/dev/null | grep -q "^Package: ${source%%=*}\$"; then
            update=true
        fi
    done
    if [ "$update" = true ]; then
        "${debian_sudo[@]}" apt-get update -qq
    fi
    if [ ${#missing[@]} -gt 0 ]; then
        echo "$script: installing ${missing[*]}" >&2
        DEBIAN_FRONTEND=noninteractive "${debian_sudo[@]}" apt-get install -y -qq \
            --no-install-recommends "${missing[@]}"
    fi
}
