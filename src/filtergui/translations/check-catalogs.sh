#!/bin/bash
# Fails when a text that the sources hand to the translation call lacks a translation (missing,
# empty or fuzzy) in one of the catalogues, and names each such text with its context.
set -uo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
"$here/update-catalogs.sh" --pot "$work/fresh.pot" 2>/dev/null || exit 1
status=0
for po in "$here"/*.po; do
    if ! msgcmp "$po" "$work/fresh.pot" 2>"$work/report"; then
        status=1
        # msgcmp names the place of each text, in the catalogue (untranslated or fuzzy) or in
        # the extraction (missing); print that text's context and text.
        grep -oE '^[^:]+:[0-9]+: ' "$work/report" | while IFS=: read -r file line _; do
            awk -v at="$line" -v lang="$(basename "$po")" '
                NR <= at && /^msgctxt/ { ctx = $0 }
                NR <= at && /^msgid/ { id = $0 }
                NR == at { print lang ": no translation of " ctx " " id; exit }' "$file"
        done
    fi
done
[ $status -eq 0 ] && echo "every catalogue translates every text"
exit $status
