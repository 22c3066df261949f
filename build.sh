#!/bin/bash
# The project's one entry point.
#   ./build.sh run [demo arguments]         build for Windows and run the microscope demo under
#                                           Wine: on $DISPLAY, or without one its scripted tour on
#                                           a virtual display, screenshots in build/windows/screenshots
#                                           (at 96 DPI, and at 192 DPI in its subfolder dpi192);
#                                           FILTERGUI_DEMO_DPI=N (e.g. 144, 192) runs it at N DPI only
#   ./build.sh test                         build both presets, run every test, then fuzz each
#                                           fuzz target for $FUZZ_SECONDS (default 60; 0: none)
#   ./build.sh filterdb [filterdb arguments] build for Windows and run filterdb under Wine (default: list)
#   ./build.sh package                      build for Windows and make the versioned ZIP of the
#                                           installed module (build/windows/package/)
#   ./build.sh bench [benchmark arguments]  native Release build without sanitizers (build/bench),
#                                           run the database benchmarks, print their summary; the
#                                           last two lines are "load/copy ratio: R" and
#                                           "load 20k/10k ratio: R"
# Missing build dependencies are installed from Debian's packages (needs root).
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")"
root="$(pwd)"

packages=(cmake ninja-build g++ g++-mingw-w64-x86-64-posix wine wine64 xvfb xauth googletest
    libgtest-dev libbenchmark-dev zlib1g-dev libz-mingw-w64-dev nlohmann-json3-dev libutfcpp-dev gettext
    clang-14 libclang-rt-14-dev fonts-wine fonts-wqy-microhei)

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
    build windows --target microscope-demo
    demo="$root/build/windows/bin/microscope-demo.exe"
    shots="$root/build/windows/screenshots"
    # The demo's windows need a real display driver: a prefix of its own, not the tests' one,
    # and one per display scale (Wine reads LogPixels when a program starts).
    at_dpi() {
        local dpi="$1"
        shift
        if [ "$dpi" = 96 ]; then
            WINEPREFIX="$root/build/windows/wineprefix-x11" "$@"
        else
            WINEPREFIX="$root/build/windows/wineprefix-x11-dpi$dpi" FILTERGUI_WINE_DPI="$dpi" "$@"
        fi
    }
    dpi="${FILTERGUI_DEMO_DPI:-96}"
    if ! [[ "$dpi" =~ ^[0-9]+$ ]] || [ "$dpi" -lt 96 ] || [ "$dpi" -gt 480 ]; then
        echo "build.sh: FILTERGUI_DEMO_DPI must be a number from 96 to 480" >&2
        exit 2
    fi
    if [ -n "${DISPLAY:-}" ]; then
        at_dpi "$dpi" "$root/cmake/wine-x11-run.sh" "$demo" "$@"
        exit $?
    fi
    echo "build.sh: no display; the demo's tour runs on a virtual one" >&2
    if [ $# -gt 0 ]; then
        WINE_RUN_TIMEOUT=300 at_dpi "$dpi" "$root/cmake/wine-x11-run.sh" "$demo" "$@"
        exit $?
    fi
    # Without a scale asked for, the tour at 96 DPI and again at 192 (200 %).
    scales=("$dpi")
    [ -z "${FILTERGUI_DEMO_DPI:-}" ] && scales=(96 192)
    status=0
    for s in "${scales[@]}"; do
        dir="$shots"
        [ "$s" != 96 ] && dir="$shots/dpi$s"
        WINE_RUN_TIMEOUT=300 at_dpi "$s" "$root/cmake/wine-x11-run.sh" "$demo" --tour "$dir" ||
            status=$?
    done
    exit $status
    ;;
filterdb)
    install_missing
    build windows --target filterdb
    wine_env
    [ $# -eq 0 ] && set -- list
    exec "$root/cmake/wine-run.sh" "$root/build/windows/bin/filterdb.exe" "$@"
    ;;
package)
    install_missing
    build windows
    (cd "$root/build/windows" && cpack -G ZIP >&2)
    ls "$root"/build/windows/package/filtergui-*-win64.zip
    ;;
bench)
    install_missing
    build bench --target filtergui_bench
    bench="$root/build/bench/bin/filtergui_bench"
    # Instructions do not depend on what else the machine does, unlike times: with valgrind
    # at hand, count those of one built-in load and of one copy.
    if command -v valgrind >/dev/null 2>&1; then
        declare -A instructions
        for what in load copy; do
            out="$root/build/bench/callgrind.$what"
            valgrind --tool=callgrind --callgrind-out-file="$out" \
                --toggle-collect="filtergui_bench_${what}_once" "$bench" --once "$what" >/dev/null 2>&1
            instructions[$what]=$(sed -n 's/^summary: //p' "$out")
        done
        awk -v l="${instructions[load]}" -v c="${instructions[copy]}" 'BEGIN {
            printf "instructions (callgrind): built-in load %d, copy %d, ratio %.2f\n", l, c, l / c }'
    fi
    echo "build.sh: running the benchmarks (about a minute)" >&2
    exec "$bench" --summary-only "$@"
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
    # A short fuzzing run of each target; a crash fails the test run (its input is printed).
    if [ "${FUZZ_SECONDS:-60}" != 0 ]; then
        "$root/fuzz/run.sh" all "${FUZZ_SECONDS:-60}" >&2 || status=1
    fi
    if [ $status -ne 0 ]; then
        echo "build.sh: some tests failed" >&2
    fi
    exit $status
    ;;
*)
    echo "usage: ./build.sh run [demo arguments] | ./build.sh test | ./build.sh filterdb [arguments] | ./build.sh bench [arguments] | ./build.sh package" >&2
    exit 2
    ;;
esac
