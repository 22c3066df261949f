#!/bin/bash
# Runs a Windows program under Wine in a prefix that lives in the build tree.
# The prefix is made once: null display driver, no crash debugger, no Mono/Gecko.
# Every run is bounded by WINE_RUN_TIMEOUT seconds (default 300). FILTERGUI_WINE_DPI gives a
# new prefix its display scale (LogPixels; Wine's 96 without it).
set -u
exe="$1"
shift
script_dir="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
if [ -z "${WINEPREFIX:-}" ]; then
    bin_dir="$(cd "$(dirname "$exe")" && pwd)"
    # bin/ sits directly in the build tree
    export WINEPREFIX="$(dirname "$bin_dir")/wineprefix"
fi
export WINEDEBUG=-all
export WINEARCH=win64
export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
export HOME="${HOME:-/root}"
unset DISPLAY
"$script_dir/wine-prefix.sh" "$WINEPREFIX" "${FILTERGUI_WINE_DPI:-}" || exit 125
# Wine starts its system processes (services, explorer) on demand, and they inherit the
# output handles of the program that caused it; they outlive it by a while. So the server is
# started detached from our output, and the program writes into files that are copied out
# when it ends: whoever reads our output (CTest, a pipe) sees its end when the program ends.
wineserver -p60 </dev/null >/dev/null 2>&1 || true
out="$(mktemp)"
err="$(mktemp)"
trap 'rm -f "$out" "$err"' EXIT
timeout --kill-after=10 "${WINE_RUN_TIMEOUT:-300}" wine "$exe" "$@" >"$out" 2>"$err" </dev/null
rc=$?
cat "$out"
cat "$err" >&2
if [ $rc -ne 0 ]; then
    echo "wine-run: exit code $rc" >&2
fi
exit $rc
