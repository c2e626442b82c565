#!/usr/bin/env bash
# The man page documents the options --help prints, and no others: every
# option of --help is named in a tag line of the man page's OPTIONS section,
# and every option named there is one --help prints.
set -euo pipefail
table=$1
page=$2
fail() { echo "man_test: $*" >&2; exit 1; }

# --help's option lines start with two spaces and a dash ("  -h, --help ...",
# "  --size WxH ..."); their options are the words before the description.
help=$("$table" --help) || fail "tomato-table --help failed"
from_help=$(printf '%s\n' "$help" | grep -E '^  -' | sed -E 's/   .*//' | grep -oE -- '(^|[ ,])--?[a-z][a-z-]*' \
    | tr -d ' ,' | sort -u)
[ -n "$from_help" ] || fail "no options found in --help"

# The tag lines of OPTIONS (the line after each .TP), without roff escapes.
from_page=$(awk '/^\.SH /{opts = ($2 == "OPTIONS")} opts && tag {print} {tag = opts && /^\.TP/}' "$page" \
    | sed -E 's/\\-/-/g; s/\\f[BIRP]//g' | grep -oE -- '(^|[ ",])--?[a-z][a-z-]*' | tr -d ' ,"' | sort -u)
[ -n "$from_page" ] || fail "no options found in the man page's OPTIONS"

missing=$(comm -23 <(printf '%s\n' "$from_help") <(printf '%s\n' "$from_page"))
extra=$(comm -13 <(printf '%s\n' "$from_help") <(printf '%s\n' "$from_page"))
[ -z "$missing" ] || fail "--help prints options the man page lacks: $(echo $missing)"
[ -z "$extra" ] || fail "the man page documents options --help does not print: $(echo $extra)"
echo "man_test: ok ($(echo $from_help | wc -w) options)"
