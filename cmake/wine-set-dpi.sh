#!/bin/bash
# Sets the display scale of the Wine prefix $WINEPREFIX to $1 DPI (96 is 100 %), where Wine
# reads it: the user's LogPixels and the current hardware profile's. Programs started after
# the change get it.
set -u
dpi="$1"
wine reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d "$dpi" /f >/dev/null 2>&1
wine reg add 'HKLM\System\CurrentControlSet\Hardware Profiles\Current\Software\Fonts' \
    /v LogPixels /t REG_DWORD /d "$dpi" /f >/dev/null 2>&1
