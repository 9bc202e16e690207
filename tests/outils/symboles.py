#!/usr/bin/env python3
"""No object file of the modules below the dialogue, nor of the screen or the page, refers to the
dialogue's global record `jeu`: each works on the record that it is handed.

Usage: symboles.py NM OBJECT_OR_LIBRARY...
"""

import subprocess
import sys

from constats import conclure, verifier


def main():
    nm, fichiers = sys.argv[1], sys.argv[2:]
    verifier(fichiers, "no file to look at")
    for f in fichiers:
        r = subprocess.run([nm, "--format=posix", f], capture_output=True, text=True)
        verifier(r.returncode == 0, "%s: %s failed: %s" % (f, nm, r.stderr.strip()))
        noms = [l.split()[0] for l in r.stdout.splitlines() if l.split() and not l.endswith(":")]
        verifier(noms, "%s: no symbol at all, so nothing was looked at" % f)
        verifier("jeu" not in noms, "%s refers to the global record jeu" % f)
    return conclure("the modules that must not see the global record")


if __name__ == "__main__":
    sys.exit(main())
