#!/usr/bin/env bash
# Builds the fuzz target with clang and runs it, seeded with the transcripts' inputs.
# Usage: scripts/fuzz.sh [SECONDS]   (default 60)
set -euo pipefail
cd "$(dirname "$0")/.."
duree=${1:-60}
command -v clang++ >/dev/null || { echo "clang++ is needed (Debian: clang, libclang-rt-dev)"; exit 1; }
cmake -S . -B build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ \
      -DPLATEAU_FUZZ=ON >/dev/null
cmake --build build-fuzz -j "$(nproc)" --target fuzz_dialogue
corpus=build-fuzz/corpus
mkdir -p "$corpus" build-fuzz/trouvailles
cp tests/transcripts/*.in "$corpus"/
build-fuzz/tests/fuzz/fuzz_dialogue -max_total_time="$duree" -max_len=4096 -timeout=10 \
    -rss_limit_mb=4096 -artifact_prefix=build-fuzz/trouvailles/ "$corpus"
