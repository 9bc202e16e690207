#!/usr/bin/env python3
"""Every key of the table of commands, sent to the full-screen game through a pseudo-terminal,
does what its row says: the table comes from the program itself (`plateau --commandes`), so a key
added to it or taken from it is tried here.

Usage: ecran_touches.py PROGRAM
"""

import json
import os
import subprocess
import sys
import tempfile

sys.dont_write_bytecode = True

from constats import conclure, verifier
from ecran_pty import (BAS, DROITE, ESC, GAUCHE, HAUT, case, colonne_du_curseur, message, partie,
                       piece_choisie)

# The table's names of keys, as a terminal in keypad mode sends them.
SEQUENCES = {
    "Gauche": GAUCHE, "Droite": DROITE, "Haut": HAUT, "Bas": BAS, "Entrée": "\r", "Espace": " ",
    "Suppr": ESC + "[3~", "Échap": ESC, "Ctrl-R": "\x12", "Ctrl-C": "\x03",
}


def sequence(touche):
    return SEQUENCES.get(touche, touche)


# For each command: the keys to press first, then a check of the screen after the command's key
# (p, key) -> (true or false, what was seen).
ATTENTES = {
    "colonne_gauche": (["l", "l", "l"], lambda p, t: (colonne_du_curseur(p) == 2,
                                                      colonne_du_curseur(p))),
    "colonne_droite": ([], lambda p, t: (colonne_du_curseur(p) == 1, colonne_du_curseur(p))),
    # Piece-choice mode plays 0, 1, 3, 4, 5 and 6: before the knight comes the second tower.
    "piece_precedente": ([], lambda p, t: (piece_choisie(p) == 6, piece_choisie(p))),
    "piece_suivante": ([], lambda p, t: (piece_choisie(p) == 1, piece_choisie(p))),
    "choisir_piece": ([], lambda p, t: (piece_choisie(p) == int(t) if int(t) in (0, 1, 3, 4, 5, 6)
                                        else "ne se joue pas dans ce mode" in message(p),
                                        (piece_choisie(p), message(p)))),
    "tourner": (["m", "9"], lambda p, t: (any("Rotation : 2 (haut droite)" in l
                                              for l in p.texte().split("\n")), message(p))),
    "poser": ([], lambda p, t: (case(p, 0, 0) == "Ch" and case(p, 1, 0) == "Ch",
                                case(p, 0, 0))),
    "retirer": (["\r", "0"], lambda p, t: (case(p, 0, 0) != "Ch" and "retiré" in message(p),
                                      message(p))),
    "mode_jeu": ([], lambda p, t: ("en jeu" in p.ligne(0), p.ligne(0))),
    "annuler": (["\r"], lambda p, t: (case(p, 0, 0) != "Ch" and "Annulé" in message(p),
                                      message(p))),
    "retablir": (["\r", "u"], lambda p, t: (case(p, 0, 0) == "Ch" and "Rétabli" in message(p),
                                            message(p))),
    "enregistrer": ([], lambda p, t: ("Nom du fichier" in message(p), message(p))),
    "ouvrir": ([], lambda p, t: ("Ouvrir le fichier" in message(p), message(p))),
    "nouvelle_partie": ([], lambda p, t: ("Recommencer ? (o/n)" in message(p), message(p))),
    "aide": ([], lambda p, t: aide(p)),
    "quitter": ([], lambda p, t: (p.p.poll() is not None, p.p.poll())),
    # Out of a challenge, the hint and the code say what they are for.
    "indice": ([], lambda p, t: ("Pas de défi en cours" in message(p), message(p))),
    "partager": ([], lambda p, t: ("Pour partager un défi" in message(p), message(p))),
    # A challenge's own commands: in free play restarting one says where it serves, and n is
    # the new game's.
    "recommencer": ([], lambda p, t: ("Cette commande sert dans un défi." in message(p),
                                      message(p))),
    "defi_suivant": ([], lambda p, t: ("Recommencer ? (o/n)" in message(p), message(p))),
    "liste": ([], lambda p, t: ("Cette commande sert dans un défi." in message(p), message(p))),
    # The pack takes a challenge played or made: free play says where it serves.
    "ajouter_au_pack": ([], lambda p, t: ("Cette commande sert" in message(p), message(p))),
}


def aide(p):
    """The help's first page lists the keys that serve here, with what each does (the key line
    has no room for all); ? again shows the pieces and the rules."""
    touches = p.texte()
    premiere = (p.ligne(0).startswith("Les touches d'ici") and "Entrée ou Espace" in touches and
                "pose la pièce choisie dans la colonne du curseur" in touches and
                "U ou Ctrl-R" in touches and "dans un défi" not in touches)
    p.touches("?")
    return premiere and p.voir("Les six rotations d'un escalier", 5), (touches, p.ligne(0))


def main():
    programme = os.path.abspath(sys.argv[1])
    table = json.loads(subprocess.run([programme, "--commandes"], capture_output=True,
                                      check=True).stdout)
    # The rows of a game, free or a challenge; the list's are another context's.
    rangs = [c for c in table["commandes"]
             if c["ecran"] and {"jeu_libre", "defi"} & set(c["contextes"])]
    verifier(sorted(c["nom"] for c in rangs) == sorted(ATTENTES),
             "the table's commands and this test's differ: %s" % [c["nom"] for c in rangs])
    with tempfile.TemporaryDirectory(prefix="plateau-touches-") as d:
        for c in rangs:
            if c["nom"] not in ATTENTES:
                continue
            avant, attente = ATTENTES[c["nom"]]
            for touche in c["touches"]:
                p = partie(programme, d)
                p.touches(*avant)
                p.touches(sequence(touche))
                if c["nom"] == "quitter":
                    try:
                        p.p.wait(timeout=5)
                    except subprocess.TimeoutExpired:
                        pass
                ok, vu = attente(p, touche)
                verifier(ok, "%s by %r: the screen shows %r" % (c["nom"], touche, vu))
                if p.p.poll() is None:
                    p.touches(ESC, ESC)  # out of a prompt or the help
                    p.touches("q", "o")
                statut, _ = p.finir()
                verifier(statut is not None, "%s by %r: the program did not end" % (c["nom"], touche))
        verifier(os.listdir(d) == [], "the keys left files: %s" % os.listdir(d))
    return conclure("the screen's keys")


if __name__ == "__main__":
    sys.exit(main())
