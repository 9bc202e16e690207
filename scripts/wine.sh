#!/usr/bin/env bash
# Runs a Windows program under Wine, quietly, in a prefix of the project's own.
# Usage: scripts/wine.sh PROGRAM [ARGS]
#        scripts/wine.sh --preparer   (makes the prefix if need be and starts its server)
#        scripts/wine.sh --arreter    (stops the server)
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
# Wine's loader gets its heap at a random place in the gigabyte above it, which one start in a
# few thousand puts where Windows' shared user data must go: that program then fails with nothing
# on its output ("failed to map the shared user data"). Started without that randomness, never.
lanceur=(setarch "$(uname -m)" -R "$lanceur")
export WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml="
export WINEPREFIX=${PLATEAU_WINEPREFIX:-$racine/build-windows/prefixe-wine}
# Wine leaves scratch folders in the temporary folder; they belong with the prefix.
export TMPDIR=$WINEPREFIX/tmp
mkdir -p "$TMPDIR"
serveur=$(command -v wineserver || ls /usr/lib/wine/wineserver64 /usr/lib/wine/wineserver 2>/dev/null |
  head -n 1 || true)
if [ "${1:-}" = --preparer ]; then
  # Made once, before any program runs in it: runs that race to make it fail at random.
  [ -n "$serveur" ] || { echo "wineserver not found (Debian: apt-get install wine64)" >&2; exit 127; }
  mkdir -p "$WINEPREFIX"
  if [ ! -f "$WINEPREFIX/system.reg" ]; then
    "${lanceur[@]}" wineboot --init </dev/null >/dev/null 2>&1
    "$serveur" -w
  fi
  [ -f "$WINEPREFIX/system.reg" ] || { echo "the Wine prefix $WINEPREFIX was not made" >&2; exit 1; }
  # The server up before the first test, so that the first ones do not race to start it either;
  # it stays between programs, and goes by itself a minute after the last should --arreter not
  # come. Its socket is in the temporary folder (Debian's Wine) or in /tmp/.wine-UID (Wine's own).
  "$serveur" -p60 </dev/null >/dev/null 2>&1
  for ((i = 0; ; i++)); do
    compgen -G "$TMPDIR/wine-*/server-*/socket" >/dev/null && break
    compgen -G "/tmp/.wine-$(id -u)/server-*/socket" >/dev/null && break
    [ $i -lt 200 ] || { echo "the Wine server of $WINEPREFIX did not start" >&2; exit 1; }
    sleep 0.05
  done
  # The first program starts Wine's own services, which then stay with the server and keep the
  # output they were given: that of this one, not a test's, whose end would then never come.
  "${lanceur[@]}" cmd /c exit </dev/null >/dev/null 2>&1
  echo "Wine prefix ready, its server and services up: $WINEPREFIX"
  exit 0
fi
if [ "${1:-}" = --arreter ]; then
  [ -z "$serveur" ] || "$serveur" -k 2>/dev/null || true
  echo "Wine server of $WINEPREFIX stopped"
  exit 0
fi
exec "${lanceur[@]}" "$@"
