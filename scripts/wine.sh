#!/usr/bin/env bash
# Runs a Windows program under Wine, quietly, in a prefix of the project's own.
# Usage: scripts/wine.sh PROGRAM [ARGS]   |   scripts/wine.sh --preparer   (makes the prefix)
# The prefix is $PLATEAU_WINEPREFIX, by default build-windows/prefixe-wine.
set -euo pipefail
racine=$(cd "$(dirname "$0")/.." && pwd)
lanceur=$(command -v wine64 || true)
if [ -z "$lanceur" ]; then
  for c in /usr/lib/wine/wine64 /usr/lib/x86_64-linux-gnu/wine/wine64; do
    if [ -x "$c" ]; then lanceur=$c; break; fi
  done
fi
[ -n "$lanceur" ] || { echo "wine64 not found (Debian: apt-get install wine64)" >&2; exit 127; }
export WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml="
export WINEPREFIX=${PLATEAU_WINEPREFIX:-$racine/build-windows/prefixe-wine}
# Wine leaves scratch folders in the temporary folder; they belong with the prefix.
export TMPDIR=$WINEPREFIX/tmp
mkdir -p "$TMPDIR"
if [ "${1:-}" = --preparer ]; then
  # Made once, before any program runs in it: runs that race to make it fail at random.
  mkdir -p "$WINEPREFIX"
  "$lanceur" wineboot --init </dev/null >/dev/null 2>&1
  serveur=$(command -v wineserver || ls /usr/lib/wine/wineserver64 /usr/lib/wine/wineserver 2>/dev/null | head -n 1)
  [ -n "$serveur" ] && "$serveur" -w
  [ -f "$WINEPREFIX/system.reg" ] || { echo "the Wine prefix $WINEPREFIX was not made" >&2; exit 1; }
  echo "Wine prefix ready: $WINEPREFIX"
  exit 0
fi
exec "$lanceur" "$@"
