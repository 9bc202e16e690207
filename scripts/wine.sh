#!/usr/bin/env bash
# Runs a Windows program under Wine, quietly, in a scratch prefix of its own.
set -euo pipefail
lanceur=$(command -v wine64 || true)
if [ -z "$lanceur" ]; then
  for c in /usr/lib/wine/wine64 /usr/lib/x86_64-linux-gnu/wine/wine64; do
    if [ -x "$c" ]; then lanceur=$c; break; fi
  done
fi
[ -n "$lanceur" ] || { echo "wine64 not found (Debian: apt-get install wine64)" >&2; exit 127; }
export WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml="
export WINEPREFIX=${PLATEAU_WINEPREFIX:-${TMPDIR:-/tmp}/plateau-wineprefix}
exec "$lanceur" "$@"
