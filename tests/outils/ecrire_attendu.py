#!/usr/bin/env python3
"""Writes NAME.out and NAME.files/ of a transcript from the model, never from the program.

Usage: ecrire_attendu.py DIR NAME...

What it writes is to be read line by line before it is committed.
"""

import os
import shutil
import sys
import tempfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "modele"))
import modele  # noqa: E402
from arbre import arbre  # noqa: E402


def ecrire(dossier, nom):
    base = os.path.join(dossier, nom)
    with open(base + ".in", "rb") as f:
        entree = f.read()
    with tempfile.TemporaryDirectory() as tmp:
        if os.path.isdir(base + ".fixture"):
            shutil.copytree(base + ".fixture", tmp, dirs_exist_ok=True)
        avant = arbre(tmp)
        etat = None
        if os.path.exists(base + ".args"):  # the one argument: a saved state to open
            with open(base + ".args") as f:
                with open(os.path.join(tmp, f.read().split()[-1]), "rb") as g:
                    etat = g.read()
        sortie = modele.simuler(entree, tmp, etat)
        apres = arbre(tmp)
    with open(base + ".out", "wb") as f:
        f.write(sortie)
    shutil.rmtree(base + ".files", ignore_errors=True)
    changes = {k: v for k, v in apres.items() if v is not None and avant.get(k) != v}
    for cle, octets in changes.items():
        chemin = os.path.join(base + ".files", cle)
        os.makedirs(os.path.dirname(chemin), exist_ok=True)
        with open(chemin, "wb") as f:
            f.write(octets)


if __name__ == "__main__":
    for n in sys.argv[2:]:
        ecrire(sys.argv[1], n)
