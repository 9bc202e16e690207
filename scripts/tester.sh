#!/usr/bin/env bash
# Builds the program and runs every test: the optimised build, then the same tests built with the
# address and undefined-behaviour sanitizers.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/dependances.sh
taches=$(nproc)

cmake -S . -B build -DCMAKE_BUILD_TYPE=Release -DPLATEAU_TESTS=ON -DPLATEAU_EXIGER_TESTS=ON
cmake --build build -j "$taches"
ctest --test-dir build -j "$taches" --output-on-failure

cmake -S . -B build-sanitizers -DCMAKE_BUILD_TYPE=Debug -DPLATEAU_SANITIZE=ON \
      -DPLATEAU_EXIGER_TESTS=ON
cmake --build build-sanitizers -j "$taches"
ctest --test-dir build-sanitizers -j "$taches" --output-on-failure

# A short fuzzing run, where clang and its fuzzer runtime are on the machine.
if command -v clang++ >/dev/null && ls /usr/lib/llvm-*/lib/clang/*/lib/linux/libclang_rt.fuzzer-x86_64.a \
      >/dev/null 2>&1; then
  scripts/fuzz.sh 20 2>&1 | tail -n 3
else
  echo "clang's libFuzzer is not here: fuzzing skipped (scripts/fuzz.sh runs it)"
fi

# The Windows build, its transcripts run under Wine, where the cross compiler and Wine are here
# (scripts/dependances.sh windows installs them).
if command -v x86_64-w64-mingw32-g++-posix >/dev/null && dpkg -s wine64 >/dev/null 2>&1; then
  cmake --preset windows
  cmake --build --preset windows -j "$taches"
  scripts/wine.sh build-windows/plateau.exe </dev/null >/dev/null 2>&1 # makes the Wine prefix once
  ctest --preset windows -j "$taches"
else
  echo "MinGW-w64 or Wine is missing: Windows build skipped (scripts/dependances.sh windows)"
fi
