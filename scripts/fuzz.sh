#!/usr/bin/env bash
# Builds the fuzz targets with clang and runs each, seeded with the transcripts' inputs, the
# states saved by the round-trip test and challenges' codes; ends with one line a target: how many inputs ran, how many
# a second, and what was found.
# Usage: scripts/fuzz.sh [SECONDS] [WORKERS]   (default 60 s for each target, 1 worker)
set -euo pipefail
cd "$(dirname "$0")/.."
duree=${1:-60}
ouvriers=${2:-1}
command -v clang++ >/dev/null || { echo "clang++ is needed (Debian: clang, libclang-rt-dev)"; exit 1; }
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j "$(nproc)" --target fuzz_dialogue fuzz_etat fuzz_code fuzz_palmares plateau >/dev/null
mkdir -p build-fuzz/trouvailles
journal=$(mktemp)
etats=$(mktemp -d)
trap 'rm -rf "$journal" "$etats"' EXIT
# Saved states of random sessions, as the round-trip test makes them.
python3 tests/outils/aller_retour.py build-fuzz/plateau --nombre 40 --graine 3 --garder "$etats" \
  >/dev/null
statut=0
for cible in fuzz_dialogue fuzz_etat fuzz_code fuzz_palmares; do
  corpus=build-fuzz/corpus-$cible
  mkdir -p "$corpus"
  if [ $cible = fuzz_dialogue ]; then
    # The transcripts' inputs, and saved states to start from, each followed by a few turns.
    cp tests/transcripts/*.in "$corpus"/
    for e in "$etats"/*; do
      { cat "$e"; printf '\n1 1 9 3 2\n1 0 9\n0 1 5 2\n4 s.xml 3\n3 s.xml\n'; } > "$corpus/$(basename "$e").in"
    done
  elif [ $cible = fuzz_etat ]; then
    find tests/transcripts tests/donnees -name '*.xml' -exec cp {} "$corpus"/ \;
    cp "$etats"/* "$corpus"/
  elif [ $cible = fuzz_palmares ]; then
    cp tests/fuzz/graines_palmares/* "$corpus"/
  else
    # The codes of the pack's challenges, and the hand-made seeds.
    cp tests/fuzz/graines_code/* "$corpus"/
    for f in defis/defi-*.xml; do
      build-fuzz/plateau --code "$f" | tr -d '\n' > "$corpus/$(basename "$f" .xml)"
    done
  fi
  # Several workers each keep a log (fuzz-N.log) in the working folder: the build's own.
  paralleles=()
  [ "$ouvriers" -gt 1 ] && paralleles=(-jobs="$ouvriers" -workers="$ouvriers")
  racine=$PWD
  mkdir -p build-fuzz/journaux
  if (cd build-fuzz/journaux && rm -f fuzz-*.log &&
      "$racine/build-fuzz/tests/fuzz/$cible" -max_total_time="$duree" \
        -max_len=$([ $cible = fuzz_etat ] && echo 20000 || echo 8192) -timeout=10 \
        -rss_limit_mb=4096 "${paralleles[@]}" -artifact_prefix="$racine/build-fuzz/trouvailles/" \
        "$racine/$corpus") >"$journal" 2>&1; then
    # One worker reports in the journal; several each in a log of its own, which the journal
    # repeats as each ends, so that only the logs are counted then.
    comptes=("$journal")
    [ "$ouvriers" -gt 1 ] && comptes=(build-fuzz/journaux/fuzz-*.log)
    # Each worker's "Done N runs in S second(s)": the inputs add up, the longest time counts.
    read -r runs secondes < <(sed -n 's/^Done \([0-9]*\) runs in \([0-9]*\) second.*/\1 \2/p' \
      "${comptes[@]}" | awk '{n+=$1; if ($2>s) s=$2} END {print n+0, (s>0 ? s : 1)}')
    echo "fuzz $cible: $runs inputs in $secondes s with $ouvriers worker(s), $((runs / secondes / ouvriers)) a second a worker, nothing found"
  else
    statut=1
    cat build-fuzz/journaux/fuzz-*.log >> "$journal" 2>/dev/null || true
    tail -n 30 "$journal"
    echo "fuzz $cible: FOUND a failure, kept in build-fuzz/trouvailles/"
  fi
done
exit $statut
