#!/bin/bash
# Extracts the module's texts into filtergui.pot and merges them into every language's .po.
#   update-catalogs.sh            refresh filtergui.pot and the .po files in place
#   update-catalogs.sh --pot OUT  only write the extraction to OUT (the tests compare it)
# A text's msgctxt is the path of its source file from the project's root, followed by "|"
# and the call's own context text where it has one: the key the module looks texts up by.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
root="$(cd "$here/../../.." && pwd)"
out="$here/filtergui.pot"
only_pot=0
if [ "${1:-}" = "--pot" ]; then
    out="$2"
    only_pot=1
fi

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

cd "$root"
mapfile -t sources < <(grep -rlE '\b(Tr|TR_NOOP|VO_GetTranslation)\(' src tools \
    --include='*.cpp' --include='*.h' | grep -v '^src/filtergui/platform/core/vo_translation' | sort)
n=0
for file in "${sources[@]}"; do
    n=$((n + 1))
    # xgettext joins adjacent literals only without the wide prefix: read a copy without it
    # (same path and lines, so the references stay right).
    mkdir -p "$work/tree/$(dirname "$file")"
    sed 's/\bL"/"/g' "$file" >"$work/tree/$file"
    (cd "$work/tree" && xgettext --from-code=UTF-8 --language=C++ --omit-header --no-wrap -k \
        -kTr:1 -kTR_NOOP:1 -kNumber:1 -kOpenEnd:1 -kVO_GetTranslation:1,2t \
        -kVO_GetTranslation:1,3c,3t -o "$work/$n.pot" "$file")
    [ -f "$work/$n.pot" ] || continue
    # Put the file's path in front of every entry's context.
    awk -v path="$file" '
        /^msgctxt "/ { sub(/^msgctxt "/, "msgctxt \"" path "|"); print; have = 1; next }
        /^msgid "/ { if (!have) print "msgctxt \"" path "\""; have = 0; print; next }
        /^$/ { have = 0 }
        { print }' "$work/$n.pot" >"$work/$n.ctx.pot"
done

{
    cat <<'HEADER'
# Texts of the filter module, extracted from the sources by update-catalogs.sh.
msgid ""
msgstr ""
"Project-Id-Version: filtergui\n"
"MIME-Version: 1.0\n"
"Content-Type: text/plain; charset=UTF-8\n"
"Content-Transfer-Encoding: 8bit\n"

HEADER
    if ls "$work"/*.ctx.pot >/dev/null 2>&1; then
        msgcat --no-wrap --sort-by-file "$work"/*.ctx.pot
    fi
} >"$work/all.pot"
mv "$work/all.pot" "$out"
[ $only_pot -eq 1 ] && exit 0

for po in "$here"/*.po; do
    msgmerge --quiet --no-wrap --update --backup=none --no-fuzzy-matching "$po" "$out"
done
