#!/bin/bash
# Runs a Windows program under Wine on an X display: the one in $DISPLAY, else a virtual one
# (xvfb-run, 24-bit colour, growing with the display scale). The prefix ($WINEPREFIX, default
# wineprefix-x11 beside the program's bin/) is made once like wine-prefix.sh's but keeps Wine's
# X11 display driver, so that windows are real windows and look as a user sees them.
# FILTERGUI_WINE_DPI gives a new prefix its display scale (LogPixels). WINE_RUN_TIMEOUT bounds
# the run in seconds; without it the run is not bounded (an interactive session).
set -u
exe="$1"
shift
if [ -z "${DISPLAY:-}" ]; then
    export FILTERGUI_VIRTUAL_DISPLAY=1
    # As many inches as 1280 x 1024 pixels at 96 DPI: at 192 DPI a screen of 2560 x 2048.
    dpi="${FILTERGUI_WINE_DPI:-96}"
    exec xvfb-run -a -s "-screen 0 $((1280 * dpi / 96))x$((1024 * dpi / 96))x24" "$0" "$exe" "$@"
fi
if [ -z "${WINEPREFIX:-}" ]; then
    bin_dir="$(cd "$(dirname "$exe")" && pwd)"
    # bin/ sits directly in the build tree
    export WINEPREFIX="$(dirname "$bin_dir")/wineprefix-x11"
fi
export WINEDEBUG=-all
export WINEARCH=win64
export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
export HOME="${HOME:-/root}"

make_prefix() {
    local marker="$WINEPREFIX/.filtergui-x11-ready"
    [ -f "$marker" ] && return 0
    mkdir -p "$(dirname "$WINEPREFIX")"
    exec 9>"$WINEPREFIX.lock"
    flock 9
    if [ ! -f "$marker" ]; then
        timeout 180 wineboot -i >/dev/null 2>&1
        timeout 60 wineserver -w
        # A crashing program must end, not wait for a debugger nobody sees.
        wine reg delete 'HKLM\Software\Microsoft\Windows NT\CurrentVersion\AeDebug' /f \
            >/dev/null 2>&1
        if [ -n "${FILTERGUI_WINE_DPI:-}" ]; then
            "$(dirname "${BASH_SOURCE[0]}")/wine-set-dpi.sh" "$FILTERGUI_WINE_DPI"
        fi
        wineserver -k >/dev/null 2>&1
        timeout 60 wineserver -w
        touch "$marker"
    fi
    exec 9>&-
}
make_prefix || exit 125
"$(dirname "${BASH_SOURCE[0]}")/wine-fonts.sh" "$WINEPREFIX" || exit 125

run() {
    if [ -n "${WINE_RUN_TIMEOUT:-}" ]; then
        timeout --kill-after=10 "$WINE_RUN_TIMEOUT" wine "$exe" "$@"
    else
        wine "$exe" "$@"
    fi
}

if [ -z "${FILTERGUI_VIRTUAL_DISPLAY:-}" ]; then
    run "$@"
    exit $?
fi
# Wine's system processes inherit the program's output handles and outlive it (see
# wine-run.sh): the program writes into files, and the server goes before the X server does.
wineserver -p60 </dev/null >/dev/null 2>&1 || true
out="$(mktemp)"
err="$(mktemp)"
trap 'rm -f "$out" "$err"' EXIT
run "$@" >"$out" 2>"$err" </dev/null
rc=$?
wineserver -k >/dev/null 2>&1
cat "$out"
cat "$err" >&2
if [ $rc -ne 0 ]; then
    echo "wine-x11-run: exit code $rc" >&2
fi
exit $rc
