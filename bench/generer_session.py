#!/usr/bin/env python3
"""Writes a long, realistic session to standard output: a player who lays out the starting
pieces, plays, takes pieces off, makes mistakes, resets now and then, and saves and reads back a
few times.

Usage: generer_session.py TOURS [--graine S]

Each turn's answers are chosen from the game's state, which the model of the tests follows, and
only the answers that the turn really reads are kept: a refused answer never shifts the later
ones into other prompts. The first ten turns already hold a save and a read, so that a session
of ten turns exercises every kind of turn that a longer one does.
"""

import argparse
import os
import random
import sys
import tempfile

ICI = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(ICI, "..", "tests", "modele"))
import modele  # noqa: E402

NOMS = ["partie_a.xml", "partie_b.xml"]  # one length: no name needs more room than the first
DEBUT = [["0", "1", "5", "2"], ["4", NOMS[0], "3"], ["3", NOMS[0]], ["1", "1", "9", "3", "2"],
         ["1", "1", "7", "4", "0"], ["1", "0", "7"], ["1", "1", "2", "9"], ["1", "x"],
         ["1", "1", "8", "0"], ["2"]]


def choisir_tour(rng, m):
    """Candidate answers for one turn; the turn may read fewer of them."""
    t = rng.random()
    if t < 0.0005:
        return ["4", rng.choice(NOMS), str(rng.randint(0, 9))]
    if t < 0.001:
        return ["3", rng.choice(NOMS)]
    if t < 0.01 or (m.mode == 1 and t < 0.03):
        return ["2"]
    if m.mode == 0:
        menu = "1" if rng.random() < 0.12 else "0"
    else:
        menu = "1"
    depart = 1 if (m.mode == 0 and menu == "0") else 0
    ajout = rng.random() < 0.65
    voulu = 0 if ajout else 1
    offertes = [p["id"] for p in m.pieces
                if p["dans_le_jeu"] == voulu and p["piece_de_depart"] == depart]
    if offertes and rng.random() < 0.9:
        piece = str(rng.choice(offertes))
    else:
        piece = str(rng.randint(0, 10))
    mots = [menu, "1" if ajout else "0", piece, str(rng.randint(1, 6)), str(rng.randint(0, 5))]
    if rng.random() < 0.01:
        mots[rng.randint(0, 4)] = rng.choice(["abc", "-1", "12abc", "7"])
    return mots


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("tours", type=int)
    ap.add_argument("--graine", type=int, default=1)
    args = ap.parse_args()
    rng = random.Random(args.graine)
    sortie = []
    with tempfile.TemporaryDirectory() as dossier:
        m = modele.Modele(b"", dossier)
        m.afficher = lambda: None
        m.ecrire = lambda octets: None
        for n in range(args.tours):
            mots = DEBUT[n] if n < len(DEBUT) else choisir_tour(rng, m)
            texte = ("\n".join(mots) + "\n").encode()
            m.e = modele.Entree(texte)
            m.tour()
            lu = texte[:m.e.i]
            sortie.append(lu if lu.endswith(b"\n") else lu + b"\n")
    sys.stdout.buffer.write(b"".join(sortie))


if __name__ == "__main__":
    main()
