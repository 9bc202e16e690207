"""The model's own reading of a challenge of either kind, and its search: solutions, the fewest
drops, the cuts of the silhouette, the exact chance of a player dropping at random, the tier.

Defi(texte, sorte) reads a saved state as a challenge of kind "simple" or "deux-temps":
- simple: the starting pieces lie where the state has them, in game mode; the pieces of play's
  cells are the silhouette;
- deux-temps: the board starts empty in piece-choice mode; the knight's, the princess's and the
  towers' places are marks (only a piece of that kind goes there, either tower at either tower's,
  and no other piece on them); the cells of the cubes with an appendage and of the pieces of play
  are the silhouette; the starting pieces are laid before game mode, the pieces of play after.
A solution is the set of (kind, cells) of the pieces on a board whose marks hold their pieces
and whose other pieces cover exactly the silhouette.

It shares nothing with the C++ code: it plays the model's own `poser` and `retirer` (modele.py)
on the model's own boards, counts cuts by trying every set of footprints, and keeps the chance as
an exact fraction.

Usage: sortes.py [--sorte S] FILE...   prints each file's solutions, fewest drops, cuts, chance,
bits and tier.
"""

import collections
import fractions
import itertools
import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from defis import PasUnDefi, cellules, copie, rotations  # noqa: E402
from modele import Modele  # noqa: E402

JEU = (2, 7, 8, 9)
MARQUEES = (0, 1, 5, 6)
APPENDICES = (3, 4)
ESPECE = {0: "chevalier", 1: "princesse", 2: "cube", 3: "appendice", 4: "appendice", 5: "tour",
          6: "tour", 7: "petit", 8: "petit", 9: "grand"}
# The footprints (largeur, hauteur) of each kind that may fill a silhouette.
EMPREINTES = {"cube": [(1, 1)], "appendice": [(1, 1)], "petit": [(1, 2), (2, 1)],
              "grand": [(1, 3), (3, 1)]}
SEUILS = (2, 4, 7, 10)  # bits where tiers 2 to 5 start


class Defi:
    def __init__(self, texte, sorte="simple"):
        if isinstance(texte, str):
            texte = texte.encode("latin-1")
        etat = Modele(b"", os.devnull, texte)
        sur = [p for p in etat.pieces if p["dans_le_jeu"] == 1]
        if not any(p["id"] in JEU for p in sur):
            raise PasUnDefi()
        self.sorte = sorte
        self.marques = []  # (kind, cells)
        if sorte == "simple":
            self.silhouette = frozenset(c for p in sur if p["id"] in JEU for c in cellules(p))
            self.jouees = {1: JEU}
            m = Modele(b"", os.devnull)
            for p in sorted((p for p in sur if p["id"] not in JEU), key=lambda p: p["ligne"]):
                q = m.pieces[p["id"]]
                q["largeur"], q["hauteur"] = p["largeur"], p["hauteur"]
                m.poser(p["id"], p["rotation"], p["colonne"])
            m.mode = 1
        else:
            self.silhouette = frozenset(c for p in sur if p["id"] in JEU + APPENDICES
                                        for c in cellules(p))
            self.marques = [(ESPECE[p["id"]], frozenset(cellules(p))) for p in sur
                            if p["id"] in MARQUEES]
            especes = {e for e, _ in self.marques}
            self.jouees = {0: tuple(k for k in MARQUEES if ESPECE[k] in especes) + APPENDICES,
                           1: JEU}
            m = Modele(b"", os.devnull)
            m.mode = 0
        self.depart = m
        self.cases_marquees = frozenset(c for _, cs in self.marques for c in cs)

    def permis(self, k, cs, partout=False):
        """Whether the challenge lets piece `k` lie on cells `cs`."""
        if k in MARQUEES:
            return (ESPECE[k], cs) in self.marques
        return not cs & self.cases_marquees and (partout or cs <= self.silhouette)

    def jouees_par(self, m):
        return [k for k in self.jouees.get(m.mode, ()) if self.sorte == "deux-temps" or k in JEU]

    def coups(self, m, retraits=True, partout=False):
        """(move, model) one move away: drops the challenge lets be made, take-offs of the mode's
        pieces, and game mode from piece-choice mode."""
        for k in self.jouees_par(m):
            p = m.pieces[k]
            if not p["dans_le_jeu"]:
                for r in rotations(k) if k in (2, 7, 8, 9) else (0,):
                    largeur, hauteur = m.empreinte(k, r)
                    for c in range(6 - largeur + 1):
                        n = copie(m)
                        q = n.pieces[k]
                        q["largeur"], q["hauteur"] = largeur, hauteur
                        q["rotation"], q["colonne"] = r, c
                        n.poser(k, r, c)
                        if q["dans_le_jeu"] and self.permis(k, frozenset(cellules(q)), partout):
                            yield ("poser", k, r, c), n
            elif retraits:
                n = copie(m)
                n.retirer(n.pieces[k])
                if not n.pieces[k]["dans_le_jeu"]:
                    yield ("retirer", k), n
        # Game mode once every mark holds its piece: after it no starting piece can be dropped,
        # and only they go to marks.
        if m.mode == 0 and 1 in self.jouees and self.marques_tenues(m):
            n = copie(m)
            n.mode = 1
            yield ("jeu",), n

    def marques_tenues(self, m):
        pieces = self.plateau(m)
        return all(marque in pieces for marque in self.marques)

    def posees(self, m):
        return [p for p in m.pieces if p["dans_le_jeu"] and
                any(p["id"] in ks for ks in self.jouees.values())]

    def plateau(self, m):
        """The board as the kinds and cells of the pieces the challenge plays."""
        return frozenset((ESPECE[p["id"]], frozenset(cellules(p))) for p in self.posees(m))

    def reussi(self, m):
        pieces = self.plateau(m)
        if any(marque not in pieces for marque in self.marques):
            return False
        autres = [cs for e, cs in pieces if (e, cs) not in self.marques]
        couvertes = frozenset(c for cs in autres for c in cs)
        return sum(len(cs) for cs in autres) == len(couvertes) and couvertes == self.silhouette


def solutions(d, partout=False):
    """The distinct solutions, breadth first over every move (take-offs too). A board is known
    by its mode and its pieces' kinds and cells, all that the rules look at."""
    cle = lambda m: (m.mode, d.plateau(m))  # noqa: E731
    vus = {cle(d.depart)}
    file = collections.deque([d.depart])
    trouvees = set()
    while file:
        m = file.popleft()
        if d.reussi(m):
            trouvees.add(d.plateau(m))
        for _, n in d.coups(m, partout=partout):
            c = cle(n)
            if c not in vus:
                vus.add(c)
                file.append(n)
    return trouvees


def poses(d):
    """The fewest drops to a solution (game mode costs none), or None."""
    cle = lambda m: (m.mode, d.plateau(m))  # noqa: E731
    meilleur = {cle(d.depart): 0}
    file = collections.deque([(0, d.depart)])
    while file:
        n_poses, m = file.popleft()
        if meilleur.get(cle(m)) != n_poses:
            continue
        if d.reussi(m):
            return n_poses
        for coup, n in d.coups(m, retraits=False):
            cout = 0 if coup[0] == "jeu" else 1
            c = cle(n)
            if c not in meilleur or meilleur[c] > n_poses + cout:
                meilleur[c] = n_poses + cout
                (file.appendleft if cout == 0 else file.append)((n_poses + cout, n))
    return None


def coupes(d):
    """The ways to cut the silhouette into footprints, each kind at most as often as the
    challenge plays pieces of it that no mark holds: for each kind in turn, every set of its
    footprints that overlaps nothing chosen before."""
    nombres = collections.Counter(ESPECE[k] for ks in d.jouees.values() for k in ks
                                  if k not in MARQUEES and (d.sorte == "deux-temps" or k in JEU))
    especes = sorted(nombres)
    places = {e: [frozenset((l + i, c + j) for i in range(h) for j in range(w))
                  for w, h in EMPREINTES[e] for l in range(6) for c in range(6)] for e in especes}
    places = {e: [cs for cs in ps if cs <= d.silhouette] for e, ps in places.items()}

    def compter(i, prises):
        if i == len(especes):
            return 1 if prises == d.silhouette else 0
        total = 0
        for n in range(nombres[especes[i]] + 1):
            for choix in itertools.combinations(places[especes[i]], n):
                cs = frozenset().union(*choix) if choix else frozenset()
                if sum(len(x) for x in choix) == len(cs) and not cs & prises:
                    total += compter(i + 1, prises | cs)
        return total

    return compter(0, frozenset())


def chance(d):
    """The exact chance that a player who drops at random, each next board alike among those
    that the drops inside the silhouette (the marked pieces at their marks) give, and who goes
    into game mode when no starting piece can be dropped, ends with the challenge solved."""
    memo = {}

    def p(m):
        c = (m.mode, d.plateau(m))
        if c in memo:
            return memo[c]
        if d.reussi(m):
            r = fractions.Fraction(1)
        else:
            suivants = {}
            for coup, n in d.coups(m, retraits=False):
                if coup[0] == "poser":
                    suivants.setdefault((n.mode, d.plateau(n)), n)
            if suivants:
                r = sum((p(n) for n in suivants.values()), fractions.Fraction(0)) / len(suivants)
            elif m.mode == 0 and 1 in d.jouees:
                n = copie(m)
                n.mode = 1
                r = p(n)
            else:
                r = fractions.Fraction(0)
        memo[c] = r
        return r

    return p(d.depart)


def niveau(t, p):
    """The tier of T cuts and chance p, exactly."""
    if t == 0:
        return 0
    if p == 0:
        return 5
    return 1 + sum(1 for s in SEUILS if fractions.Fraction(t) >= p * 2 ** s)


def bits(t, p):
    return math.inf if p == 0 else math.log2(t) - math.log2(p)


def resoudre(texte, sorte="simple"):
    """{solutions, poses, coupes, chance, niveau} of a challenge."""
    d = Defi(texte, sorte)
    s = solutions(d)
    r = {"solutions": s, "poses": poses(d), "coupes": 0, "chance": fractions.Fraction(0),
         "niveau": 0, "defi": d}
    if s:
        r["coupes"] = coupes(d)
        r["chance"] = chance(d)
        r["niveau"] = niveau(r["coupes"], r["chance"])
    return r


if __name__ == "__main__":
    args = sys.argv[1:]
    sorte = "simple"
    if args[:1] == ["--sorte"]:
        sorte, args = args[1], args[2:]
    for chemin in args:
        with open(chemin, "rb") as f:
            r = resoudre(f.read(), sorte)
        print("%s solutions %d poses %s coupes %d chance %s bits %.2f niveau %d"
              % (os.path.basename(chemin), len(r["solutions"]), r["poses"], r["coupes"],
                 r["chance"], bits(r["coupes"], r["chance"]) if r["solutions"] else 0,
                 r["niveau"]))
