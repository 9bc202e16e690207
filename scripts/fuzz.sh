#!/usr/bin/env bash
# Builds the fuzz targets with clang and runs each, seeded with the transcripts' inputs; ends with
# one line a target: how many inputs ran and what was found.
# Usage: scripts/fuzz.sh [SECONDS]   (default 60, for each target)
set -euo pipefail
cd "$(dirname "$0")/.."
duree=${1:-60}
command -v clang++ >/dev/null || { echo "clang++ is needed (Debian: clang, libclang-rt-dev)"; exit 1; }
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j "$(nproc)" --target fuzz_dialogue fuzz_etat >/dev/null
mkdir -p build-fuzz/trouvailles
journal=$(mktemp)
trap 'rm -f "$journal"' EXIT
statut=0
for cible in fuzz_dialogue fuzz_etat; do
  corpus=build-fuzz/corpus-$cible
  mkdir -p "$corpus"
  # The dialogue starts from the transcripts' inputs, the reader from the states they save.
  if [ $cible = fuzz_dialogue ]; then
    cp tests/transcripts/*.in "$corpus"/
  else
    find tests/transcripts tests/donnees -name '*.xml' -exec cp {} "$corpus"/ \;
  fi
  if build-fuzz/tests/fuzz/$cible -max_total_time="$duree" -max_len=$([ $cible = fuzz_etat ] && echo 20000 || echo 4096) -timeout=10 \
       -rss_limit_mb=4096 -artifact_prefix=build-fuzz/trouvailles/ "$corpus" >"$journal" 2>&1; then
    runs=$(sed -n 's/^Done \([0-9]*\) runs.*/\1/p' "$journal" | tail -n 1)
    echo "fuzz $cible: ${runs:-?} inputs in ${duree} s, nothing found"
  else
    statut=1
    tail -n 30 "$journal"
    echo "fuzz $cible: FOUND a failure, kept in build-fuzz/trouvailles/"
  fi
done
exit $statut
