#!/usr/bin/env bash
# The 16-bit objects may call each other and the pc:: interface, nothing else:
# no runtime library (memcpy, 64-bit division helpers, operator new, ...).
# Usage: check-system16-symbols.sh BUILD_DIR
set -euo pipefail
objects=$(find "$1" -path '*system16*' -name '*.o')
[ -n "$objects" ] || { echo "no 16-bit objects under $1"; exit 1; }
defined=$(nm --defined-only $objects 2>/dev/null | awk 'NF == 3 { print $3 }' | sort -u)
missing=$(nm -u $objects 2>/dev/null | awk 'NF == 2 { print $2 }' | sort -u | comm -23 - <(echo "$defined") \
  | grep -v '^_ZN2pc' || true)
if [ -n "$missing" ]; then
  echo "16-bit objects need symbols that neither they nor the pc:: interface define:"
  echo "$missing" | c++filt
  exit 1
fi
echo "$(echo "$objects" | wc -w) objects: every call goes to the system's own code or to pc::"
