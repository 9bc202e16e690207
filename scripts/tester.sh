#!/usr/bin/env bash
# Builds the program and runs every test, in parts side by side: the optimised build, the same
# tests built with the address and undefined-behaviour sanitizers, a short fuzzing run, the
# Windows build under Wine, the page under node and in headless Chromium, the packages, and the
# figures held under their ceilings. Each part writes a log of its own in build-journaux/, shown
# when it fails. Fails when a part fails, naming it, and when a test leaves anything in the tree
# or the temporary folder. Under CI (CI set) every part must run and no test may be skipped;
# elsewhere a part whose tools are missing is left out, and the last line says so.
set -euo pipefail
cd "$(dirname "$0")/.."
if [ -n "${CI:-}" ]; then
  scripts/dependances.sh windows
else
  scripts/dependances.sh
fi
taches=$(nproc)
debut=$SECONDS

# What the tree holds before the tests, to tell what they leave.
etat_arbre() { git status --porcelain --untracked-files=all 2>/dev/null || true; }
arbre_avant=$(etat_arbre)
# A tracked file written again with the same bytes leaves git's view as it was: the files that the
# project tracks must not be written at all (a benchmark's save in the root once was).
repere=$(mktemp "${TMPDIR:-/tmp}/plateau-repere-XXXXXX")

# Every test's temporary folders go here, which must be empty again at the end.
temporaire=$(mktemp -d "${TMPDIR:-/tmp}/plateau-tests-XXXXXX")
trap 'rm -rf "$temporaire"' EXIT
export TMPDIR=$temporaire

joindre() { # SEPARATOR WORDS...
  local separateur=$1 r="" e
  shift
  for e in "$@"; do r+="${r:+$separateur}$e"; done
  echo "$r"
}

# The parts' logs, what each part's end was, and the builds that other parts wait for.
journaux=$PWD/build-journaux
rm -rf "$journaux"
mkdir -p "$journaux"

# A preset's tests, with the list of those that ran, to find the skipped ones afterwards.
tests_du_preset() { # PRESET
  ctest --preset "$1" -j "$taches" --output-junit "$journaux/$1.xml"
}

# Waits until a part has built what another tests against; fails when that part ended first.
attendre_construction() { # PART
  until [ -e "$journaux/$1.construit" ]; do
    [ ! -e "$journaux/$1.statut" ] || { echo "the $1 build failed: nothing to test against"; return 1; }
    sleep 0.2
  done
}

partie_optimise() {
  cmake --preset optimise
  cmake --build --preset optimise -j "$taches"
  touch "$journaux/optimise.construit"
  tests_du_preset optimise
}

partie_sanitizers() {
  cmake --preset sanitizers
  cmake --build --preset sanitizers -j "$taches"
  tests_du_preset sanitizers
}

partie_fuzz() {
  scripts/fuzz.sh 20
}

partie_windows() {
  cmake --preset windows
  cmake --build --preset windows -j "$taches"
  touch "$journaux/windows.construit"
  tests_du_preset windows
}

# The page's test compares its saves with the optimised build's program.
partie_web() {
  cmake --preset web
  cmake --build --preset web -j "$taches"
  attendre_construction optimise
  tests_du_preset web
}

# The Debian package and the archive from the optimised build; the zip from the Windows one.
partie_paquets() {
  attendre_construction optimise
  if [ -n "${lancees[windows]:-}" ]; then attendre_construction windows; fi
  scripts/paquets.sh
}

partie_chiffres() {
  attendre_construction optimise
  python3 bench/mesurer.py --rapide build/plateau
}

# What a part needs that this machine lacks, and what installs it; nothing when all is there.
manque() { # PART
  case $1 in
    fuzz)
      if ! command -v clang++ >/dev/null; then echo "no clang++: Debian's clang"
      elif [ ! -f "$(clang++ -print-file-name=libclang_rt.fuzzer-x86_64.a)" ]; then
        echo "no libFuzzer runtime: Debian's libclang-rt-14-dev"
      fi ;;
    windows)
      if ! command -v x86_64-w64-mingw32-g++-posix >/dev/null; then
        echo "no MinGW-w64: scripts/dependances.sh windows"
      elif ! dpkg -s wine64 >/dev/null 2>&1; then echo "no Wine: scripts/dependances.sh windows"
      fi ;;
    web)
      for outil in emcc node chromium; do
        command -v $outil >/dev/null || { echo "no $outil: scripts/dependances.sh"; return; }
      done ;;
    chiffres) command -v valgrind >/dev/null || echo "no valgrind: Debian's valgrind" ;;
  esac
}

# The parts, in the words of the summary.
parties=(optimise sanitizers fuzz windows web paquets chiffres)
declare -A noms=([optimise]=optimised [sanitizers]=sanitizers [fuzz]=fuzz [windows]=windows
                 [web]=web [paquets]=packages [chiffres]=figures)
declare -A lancees=() sautees=()
for partie in "${parties[@]}"; do
  absent=$(manque "$partie" || true)
  if [ -z "$absent" ]; then
    lancees[$partie]=1
  else
    sautees[$partie]=$absent
  fi
done

# Each part in a shell of its own, its output in its log; its exit status and time, once it
# ends, in PART.statut. Each in a process group of its own, which an interrupted run stops.
groupes=()
trap 'for g in "${groupes[@]}"; do kill -- -"$g" 2>/dev/null || true; done; exit 130' INT TERM
set -m
for partie in "${parties[@]}"; do
  [ -n "${lancees[$partie]:-}" ] || continue
  (
    set +e
    depart=$SECONDS
    (set -euo pipefail; "partie_$partie") >"$journaux/$partie.log" 2>&1 </dev/null
    echo "$? $((SECONDS - depart))" >"$journaux/$partie.statut"
  ) &
  groupes+=($!)
done
set +m
echo "parts running side by side: $(for p in "${parties[@]}"; do
  [ -n "${lancees[$p]:-}" ] && printf '%s ' "${noms[$p]}"; done)(logs in build-journaux/)"

# Each part's end as it comes.
declare -A finies=()
echouees=()
while [ ${#finies[@]} -lt ${#lancees[@]} ]; do
  for partie in "${parties[@]}"; do
    [ -n "${lancees[$partie]:-}" ] && [ -z "${finies[$partie]:-}" ] &&
      [ -e "$journaux/$partie.statut" ] || continue
    read -r statut duree <"$journaux/$partie.statut"
    finies[$partie]=1
    if [ "$statut" -eq 0 ]; then
      echo "${noms[$partie]}: passed in $duree s"
      # What it did, in its own words: the tests' count, the fuzzers' runs, the figures.
      grep -E '^(100% tests passed|fuzz |package |zip |instructions )' "$journaux/$partie.log" |
        sed 's/^/  /' || true
    else
      echouees+=("$partie")
      echo "${noms[$partie]}: FAILED after $duree s (status $statut), build-journaux/$partie.log:"
      sed 's/^/  | /' "$journaux/$partie.log"
      echo "${noms[$partie]}: FAILED (log above, and in build-journaux/$partie.log)"
    fi
  done
  sleep 0.2
done
wait

# The tests that did not run although they are there: skipped (exit status 77, GTEST_SKIP) or
# disabled.
sautes=$(python3 - "$journaux" <<'PY'
import glob
import os
import sys
import xml.etree.ElementTree as ET
for chemin in sorted(glob.glob(os.path.join(sys.argv[1], "*.xml"))):
    preset = os.path.basename(chemin)[:-len(".xml")]
    try:
        cas = list(ET.parse(chemin).getroot().iter("testcase"))
    except ET.ParseError:
        continue  # a run cut short, which its part's failure already tells
    for c in cas:
        if c.get("status") in ("notrun", "disabled"):
            raison = c.find("skipped")
            print("%s: %s (%s)" % (preset, c.get("name"),
                                   raison.get("message") if raison is not None else c.get("status")))
PY
)

fautes=()
for partie in "${echouees[@]}"; do fautes+=("${noms[$partie]} failed"); done
if [ -n "${CI:-}" ]; then
  for partie in "${parties[@]}"; do
    [ -z "${sautees[$partie]:-}" ] ||
      fautes+=("${noms[$partie]} could not run [${sautees[$partie]}]")
  done
  if [ -n "$sautes" ]; then
    echo "tests skipped, which CI does not allow:"; sed 's/^/  /' <<<"$sautes"
    fautes+=("$(wc -l <<<"$sautes") test(s) skipped")
  fi
elif [ -n "$sautes" ]; then
  echo "tests skipped:"; sed 's/^/  /' <<<"$sautes"
fi

# Nothing may be left behind.
restes=$(find "$temporaire" -mindepth 1 -maxdepth 1 | head -n 20 || true)
if [ -n "$restes" ]; then
  echo "tests left files in the temporary folder:"; echo "$restes"
  fautes+=("files left in the temporary folder")
fi
ecrits=$(git ls-files -z | xargs -0 find 2>/dev/null -newer "$repere" -type f | head -n 20 || true)
rm -f "$repere"
if [ -n "$ecrits" ]; then
  echo "tests wrote files that the project tracks:"; echo "$ecrits"
  fautes+=("tracked files written")
fi
if [ "$(etat_arbre)" != "$arbre_avant" ]; then
  echo "tests left the tree changed:"
  diff <(echo "$arbre_avant") <(etat_arbre) | head -n 20 || true
  fautes+=("the tree changed")
fi

duree=$((SECONDS - debut))
if [ ${#fautes[@]} -eq 0 ]; then
  echo "every test passed in $((duree / 60)) min $((duree % 60)) s; the tree and the temporary folder are clean"
else
  echo "FAILED after $((duree / 60)) min $((duree % 60)) s: $(joindre "; " "${fautes[@]}")"
fi

# The last line: which parts ran, which did not.
passees=() ratees=() absentes=()
for partie in "${parties[@]}"; do
  if [ -n "${sautees[$partie]:-}" ]; then absentes+=("${noms[$partie]} [${sautees[$partie]}]")
  elif [[ " ${echouees[*]} " == *" $partie "* ]]; then ratees+=("${noms[$partie]}")
  else passees+=("${noms[$partie]}")
  fi
done
morceaux=()
[ ${#passees[@]} -eq 0 ] || morceaux+=("$(joindre ", " "${passees[@]}"): run")
[ ${#ratees[@]} -eq 0 ] || morceaux+=("$(joindre ", " "${ratees[@]}"): FAILED")
if [ ${#absentes[@]} -eq 0 ]; then morceaux+=("none skipped")
else morceaux+=("skipped: $(joindre ", " "${absentes[@]}")")
fi
[ -z "$sautes" ] || morceaux+=("$(wc -l <<<"$sautes") test(s) skipped")
joindre "; " "${morceaux[@]}"
[ ${#fautes[@]} -eq 0 ]
