#!/bin/bash
# The project's one entry point.
#   ./build.sh run [filterdb arguments]   build for Windows and run filterdb under Wine (default: list)
#   ./build.sh test                       build both presets and run every test
# Missing build dependencies are installed from Debian's packages (needs root).
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")"
root="$(pwd)"

packages=(cmake ninja-build g++ g++-mingw-w64-x86-64-posix wine wine64 xvfb googletest
    libgtest-dev libbenchmark-dev zlib1g-dev libz-mingw-w64-dev nlohmann-json3-dev)

install_missing() {
    local missing=()
    for p in "${packages[@]}"; do
        dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
    done
    if [ ${#missing[@]} -gt 0 ]; then
        echo "build.sh: installing ${missing[*]}" >&2
        export DEBIAN_FRONTEND=noninteractive
        apt-get update -qq >&2
        apt-get install -y -qq --no-install-recommends "${missing[@]}" >&2
    fi
}

build() {
    local preset="$1"
    shift
    cmake --preset "$preset" >/dev/null
    cmake --build --preset "$preset" "$@" >&2
}

wine_env() {
    export WINEPREFIX="$root/build/windows/wineprefix" WINEDEBUG=-all WINEARCH=win64
    export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
    "$root/cmake/wine-prefix.sh" "$WINEPREFIX"
}

cmd="${1:-}"
[ $# -gt 0 ] && shift
case "$cmd" in
run)
    install_missing
    build windows --target filterdb
    wine_env
    [ $# -eq 0 ] && set -- list
    exec "$root/cmake/wine-run.sh" "$root/build/windows/bin/filterdb.exe" "$@"
    ;;
test)
    install_missing
    build native
    build windows
    wine_env
    # One persistent wineserver for the whole run instead of one start per test program.
    wineserver -p </dev/null >/dev/null 2>&1 || true
    status=0
    ctest --preset native -j2 || status=1
    ctest --preset windows -j2 || status=1
    wineserver -k >/dev/null 2>&1 || true
    if [ $status -ne 0 ]; then
        echo "build.sh: some tests failed" >&2
    fi
    exit $status
    ;;
*)
    echo "usage: ./build.sh run [filterdb arguments] | ./build.sh test" >&2
    exit 2
    ;;
esac
