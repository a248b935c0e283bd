#!/usr/bin/env bash
# Puts the public corpus of third-party modules into CACHE_DIR, once: the
# modules of three Debian game data packages, fetched with apt-get download.
# Exits 77 (a skip for CTest) with a message when they cannot be fetched.
# Usage: gusplay_corpus.sh GET_SCRIPT CACHE_DIR
set -u
get_script=$1
cache=$2
if [ -f "$cache/complete" ]; then
  echo "corpus: $(ls "$cache"/*.mod | wc -l) modules in $cache"
  exit 0
fi
if [ ! -x "$get_script" ]; then
  echo "corpus: skipped, $get_script is not there"
  exit 77
fi
rm -rf "$cache.part"
mkdir -p "$cache.part"
if ! "$get_script" "$cache.part" > "$cache.log" 2>&1; then
  echo "corpus: skipped, the packages cannot be downloaded (apt-get download failed; see $cache.log)"
  rm -rf "$cache.part"
  exit 77
fi
rm -rf "$cache"
mv "$cache.part" "$cache"
touch "$cache/complete"
echo "corpus: $(ls "$cache"/*.mod | wc -l) modules fetched into $cache"
