#!/usr/bin/env bash
# Makes the packages and checks them: in the optimised build folder the Debian package (lintian
# with no error, the program printing the package's version, the manual page clean for mandoc)
# and the archive of the same files; in the Windows build folder, when it is there, the zip.
# Usage: scripts/paquets.sh   (after the optimised build, and the Windows one if wanted)
set -euo pipefail
cd "$(dirname "$0")/.."
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' build/CMakeCache.txt)
travail=$(mktemp -d)
trap 'rm -rf "$travail"' EXIT

cpack_dans() { # FOLDER GENERATOR
  (cd "$1" && cpack -G "$2") >"$travail/cpack.log" 2>&1 || { cat "$travail/cpack.log"; exit 1; }
}
cpack_dans build DEB
cpack_dans build TGZ
deb=build/plateau_${version}_$(dpkg --print-architecture).deb
# Lintian warns when run as root, as CI does; only its findings count.
statut=0
constats=$(TMPDIR=$travail lintian --fail-on error "$deb" 2>&1) || statut=$?
grep -v '^running with root privileges' <<<"$constats" || true
[ $statut -eq 0 ] || { echo "lintian found errors in $deb"; exit 1; }

dpkg-deb -x "$deb" "$travail/deb"
[ "$("$travail/deb/usr/games/plateau" --version)" = "plateau $version" ] ||
  { echo "the packaged program does not print plateau $version"; exit 1; }
zcat "$travail/deb/usr/share/man/man6/plateau.6.gz" >"$travail/plateau.6"
[ -z "$(mandoc -T lint -W warning "$travail/plateau.6" 2>&1)" ] ||
  { mandoc -T lint -W warning "$travail/plateau.6"; exit 1; }
# The challenges installed are the pack's files, as the generator wrote them, and its pack.txt.
diff <(cd defis && find . -type f | sort) \
     <(cd "$travail/deb/usr/share/games/plateau/defis" && find . -type f | sort) >/dev/null ||
  { echo "the package's challenges are not those of defis/"; exit 1; }
cmp -s defis/pack.txt "$travail/deb/usr/share/games/plateau/defis/pack.txt" ||
  { echo "the package's pack.txt is not defis/pack.txt"; exit 1; }
tar -xzf "build/plateau-${version}-Linux.tar.gz" -C "$travail"
diff <(cd "$travail/deb" && find . -type f | sort) \
     <(cd "$travail/plateau-${version}-Linux" && find . -type f | sort) >/dev/null ||
  { echo "the archive does not hold the package's files"; exit 1; }
echo "package $deb: lintian finds no error, plateau $version, manual page clean, the pack's" \
  "$(ls defis | wc -l) files; archive alike"

if [ -f build-windows/plateau.exe ]; then
  cpack_dans build-windows ZIP
  python3 - "build-windows/plateau-${version}-Windows.zip" defis <<'PY'
import os, sys, zipfile
noms = sorted(n.split("/", 1)[1] for n in zipfile.ZipFile(sys.argv[1]).namelist())
defis = ["defis/" + n for n in os.listdir(sys.argv[2])]
if noms != sorted(["LICENSE", "README.md", "plateau.exe", "defis/"] + defis):
    sys.exit("the zip holds %s" % noms)
print("zip %s: plateau.exe, README.md, LICENSE, the pack's %d files" % (sys.argv[1], len(defis)))
PY
fi
