"""Independent model of which saved states the program opens, written from the rules alone.

accepte(octets) -> str or None: None when the bytes are a state that the program itself could
have written, else what is wrong. It shares nothing with the C++ code; its board check lays the
pieces again in a valid order (starting pieces first, lower before higher) where the program
takes them off.
"""

import os
import re
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from modele import DEPART, ESCALIERS, NOMS, Modele  # noqa: E402

CHAMPS = ["id", "nom", "rotation", "rotation_possible", "dans_le_jeu", "piece_de_depart",
          "colonne", "ligne", "largeur", "hauteur", "piece_solution", "priorite_solution"]
ACTION = ["choix_piece", "choix_rotation", "choix_position_colonne", "choix_mode_de_jeu",
          "choix_enlever_ou_ajouter_piece"]
NOMBRE = re.compile(rb"[+-]?[0-9]+\Z")


def lignes_de(octets):
    if not octets:
        return []
    morceaux = octets.split(b"\n")
    fin = octets.endswith(b"\n")
    if fin:
        morceaux.pop()  # the last line end is optional, not one more line
    lignes = []
    for i, m in enumerate(morceaux):
        if (i < len(morceaux) - 1 or fin) and m.endswith(b"\r"):
            m = m[:-1]
        lignes.append(m.strip(b" \t"))
    return lignes


def attendues():
    """(tag, kind) for each line: kind None for a fixed line, 'n' a number, 's' the name."""
    t = [(b"<jeu>", None)]
    for i in range(10):
        t.append((b"niveau", "n"))
        t.append((b"<piece%d>" % i, None))
        t += [(c.encode(), "s" if c == "nom" else "n") for c in CHAMPS]
        t.append((b"</piece%d>" % i, None))
    t.append((b"<action>", None))
    t += [(c.encode(), "n") for c in ACTION]
    t += [(b"</action>", None), (b"</jeu>", None)]
    return t


def accepte(octets):
    lignes = lignes_de(octets)
    modele = attendues()
    if len(lignes) != len(modele):
        return "%d lines" % len(lignes)
    valeurs = []
    for n, (ligne, (balise, sorte)) in enumerate(zip(lignes, modele), 1):
        if sorte is None:
            if ligne != balise:
                return "line %d" % n
            continue
        m = re.fullmatch(rb"<%s>(.*)</%s>" % (balise, balise), ligne, re.S)
        if m is None:
            return "line %d" % n
        v = m.group(1)
        if sorte == "n":
            if not NOMBRE.match(v) or not -2**31 <= int(v) < 2**31:
                return "line %d: number" % n
            v = int(v)
        valeurs.append(v)
    niveaux = valeurs[0:130:13]
    if len(set(niveaux)) != 1:
        return "levels"
    pieces = []
    for i in range(10):
        p = dict(zip(CHAMPS, valeurs[13 * i + 1:13 * i + 13]))
        pieces.append(p)
        esc = i in ESCALIERS
        if (p["id"], p["nom"], p["rotation_possible"], p["piece_de_depart"], p["piece_solution"],
                p["priorite_solution"]) != (i, NOMS[i], 1 if esc else 0, 1 if i in DEPART else 0,
                                            -1, -1):
            return "catalogue of %d" % i
        if (esc and not 1 <= p["rotation"] <= 6) or (not esc and p["rotation"] != 0):
            return "rotation of %d" % i
        if p["dans_le_jeu"] not in (0, 1):
            return "dans_le_jeu of %d" % i
        m = Modele(b"", "/")
        l_r, h_r = m.empreinte(i, p["rotation"])
        if p["dans_le_jeu"] == 1:
            if (p["largeur"], p["hauteur"]) != (l_r, h_r):
                return "footprint of %d" % i
            if not (0 <= p["colonne"] <= 6 - l_r and 0 <= p["ligne"] <= 6 - h_r):
                return "off the board: %d" % i
        else:
            if p["ligne"] != -1:
                return "row of %d" % i
            possibles = {m.empreinte(i, r) for r in ((1, 3) if esc else (0,))}
            e = (p["largeur"], p["hauteur"])
            if e != (-1, -1) and e not in possibles:
                return "footprint of %d" % i
            if p["colonne"] != -1 and (e == (-1, -1) or not 0 <= p["colonne"] <= 6 - l_r):
                return "column of %d" % i
    action = dict(zip(ACTION, valeurs[130:]))
    if action["choix_mode_de_jeu"] != 4:
        return "mode"
    if action["choix_enlever_ou_ajouter_piece"] not in (-1, 0, 1):
        return "add or remove"
    if not -1 <= action["choix_rotation"] <= 6:
        return "rotation choice"
    # The board: laid again piece by piece, starting pieces first, lower before higher.
    m = Modele(b"", "/")
    poses = sorted((p for p in pieces if p["dans_le_jeu"] == 1),
                   key=lambda p: (1 - p["piece_de_depart"], p["ligne"]))
    cases = set()
    for p in poses:
        for i in range(p["hauteur"]):
            for j in range(p["largeur"]):
                if (p["ligne"] + i, p["colonne"] + j) in cases:
                    return "two pieces in a cell"
                cases.add((p["ligne"] + i, p["colonne"] + j))
    for p in poses:
        q = m.pieces[p["id"]]
        m.poser(p["id"], p["rotation"], p["colonne"])
        if q["dans_le_jeu"] != 1 or q["ligne"] != p["ligne"]:
            return "piece %d cannot lie there" % p["id"]
    return None
