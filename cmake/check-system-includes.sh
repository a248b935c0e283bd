#!/usr/bin/env bash
# The system folders' own sources (their tests aside) include the system's
# headers, pc/ and the content format, and nothing of the host: no emulator,
# no front end, no host library.
# Usage: check-system-includes.sh SOURCE_DIR
set -euo pipefail
cd "$1"
systems="reader gusplayer rletool music-kit demo platform/kit_core"
freestanding="cstdint cstddef climits array type_traits"
# As the system code names them: its own headers by file name, pc/NAME, the
# content format as NAME or format/NAME.
allowed=$( (for d in $systems content; do ls "$d"/*.h; done; ls content/format/*.h) | xargs -n1 basename
  ls platform/include/pc/*.h | sed 's|^platform/include/||'
  ls content/format/*.h | sed 's|^content/||')
bad=0
for file in $(for d in $systems; do find "$d" -path "$d/tests" -prune -o \( -name '*.cpp' -o -name '*.h' \) -print; done); do
  while read -r header; do
    case "$header" in
      \<*\>) name=${header:1:-1}; [[ " $freestanding " == *" $name "* ]] && continue ;;
      \"*\") name=${header:1:-1}; grep -qxF "$name" <<<"$allowed" && continue ;;
    esac
    echo "$file includes $header"
    bad=1
  done < <(sed -n 's/^[[:space:]]*#[[:space:]]*include[[:space:]]*\([<"][^>"]*[>"]\).*/\1/p' "$file")
done
[ "$bad" -eq 0 ] && echo "system folders ($systems) include only the system's headers, pc/ and the content format"
exit "$bad"
