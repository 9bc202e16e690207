#!/usr/bin/env python3
"""The same challenges on every platform: the program (natively, or under a launcher such as
node for the WebAssembly build) makes the shipped pack again from its seed, byte for byte, its
pack.txt included, and solves each of its challenges as its kind with one solution of the tier
its place gives, the tier-5 ones with nine drops at least.

Usage: defis_partout.py PROGRAM PACK_DIR [--lanceur CMD] [--crlf]
(--crlf: the program ends its text lines with CR LF, in its files and on its output)
"""

import argparse
import os
import re
import shlex
import subprocess
import sys
import tempfile

from constats import conclure, verifier

GRAINE_DU_PACK = 2027
NIVEAUX = 5


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("programme")
    ap.add_argument("pack")
    ap.add_argument("--lanceur", default="")
    ap.add_argument("--crlf", action="store_true")
    args = ap.parse_args()
    lf = (lambda o: o.replace(b"\r\n", b"\n")) if args.crlf else (lambda o: o)
    commande = shlex.split(args.lanceur) + [os.path.abspath(args.programme)]
    pack = os.path.abspath(args.pack)
    noms = sorted(n for n in os.listdir(pack) if n.startswith("defi-"))
    with tempfile.TemporaryDirectory(prefix="plateau-partout-") as d:
        refait = os.path.join(d, "pack")
        r = subprocess.run(commande + ["--generer", str(len(noms)), refait, "--graine",
                                       str(GRAINE_DU_PACK)], capture_output=True, timeout=300,
                           stdin=subprocess.DEVNULL)
        verifier(r.returncode == 0, "--generer: status %d, %r" % (r.returncode, r.stderr[:300]))
        faits = sorted(os.listdir(refait)) if os.path.isdir(refait) else []
        verifier(faits == sorted(noms + ["pack.txt"]), "--generer wrote %r" % faits)
        for nom in faits:
            with open(os.path.join(refait, nom), "rb") as a, open(os.path.join(pack, nom),
                                                                  "rb") as b:
                verifier(lf(a.read()) == b.read(), "%s differs from the shipped one" % nom)
        for k, nom in enumerate(noms):
            m = re.match(r"defi-\d+(?:-(.+))?\.xml$", nom)
            sorte = m.group(1) or "simple"
            r = subprocess.run(commande + ["--resoudre", os.path.join(pack, nom), "--sorte",
                                           sorte], capture_output=True, timeout=60,
                               stdin=subprocess.DEVNULL)
            lignes = lf(r.stdout).decode().splitlines()
            niveau = 1 + k * NIVEAUX // len(noms)
            verifier(r.returncode == 0 and lignes[:2] == ["solutions 1", "difficulte %d" % niveau],
                     "%s: status %d, %r" % (nom, r.returncode, lignes[:4]))
            poses = [int(l.split()[1]) for l in lignes if l.startswith("poses ")]
            verifier(niveau < NIVEAUX or poses and poses[0] >= 9, "%s: poses %r" % (nom, poses))
    return conclure("the pack made again and solved (%s)" % (args.lanceur or "natively"))


if __name__ == "__main__":
    sys.exit(main())
