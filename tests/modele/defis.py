"""The model's own search of a challenge: every board that drops and take-offs of the pieces of
play reach from its layout, breadth first, and the distinct solutions among them.

solutions(texte) -> set of solutions, each a frozenset of (kind, cells); len() is the count. Two
solutions are one when they put the same kinds of piece on the same cells: a lying staircase
with its end on the right and one with its end on the left fill the same cells, and are one.
It shares nothing with the C++ code: it plays the model's own `poser` and `retirer` on the
model's own boards.

Usage: defis.py [--complet] FILE...   prints each file's count of solutions (--complet: over
every board reached, not only those inside the silhouette; a minute a file).
"""

import collections
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from modele import Modele  # noqa: E402

JEU = (2, 7, 8, 9)  # the pieces of play
SORTE = {2: "cube", 7: "petit escalier", 8: "petit escalier", 9: "grand escalier"}


class PasUnDefi(Exception):
    """The text is a state, but no challenge: no piece of play on its board."""


def rotations(k):
    return (0,) if k == 2 else (1, 2, 3, 4, 5, 6)


def cellules(p):
    """The cells (ligne, colonne) that a piece on the board covers, from its record."""
    return {(p["ligne"] + i, p["colonne"] + j)
            for i in range(p["hauteur"]) for j in range(p["largeur"])}


def empreinte(p):
    return SORTE[p["id"]], frozenset(cellules(p))


def couvertes(m):
    """The cells that the pieces of play on the board cover."""
    c = set()
    for k in JEU:
        if m.pieces[k]["dans_le_jeu"]:
            c |= cellules(m.pieces[k])
    return c


def lire(texte):
    """(the layout's model, in game mode, the silhouette) of a challenge's text."""
    if isinstance(texte, str):
        texte = texte.encode("latin-1")
    etat = Modele(b"", os.devnull, texte)
    jeu = [p for p in etat.pieces if p["id"] in JEU and p["dans_le_jeu"] == 1]
    if not jeu:
        raise PasUnDefi()
    silhouette = set()
    for p in jeu:
        silhouette |= cellules(p)
    # The layout: the starting pieces laid again as they lie, lower ones first.
    m = Modele(b"", os.devnull)
    for p in sorted((p for p in etat.pieces if p["id"] not in JEU and p["dans_le_jeu"] == 1),
                    key=lambda p: p["ligne"]):
        q = m.pieces[p["id"]]
        q["largeur"], q["hauteur"] = p["largeur"], p["hauteur"]
        m.poser(p["id"], p["rotation"], p["colonne"])
        assert (q["ligne"], q["colonne"]) == (p["ligne"], p["colonne"]), p
    m.mode = 1
    return m, frozenset(silhouette)


def cle(m):
    """The state: where each piece of play lies, None when off the board."""
    return tuple((p["rotation"], p["colonne"], p["ligne"]) if p["dans_le_jeu"] else None
                 for p in (m.pieces[k] for k in JEU))


def copie(m):
    """The board and the records of `m`, all that a drop and a take-off read and write (a whole
    new model would lay out its ten records only to have them replaced)."""
    n = Modele.__new__(Modele)
    n.sortie = bytearray()
    n.plateau = [ligne[:] for ligne in m.plateau]
    n.pieces = [dict(p) for p in m.pieces]
    n.mode = m.mode
    return n


def coups(m):
    """The models one move away: each drop that the dialogue would offer and `poser` accepts,
    each take-off that `retirer` accepts."""
    for k in JEU:
        if not m.pieces[k]["dans_le_jeu"]:
            for r in rotations(k):
                largeur, hauteur = m.empreinte(k, r)
                for c in range(6 - largeur + 1):
                    n = copie(m)
                    p = n.pieces[k]
                    # As the column prompt does before the drop.
                    p["largeur"], p["hauteur"] = largeur, hauteur
                    p["rotation"], p["colonne"] = r, c
                    n.poser(k, r, c)
                    if p["dans_le_jeu"]:
                        yield n
        else:
            n = copie(m)
            n.retirer(n.pieces[k])
            if not n.pieces[k]["dans_le_jeu"]:
                yield n


def etats(depart, silhouette=None):
    """Every state reached from the model `depart`, each model once, breadth first. With a
    silhouette, only the boards whose pieces of play lie inside it: a piece that lies outside
    it at the end is off the board, and a piece that held another up cannot have been taken
    off from under it, so the same solutions come by drops of their own pieces alone, each
    board on the way inside the silhouette (a lower column under a hanging cell never refuses
    a drop)."""
    vus = {cle(depart)}
    file = collections.deque([depart])
    while file:
        m = file.popleft()
        yield m
        for n in coups(m):
            if silhouette is not None and not couvertes(n) <= silhouette:
                continue
            c = cle(n)
            if c not in vus:
                vus.add(c)
                file.append(n)


def solutions(texte, complet=False):
    """The distinct solutions of a challenge; `complet`: searched over every board reached."""
    depart, silhouette = lire(texte)
    trouvees = set()
    for m in etats(depart, None if complet else silhouette):
        if couvertes(m) == silhouette:
            trouvees.add(frozenset(empreinte(m.pieces[k]) for k in JEU
                                   if m.pieces[k]["dans_le_jeu"]))
    return trouvees


def nombre(texte, complet=False):
    return len(solutions(texte, complet))


if __name__ == "__main__":
    complet = "--complet" in sys.argv[1:]
    for chemin in (a for a in sys.argv[1:] if a != "--complet"):
        with open(chemin, "rb") as f:
            print("%s %d" % (os.path.basename(chemin), nombre(f.read(), complet)))
