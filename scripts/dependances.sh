#!/usr/bin/env bash
# Installs what building and testing need, when it is missing (Debian packages; root or sudo),
# and the page's npm packages, as the lock file pins them.
# Usage: scripts/dependances.sh [windows]   -- "windows" adds the cross compiler and Wine.
set -euo pipefail
cd "$(dirname "$0")/.."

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
command -v emcc >/dev/null || manquants+=(emscripten)             # the page, in WebAssembly
command -v chromium >/dev/null || manquants+=(chromium)          # the page's tests
command -v node >/dev/null || manquants+=(nodejs)
command -v npm >/dev/null || manquants+=(npm)
command -v valgrind >/dev/null || manquants+=(valgrind)          # the figures under a ceiling
# The fuzz targets: clang, and its libFuzzer runtime, which Debian ships apart from it.
command -v clang++ >/dev/null || manquants+=(clang)
if ! command -v clang++ >/dev/null ||
   [ ! -f "$(clang++ -print-file-name=libclang_rt.fuzzer-x86_64.a)" ]; then
  manquants+=(libclang-rt-14-dev)  # for Debian 12's clang, 14
fi
if [ "${1:-}" = windows ]; then
  command -v x86_64-w64-mingw32-g++-posix >/dev/null || manquants+=(g++-mingw-w64-x86-64-posix)
  dpkg -s wine64 >/dev/null 2>&1 || manquants+=(wine64)
fi
if [ ${#manquants[@]} -gt 0 ]; then
  echo "Installing: ${manquants[*]}"
  if [ "$(id -u)" -eq 0 ]; then sudo=(); else sudo=(sudo); fi
  export DEBIAN_FRONTEND=noninteractive
  "${sudo[@]}" apt-get update -qq
  "${sudo[@]}" apt-get install -y -qq "${manquants[@]}" >/dev/null
fi

# The terminal view's library, the site's minifier, the browser tests' driver (which downloads no
# browser) and their accessibility checker.
if [ ! -f web/node_modules/playwright-core/package.json ] ||
   [ ! -f web/node_modules/terser/package.json ] ||
   [ ! -f web/node_modules/@xterm/xterm/lib/xterm.js ] ||
   [ ! -f web/node_modules/axe-core/axe.min.js ]; then
  (cd web && npm ci --no-audit --no-fund >/dev/null)
fi
