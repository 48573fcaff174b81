#!/bin/sh
# The English translation is complete: lupdate over the sources adds no message to a copy of
# the translation file, and lrelease finds no unfinished or untranslated entry in it.
# Usage: check_translation.sh SOURCE_DIR
set -eu
src="$1"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp "$src/app/translations/configurator_en.ts" "$work/en.ts"
cd "$src"
lupdate -silent -no-obsolete app common connection dlms pages journals profiles tariffs firmware display \
    modules modem -ts "$work/en.ts" >"$work/lupdate.txt" 2>&1 || { cat "$work/lupdate.txt"; exit 1; }
if grep -q 'type="unfinished"' "$work/en.ts"; then
    echo "Texts without an English translation (run lupdate on app/translations/configurator_en.ts):"
    grep -B3 'type="unfinished"' "$work/en.ts" | grep '<source>' | head -50
    exit 1
fi
lrelease "$work/en.ts" -qm "$work/en.qm" >"$work/lrelease.txt" 2>&1
cat "$work/lrelease.txt"
grep -q ' 0 unfinished' "$work/lrelease.txt"
if grep -q 'untranslated' "$work/lrelease.txt"; then
    exit 1
fi
