#!/usr/bin/env bash
# Builds the program and runs every test: the optimised build, the same tests built with the
# address and undefined-behaviour sanitizers, a short fuzzing run, the Windows build under Wine
# where its tools are here, and the page under node and in headless Chromium. Fails when a test leaves anything in the tree or the temporary
# folder.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/dependances.sh
taches=$(nproc)

# What the tree holds before the tests, to tell what they leave.
etat_arbre() { git status --porcelain --untracked-files=all 2>/dev/null || true; }
arbre_avant=$(etat_arbre)

# Every test's temporary folders go here, which must be empty again at the end.
temporaire=$(mktemp -d "${TMPDIR:-/tmp}/plateau-tests-XXXXXX")
trap 'rm -rf "$temporaire"' EXIT
export TMPDIR=$temporaire

cmake --preset optimise
cmake --build --preset optimise -j "$taches"
ctest --preset optimise -j "$taches"

cmake --preset sanitizers
cmake --build --preset sanitizers -j "$taches"
ctest --preset sanitizers -j "$taches"

# A short fuzzing run, where clang and its fuzzer runtime are on the machine.
if command -v clang++ >/dev/null && ls /usr/lib/llvm-*/lib/clang/*/lib/linux/libclang_rt.fuzzer-x86_64.a \
      >/dev/null 2>&1; then
  scripts/fuzz.sh 20
else
  echo "clang's libFuzzer is not here: fuzzing skipped (scripts/fuzz.sh runs it)"
fi

# The Windows build, its transcripts run under Wine, where the cross compiler and Wine are here
# (scripts/dependances.sh windows installs them).
if command -v x86_64-w64-mingw32-g++-posix >/dev/null && dpkg -s wine64 >/dev/null 2>&1; then
  cmake --preset windows
  cmake --build --preset windows -j "$taches"
  ctest --preset windows -j "$taches"
else
  echo "MinGW-w64 or Wine is missing: Windows build skipped (scripts/dependances.sh windows)"
fi

# The page: the site built with emscripten, the transcripts under node, and the page played in
# headless Chromium, its saves compared with the optimised build's.
if command -v emcc >/dev/null && command -v node >/dev/null; then
  cmake --preset web
  cmake --build --preset web -j "$taches"
  ctest --preset web
else
  echo "emscripten or node is missing: the page is not built (scripts/dependances.sh)"
fi

# The packages: the Debian one must pass lintian with no error.
scripts/paquets.sh

# Nothing may be left behind.
restes=$(find "$temporaire" -mindepth 1 -maxdepth 1 | head -n 20)
if [ -n "$restes" ]; then
  echo "tests left files in the temporary folder:"; echo "$restes"; exit 1
fi
if [ "$(etat_arbre)" != "$arbre_avant" ]; then
  echo "tests left the tree changed:"
  diff <(echo "$arbre_avant") <(etat_arbre) | head -n 20
  exit 1
fi
echo "every test passed; the tree and the temporary folder are clean"
