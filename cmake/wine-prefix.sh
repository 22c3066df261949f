#!/bin/bash
# Creates the Wine prefix given as $1 once (guarded by a lock and a marker file). $2, when
# given, is its display scale in DPI (the LogPixels of the prefix); without it Wine's 96.
set -u
prefix="$1"
dpi="${2:-}"
marker="$prefix/.filtergui-ready"
fonts="$(dirname "${BASH_SOURCE[0]}")/wine-fonts.sh"
[ -f "$marker" ] && exec "$fonts" "$prefix"
mkdir -p "$(dirname "$prefix")"
exec 9>"$prefix.lock"
flock 9
[ -f "$marker" ] && exec "$fonts" "$prefix"
export WINEPREFIX="$prefix" WINEDEBUG=-all WINEARCH=win64
export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
unset DISPLAY
timeout 180 wineboot -i >/dev/null 2>&1
timeout 60 wineserver -w
wine reg add 'HKCU\Software\Wine\Drivers' /v Graphics /d null /f >/dev/null 2>&1
wine reg delete 'HKLM\Software\Microsoft\Windows NT\CurrentVersion\AeDebug' /f >/dev/null 2>&1
if [ -n "$dpi" ]; then
    "$(dirname "${BASH_SOURCE[0]}")/wine-set-dpi.sh" "$dpi"
fi
wineserver -k >/dev/null 2>&1
timeout 60 wineserver -w
touch "$marker"
exec 9>&-
exec "$fonts" "$prefix"
