#!/usr/bin/env bash
# Installs what building and testing need, when it is missing (Debian packages; root or sudo).
# Usage: scripts/dependances.sh [windows]   -- "windows" adds the cross compiler and Wine.
set -euo pipefail

manquants=()
command -v cmake >/dev/null || manquants+=(cmake)
command -v g++ >/dev/null || manquants+=(g++)
command -v python3 >/dev/null || manquants+=(python3)
[ -f /usr/include/gtest/gtest.h ] || manquants+=(libgtest-dev)
command -v rsvg-convert >/dev/null || manquants+=(librsvg2-bin)  # renders the pictures' tests
command -v lintian >/dev/null || manquants+=(lintian)            # checks the Debian package
command -v mandoc >/dev/null || manquants+=(mandoc)              # checks the manual page
command -v dpkg-shlibdeps >/dev/null || manquants+=(dpkg-dev)    # the package's dependencies
command -v file >/dev/null || manquants+=(file)
[ -f /usr/include/ncursesw/ncurses.h ] || [ -f /usr/include/ncurses.h ] || manquants+=(libncurses-dev)  # --ecran
/usr/bin/python3 -c 'import pyte' 2>/dev/null || manquants+=(python3-pyte)  # reads the screen in tests
command -v localedef >/dev/null || manquants+=(locales)          # the French reasons' test
command -v strace >/dev/null || manquants+=(strace)              # counts writes in tests
command -v unshare >/dev/null || manquants+=(util-linux)         # /dev read only for saves as root
if [ "${1:-}" = windows ]; then
  command -v x86_64-w64-mingw32-g++-posix >/dev/null || manquants+=(g++-mingw-w64-x86-64-posix)
  dpkg -s wine64 >/dev/null 2>&1 || manquants+=(wine64)
fi
[ ${#manquants[@]} -eq 0 ] && exit 0

echo "Installing: ${manquants[*]}"
if [ "$(id -u)" -eq 0 ]; then sudo=(); else sudo=(sudo); fi
export DEBIAN_FRONTEND=noninteractive
"${sudo[@]}" apt-get update -qq
"${sudo[@]}" apt-get install -y -qq "${manquants[@]}" >/dev/null
