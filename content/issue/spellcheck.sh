#!/bin/sh
# Spell check of every page file that magazine.txt names, against the
# project's word list. Files named *.pl.txt are Polish, all others English.
# Hexadecimal numbers in the magazine's notation (220h, A000h) are not words.
# Prints file:line: word for each unknown word; fails if there is any.
set -eu
issue=$(cd "$(dirname "$0")" && pwd)
cd "$issue"

pages=$(sed 's/#.*//' magazine.txt |
    awk '($1 == "zone" || $1 == "line") && NF == 3 && $3 != "zone" { print $3 }')

if [ -z "$pages" ]; then
    echo "magazine.txt: names no page files" >&2
    exit 1
fi

# A missing program or dictionary must fail here, not pass silently below.
for dictionary in en_US pl_PL; do
    echo '^ok' | hunspell -a -d "$dictionary" >/dev/null
done

unknown=0
for page in $pages; do
    if [ ! -f "$page" ]; then
        echo "magazine.txt: no page file $page" >&2
        exit 1
    fi
    case $page in
        *.pl.txt) dictionary=pl_PL ;;
        *) dictionary=en_US ;;
    esac
    # Each input line is sent as one pipe-mode line ('^' keeps it from being
    # read as a command); the answer to each ends with an empty line.
    found=$(sed 's/^@page$//; s/^/^/' "$page" |
        hunspell -a -i utf-8 -d "$dictionary" -p words.txt |
        awk -v file="$page" '
            NR == 1 { next }
            $0 == "" { line++; next }
            /^[&#]/ && $2 !~ /^[0-9A-F]+h$/ { print file ":" line + 1 ": " $2 }')
    if [ -n "$found" ]; then
        printf '%s\n' "$found"
        unknown=$((unknown + $(printf '%s\n' "$found" | wc -l)))
    fi
done

if [ "$unknown" -ne 0 ]; then
    echo "$unknown unknown words" >&2
    exit 1
fi
