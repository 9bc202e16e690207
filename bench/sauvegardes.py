#!/usr/bin/env python3
"""Times a session of many saves over existing files, each one flushed to the disk.

Usage: bench/sauvegardes.py [PROGRAM] [--nombre N]   (default build/plateau, 1000 saves)

The saves go to ten names in turn, in a temporary folder on the disk that holds the tree (not
in memory), so that every save after the first ten replaces a file.
"""

import argparse
import os
import subprocess
import sys
import tempfile
import time

ICI = os.path.dirname(os.path.abspath(__file__))


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("programme", nargs="?", default=os.path.join(ICI, "..", "build", "plateau"))
    ap.add_argument("--nombre", type=int, default=1000)
    args = ap.parse_args()
    programme = os.path.abspath(args.programme)
    if not os.access(programme, os.X_OK):
        print("%s is not built yet: run the README's first command, then this again" % programme)
        return 2
    entree = b"".join(b"4 f%d.xml %d\n" % (i % 10, i) for i in range(args.nombre))
    meilleur = None
    with tempfile.TemporaryDirectory(prefix="plateau-bench-", dir=os.path.join(ICI, "..")) as d:
        for _ in range(3):
            debut = time.perf_counter()
            r = subprocess.run([programme], input=entree, stdout=subprocess.PIPE, cwd=d,
                               check=True)
            duree = time.perf_counter() - debut
            meilleur = duree if meilleur is None else min(meilleur, duree)
        faites = r.stdout.count(b") effectue ...")
    print("saves: %d done of %d; best of 3: %.3f s (%.2f ms a save)"
          % (faites, args.nombre, meilleur, 1000 * meilleur / args.nombre))
    return 0 if faites == args.nombre else 1


if __name__ == "__main__":
    sys.exit(main())
