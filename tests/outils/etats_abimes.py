#!/usr/bin/env python3
"""Damaged and hand-made saved states: the program opens exactly those that the independent
model of the rules accepts, and shows them as the model does.

Usage: etats_abimes.py PROGRAM [--nombre N] [--graine S]

The files start from states saved in random sessions, then get one damage each: a number
changed, a line deleted, repeated or swapped, a cut, a stray byte, a piece moved to a place
that may or may not be reachable, or a layout change that must still open (blanks, CR LF,
signs and leading zeros).
"""

import argparse
import os
import random
import re
import subprocess
import sys
import tempfile

ICI = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(ICI, "..", "modele"))
import etat  # noqa: E402
import modele  # noqa: E402
from aller_retour import session  # noqa: E402
from constats import conclure, verifier  # noqa: E402


def abimer(rng, texte):
    lignes = texte.split(b"\n")
    t = rng.randrange(11)
    if t == 0:  # a number changed
        i = rng.choice([k for k, l in enumerate(lignes) if re.search(rb">-?\d+<", l)])
        v = rng.choice([-2, -1, 0, 1, 2, 3, 4, 5, 6, 7, 2147483647, 2147483648, -2147483649])
        lignes[i] = re.sub(rb">-?\d+<", b">%d<" % v, lignes[i])
    elif t == 1:
        del lignes[rng.randrange(len(lignes))]
    elif t == 2:
        i = rng.randrange(len(lignes))
        lignes.insert(i, lignes[i])
    elif t == 3:
        i, j = rng.randrange(len(lignes)), rng.randrange(len(lignes))
        lignes[i], lignes[j] = lignes[j], lignes[i]
    elif t == 4:
        return texte[:rng.randrange(len(texte) + 1)]
    elif t == 5:
        i = rng.randrange(len(texte) + 1)
        return texte[:i] + bytes([rng.choice(b" \t\r\n\x00<>x9-\xe9")]) + texte[i:]
    elif t in (6, 7, 8):  # a piece moved, on the board, with the footprint of its rotation
        k = rng.randrange(10)
        base = 3 + 15 * k
        rot = rng.randint(1, 6) if k >= 7 else 0
        largeur, hauteur = modele.Modele(b"", "/").empreinte(k, rot)
        for champ, v in ((b"dans_le_jeu", 1), (b"rotation", rot),
                         (b"colonne", rng.randint(0, 6 - largeur)),
                         (b"ligne", rng.randint(0, 6 - hauteur)), (b"largeur", largeur),
                         (b"hauteur", hauteur)):
            for i in range(base, base + 13):
                if lignes[i].strip().startswith(b"<" + champ + b">"):
                    lignes[i] = b"\t\t<%s>%d</%s>" % (champ, v, champ)
    elif t == 9:  # blanks and CR LF: still a state
        lignes = [rng.choice([b"", b" ", b"\t", b" \t "]) + l + rng.choice([b"", b" ", b"\t"])
                  for l in lignes]
        return b"\r\n".join(lignes) + rng.choice([b"", b"\r\n"])
    else:  # signs and leading zeros: still numbers
        i = rng.choice([k for k, l in enumerate(lignes) if re.search(rb">\d+<", l)])
        lignes[i] = re.sub(rb">(\d+)<", lambda m: b">+00" + m.group(1) + b"<", lignes[i])
    return b"\n".join(lignes)


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("programme")
    ap.add_argument("--nombre", type=int, default=400)
    ap.add_argument("--graine", type=int, default=3)
    args = ap.parse_args()
    programme = os.path.abspath(args.programme)
    rng = random.Random(args.graine)
    ouverts = refuses = 0
    with tempfile.TemporaryDirectory(prefix="plateau-abimes-") as d:
        bases = []
        while len(bases) < 40:
            with tempfile.TemporaryDirectory(dir=d) as s:
                subprocess.run([programme], input=session(rng, rng.randint(10, 60)),
                               stdout=subprocess.DEVNULL, cwd=s, timeout=60)
                for nom in sorted(os.listdir(s)):
                    if re.fullmatch(r"s\d+\.xml", nom):
                        with open(os.path.join(s, nom), "rb") as f:
                            bases.append(f.read())
        for n in range(args.nombre):
            octets = abimer(rng, rng.choice(bases))
            chemin = os.path.join(d, "etat.xml")
            with open(chemin, "wb") as f:
                f.write(octets)
            r = subprocess.run([programme, "etat.xml"], stdin=subprocess.DEVNULL,
                               capture_output=True, cwd=d, timeout=20)
            faute = etat.accepte(octets)
            quoi = "file %d %r" % (n, octets[:60])
            if faute is None:
                ouverts += 1
                with tempfile.TemporaryDirectory(dir=d) as vide:
                    voulu = modele.simuler(b"", vide, octets)
                verifier(r.returncode == 0 and r.stdout == voulu,
                         "%s: the model opens it, the program: status %d, %r"
                         % (quoi, r.returncode, r.stderr[:200]))
            else:
                refuses += 1
                verifier(r.returncode == 1 and not r.stdout and r.stderr.startswith(b"plateau: "),
                         "%s: the model refuses it (%s), the program: status %d" %
                         (quoi, faute, r.returncode))
        verifier(sorted(os.listdir(d)) == ["etat.xml"], "files left: %s" % os.listdir(d))
    return conclure("%d opened, %d refused" % (ouverts, refuses))


if __name__ == "__main__":
    sys.exit(main())
