#!/bin/bash
# Gives the Wine prefix $1 the fonts a Windows user's dialogs are drawn with, once (own marker,
# so that older prefixes get them too):
# - Wine's Tahoma (Debian's fonts-wine), the face behind "MS Shell Dlg 2". Debian's Wine 8 does
#   not load the fonts of its data folder (/usr/share/wine/fonts is never opened; only
#   C:\windows\Fonts and fontconfig's folders are read), so the substitute "Tahoma" fell back
#   to fontconfig's DejaVu Sans, which is wider. Linked into C:\windows\Fonts it is found.
# - A CJK font linked into Tahoma (FontLink\SystemLink), as Windows links its own CJK fonts:
#   Japanese and Chinese texts are drawn with its glyphs instead of empty boxes. Wine's own
#   list names Windows fonts that no Debian system has; they are replaced by it too.
set -u
prefix="$1"
export WINEPREFIX="$prefix" WINEDEBUG=-all WINEARCH=win64
export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
marker="$prefix/.filtergui-fonts-ready"
[ -f "$marker" ] && exit 0
exec 8>"$prefix.fonts.lock"
flock 8
[ -f "$marker" ] && exit 0
fonts="$prefix/drive_c/windows/Fonts"
mkdir -p "$fonts"
for f in tahoma.ttf tahomabd.ttf; do
    if [ -f "/usr/share/wine/fonts/$f" ]; then
        ln -sf "/usr/share/wine/fonts/$f" "$fonts/$f"
    else
        echo "wine-fonts: /usr/share/wine/fonts/$f missing (package fonts-wine)" >&2
    fi
done
cjk=/usr/share/fonts/truetype/wqy/wqy-microhei.ttc
[ -f "$cjk" ] || echo "wine-fonts: $cjk missing (package fonts-wqy-microhei)" >&2
# Wine looks links up by the face's full name: the bold face (captions) needs its own.
for face in Tahoma "Tahoma Bold"; do
    wine reg add 'HKLM\Software\Microsoft\Windows NT\CurrentVersion\FontLink\SystemLink' \
        /v "$face" /t REG_MULTI_SZ /d 'wqy-microhei.ttc,WenQuanYi Micro Hei' /f >/dev/null 2>&1 ||
        exit 1
done
# Edits and lists draw through Uniscribe, which does not follow the links but falls back to
# the CJK faces of Windows by name: those names are replaced by the Debian font.
for face in "MS UI Gothic" "MS Gothic" "MS PGothic" "Meiryo UI" "Yu Gothic UI" "SimSun" \
    "NSimSun" "SimHei" "Microsoft YaHei" "Microsoft YaHei UI" "Microsoft JhengHei" "PMingLiU" \
    "MingLiU"; do
    wine reg add 'HKCU\Software\Wine\Fonts\Replacements' /v "$face" \
        /d 'WenQuanYi Micro Hei' /f >/dev/null 2>&1 || exit 1
done
touch "$marker"
