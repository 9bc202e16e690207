#!/usr/bin/env python3
"""The challenges at the full-screen game, as a player meets them: `plateau --defi [DEFI]` in a
pseudo-terminal read by a terminal emulator (pyte).

Usage: ecran_defis.py PROGRAM PACK_DIR

- the pack's list: its 60 challenges one under the other, scrolled, each with its tier, par, the
  best and its mark, chosen by the table's keys, by number or by a click, the chosen one drawn
  beside (its silhouette, its marks); q and Escape from a challenge back to the list, asking in
  the pilot's words when it was begun and not solved; q in the list quits;
- the silhouette drawn in the cells, exactly the challenge's, with 256 colours, 8 (TERM=xterm)
  and none, and still seen under the hint's ghost; in two stages the marks outlined in their
  piece's colour, under the ghost too;
- solving by the hints: the message with its count, undo and redo, the next challenge by n, the
  progress file written as the pilot's record (moves, tier, par, mark), kept across games, a
  record bettered or not;
- the hint that names the piece to take off first; the code on the message line; a challenge by
  its code or its file, and one that is not the pack's, named by its code;
- a damaged progress file put aside and said so, one that cannot be read left alone; a FIFO, or
  a link to the terminal, to standard input or to standard error, in its place: the first screen
  within a second, the thing put aside and said so; no XDG_STATE_HOME nor HOME to keep it in
  (unset, empty, relative, a home that does not exist): said, nothing made, the game played;
- a refused challenge, no terminal, quitting as in free play, too small a window.
"""

import glob
import os
import re
import subprocess
import sys
import tempfile

sys.dont_write_bytecode = True

from constats import conclure, verifier
from ecran_pty import (CTRL_C, Terminal, case, clic, colonne_du_curseur, geometrie, message,
                       voir_message)

ESC = "\x1b"
TAILLE_PACK = 60
NIVEAUX = ("facile", "moyen", "difficile", "expert", "maître")
Y_LISTE = 4  # the list's first entry, under the title, the record's two lines and the heads
X_DESSIN = 50  # where the chosen challenge is drawn beside the list
MARQUES = {1: 0, 2: 1, 6: 5, 7: 6}  # the display's codes of the marked pieces, and their ids
COURTS = {0: "Ch", 1: "Pr", 5: "T1", 6: "T2"}


def niveau(n):
    return NIVEAUX[(n - 1) * len(NIVEAUX) // TAILLE_PACK]


def ligne_du_progres(code, coups, palier, par, mention, indice=True):
    """A challenge's line in the progress file, as the pilot's record writes it."""
    return "defi %s coups %d palier %d par %d %s %s\n" % (
        code, coups, palier, par, mention, "avec-indice" if indice else "sans-indice")


class Jeu:
    """What every run shares: the program, the pack's files, the folder to run in."""

    def __init__(self, programme, pack, dossier):
        self.programme, self.pack, self.dossier = programme, pack, dossier
        self.n = 0

    def fichier(self, n):
        """Challenge n's file: defi-NN.xml, or defi-NN-KIND.xml for another kind than one stage."""
        return sorted(glob.glob(os.path.join(self.pack, "defi-%02d*.xml" % n)))[0]

    def resolution(self, fichier):
        """(the fewest drops, the first drop as (piece, rotation, column)) by --resoudre."""
        lignes = subprocess.run([self.programme, "--resoudre", fichier], capture_output=True,
                                check=True, text=True).stdout.splitlines()
        poses = int(next(l for l in lignes if l.startswith("poses ")).split()[1])
        premiere = tuple(int(v) for v in lignes[lignes.index("poses %d" % poses) + 1].split())
        return poses, premiere

    def code(self, fichier):
        return subprocess.run([self.programme, "--code", fichier], capture_output=True,
                              check=True, text=True).stdout.strip()

    def etat(self):
        """A state folder of its own, not made yet: the program makes what it needs."""
        self.n += 1
        return os.path.join(self.dossier, "etat%d" % self.n)

    def lancer(self, args, etat, attendre=True, **options):
        """The program started; with `attendre`, once its first screen is whole (the key line
        at its bottom has come, after all the rest)."""
        t = Terminal(self.programme, args, self.dossier, etat, **options)
        if attendre:
            t.voir("q quitter")
        return t


def codes_du_plateau(jeu, fichier):
    """The dialogue's display of a state file: {(row, column): cell code}."""
    sortie = subprocess.run([jeu.programme, fichier], stdin=subprocess.DEVNULL,
                            capture_output=True, check=True, text=True).stdout.split("\n")
    return {(5 - i, colonne): int(c) for i in range(6) for colonne, c in enumerate(sortie[i].split())}


def silhouette(jeu, fichier):
    """The challenge's cells, from the dialogue's display of its file: those of the pieces of
    play (the cube, 3, and the staircases, 8 to 28); in two stages those of the cubes with an
    appendage (4 and 5) too."""
    deux = "deux-temps" in fichier
    return {k for k, code in codes_du_plateau(jeu, fichier).items()
            if code == 3 or 8 <= code <= 28 or (deux and code in (4, 5))}


def marques(jeu, fichier):
    """In two stages, the marks: {(row, column): the id of the piece that goes there}."""
    if "deux-temps" not in fichier:
        return {}
    return {k: MARQUES[code] for k, code in codes_du_plateau(jeu, fichier).items()
            if code in MARQUES}


def cellule(t, ligne, colonne):
    """The characters of one board cell, row after row."""
    lc, hc, x0, y0 = geometrie(t.ecran.columns, t.ecran.lines)
    haut = y0 + (5 - ligne) * hc
    return [t.ecran.buffer[haut + i][x0 + colonne * lc + k]
            for i in range(hc) for k in range(lc)]


def hachees(t):
    return {(l, c) for l in range(6) for c in range(6)
            if any(x.data == "╱" for x in cellule(t, l, c))}


def titre(t):
    return t.ligne(0)


def resoudre_par_indices(t, au_plus=14):
    """Hint, then the drop it shows (or game mode, in two stages, when the hint says so), until
    the challenge is solved: the final message."""
    for _ in range(au_plus):
        t.touches("i")
        if not voir_message(t, "Indice :"):
            return "no hint: " + message(t)
        if "passez en jeu" in message(t):
            t.touches("m")
            if not voir_message(t, "En jeu"):
                return "no game mode: " + message(t)
            continue
        t.touches("\r")
        if not t.attendre(lambda: "posé" in message(t) or "réussi" in message(t)):
            return "no drop: " + message(t)
        if "Défi réussi" in message(t):
            return message(t)
    return message(t)


def retirer_la_piece_posee(t):
    """Chooses the one piece of play on the board (the mode's pieces are in brackets in the
    panel) and takes it off."""
    ligne = next((l for l in t.texte().split("\n") if "sur le plateau" in l and "[" in l), "")
    if "[" in ligne:
        t.touches(ligne.split("[")[1][0], "x")
    return voir_message(t, "retiré")


def lire(chemin):
    with open(chemin, encoding="utf-8") as f:
        return f.read()


def entree(t, n):
    """The list's line for challenge n, past the cursor's column, and whether the cursor is on
    it; None when it is out of sight."""
    for y in range(Y_LISTE, t.ecran.lines - 4):
        ligne = t.ligne(y)[:48]
        mots = ligne[1:].split()
        if mots and mots[0] == str(n):
            return ligne[1:].rstrip(), ligne[0] == ">"
    return None


def choisi(t):
    """The challenge under the list's cursor."""
    for y in range(Y_LISTE, t.ecran.lines - 4):
        ligne = t.ligne(y)
        if ligne.startswith(">"):
            return int(ligne[1:].split()[0])
    return None


def dessin_de_la_liste(t):
    """The chosen challenge as the list draws it beside its entries, cell by cell (4 x 2):
    (the hatched cells, {cell: the mark's short name} for the outlined ones)."""
    hachees, marquees = set(), {}
    for l in range(6):
        for c in range(6):
            haut = Y_LISTE + (5 - l) * 2
            cs = [t.ecran.buffer[haut + i][X_DESSIN + c * 4 + k] for i in range(2) for k in range(4)]
            texte = "".join(x.data for x in cs)
            if "╱" in texte:
                hachees.add((l, c))
            if any(b in texte for b in "┌┐└┘│─"):
                marquees[(l, c)] = texte[5:7]
    return hachees, marquees


def liste(jeu):
    etat = jeu.etat()
    pars = [jeu.resolution(jeu.fichier(n))[0] for n in range(1, TAILLE_PACK + 1)]
    t = jeu.lancer(["--defi"], etat)
    verifier(t.voir("plateau — les défis — 0 réussi sur %d" % TAILLE_PACK), "list: %r" % titre(t))
    verifier("Série : 0 · aucun défi réussi" in t.ligne(1), "list: the record %r" % t.ligne(1))
    verifier(choisi(t) == 1, "list: the cursor is not on the first challenge")
    # Every entry, seen by going down the list as it scrolls: number, tier, par, still to do.
    vues = {}
    for _ in range(TAILLE_PACK):
        for n in range(1, TAILLE_PACK + 1):
            e = entree(t, n)
            if e:
                vues[n] = e[0].split()
        t.touches("j")
    for n in range(1, TAILLE_PACK + 1):
        verifier(vues.get(n) == [str(n), niveau(n), str(pars[n - 1]), "à", "faire"],
                 "list: challenge %d shows %r" % (n, vues.get(n)))
    verifier(choisi(t) == TAILLE_PACK and entree(t, 1) is None,
             "list: at its end the list does not scroll: %r" % choisi(t))
    # The table's keys: up and down, a page by left and right, digits making a number.
    rangs = 24 - Y_LISTE - 4
    for touches, voulu in ((["g"], TAILLE_PACK), (["k"], TAILLE_PACK - 1),
                           (["h"], TAILLE_PACK - 1 - rangs), (["l"], TAILLE_PACK - 1),
                           (["1", "2"], 12), (["3", "6"], 36), (["6", "7"], 7), (["0"], 7),
                           (["9"], 9), (["\x1bOA"], 8), (["\x1bOB", "\x1bOB"], 10)):
        t.touches(*touches)
        verifier(t.attendre(lambda: choisi(t) == voulu, 5),
                 "list: after %r the cursor is on %r, not %d" % (touches, choisi(t), voulu))
        verifier(entree(t, voulu) is not None and entree(t, voulu)[1],
                 "list: the chosen %d is out of sight" % voulu)
        if touches == ["g"]:
            verifier("Touche inconnue" in message(t), "list: an unknown key says %r" % message(t))
    # A key that serves puts the unknown one's refusal away.
    verifier("Touche inconnue" not in message(t), "list: the refusal stays: %r" % message(t))
    # The chosen one drawn beside: its silhouette; in two stages its marks, outlined and named.
    for n in (10, 50):
        t.touches(*str(n))
        fichier = jeu.fichier(n)
        voulu = (silhouette(jeu, fichier), {k: COURTS[v] for k, v in marques(jeu, fichier).items()})
        verifier(t.attendre(lambda: dessin_de_la_liste(t) == voulu, 5),
                 "list: challenge %d drawn %s, not %s" % (n, dessin_de_la_liste(t), voulu))
        verifier(("en deux temps" in t.texte()) == (n == 50), "list: challenge %d's kind" % n)
    t.touches("9", "\r")
    verifier(t.attendre(lambda: "plateau — défi 9" in titre(t) and "Défi 9 — facile" in t.texte()),
             "list: Enter does not play the ninth: %r" % titre(t))
    # Not begun, q goes back to the list at once, its cursor on the challenge left; begun,
    # Escape asks in the pilot's words, Escape keeps it, Enter goes back.
    t.touches("q")
    verifier(t.voir("les défis") and choisi(t) == 9, "list: q from a challenge: %r" % titre(t))
    t.touches("\r", "2", "\r")
    verifier(voir_message(t, "Le cube est posé"), "list: the cube %r" % message(t))
    t.touches(ESC)
    question = ("Revenir à la liste des défis ? Celui-ci n'est pas réussi. Entrée : Revenir à la "
                "liste · Échap : Continuer ce défi")
    verifier(voir_message(t, question), "list: Escape in a begun challenge says %r" % message(t))
    t.touches(ESC)
    verifier(voir_message(t, "Le défi continue.") and "défi 9" in titre(t),
             "list: the question declined: %r, %r" % (message(t), titre(t)))
    t.touches("q")
    verifier(voir_message(t, question), "list: q in a begun challenge says %r" % message(t))
    t.touches("\r")
    verifier(t.voir("les défis") and choisi(t) == 9, "list: back after yes: %r" % titre(t))
    # Chosen again, it starts afresh.
    t.touches("\r")
    verifier(t.attendre(lambda: "défi 9 — 0 coup" in titre(t)), "list: afresh %r" % titre(t))
    t.touches("q", "q")
    statut, modes = t.finir()
    verifier(statut == 0 and modes == t.modes_avant,
             "list: q in the list: status %r" % statut)
    verifier(not os.path.exists(etat), "list: a challenge not solved made %s" % etat)
    # A click on an entry plays it.
    t = jeu.lancer(["--defi"], etat)
    t.voir("les défis")
    clic(t, Y_LISTE + 4, 10)
    verifier(t.attendre(lambda: "plateau — défi 5" in titre(t) and
                        "Défi 5 — facile" in t.texte()),
             "list: a click does not play the fifth: %r" % titre(t))
    t.touches(CTRL_C)
    verifier(t.finir()[0] == 0, "list: Ctrl-C in a challenge not begun does not quit")
    # Too small a window: the notice, and nothing but quitting acts.
    t = jeu.lancer(["--defi"], etat, attendre=False, colonnes=70, lignes=20)
    verifier(t.voir("Agrandissez la fenêtre (80 x 24 au moins)"), "list at 70 x 20: %r" % t.texte())
    t.touches("\r", "5")
    t.attendre()
    t.taille(80, 24)
    verifier(t.voir("q quitter") and "les défis" in titre(t), "list back at 80 x 24: %r" % t.texte())
    verifier(choisi(t) == 1, "list: keys behind the notice acted: %r" % t.texte())
    t.touches(CTRL_C)
    verifier(t.finir()[0] == 0, "list: Ctrl-C does not quit")
    # The chosen one is drawn alike with eight colours and none.
    fichier = jeu.fichier(50)
    voulu = (silhouette(jeu, fichier), {k: COURTS[v] for k, v in marques(jeu, fichier).items()})
    for term, couleur in (("xterm", True), ("xterm-256color", False)):
        t = jeu.lancer(["--defi"], etat, term=term, couleur=couleur)
        t.touches("5", "0")
        verifier(t.attendre(lambda: dessin_de_la_liste(t) == voulu, 5),
                 "list (%s%s): challenge 50 drawn %s" % (term, "" if couleur else ", NO_COLOR",
                                                         dessin_de_la_liste(t)))
        t.touches("q")
        t.finir()
    # A larger window shows more of the list, and larger cells.
    t = jeu.lancer(["--defi"], etat, colonnes=120, lignes=40)
    verifier(t.voir("les défis") and entree(t, 40 - Y_LISTE - 4) is not None,
             "list at 120 x 40: %r" % t.texte())
    t.touches("\r")
    verifier(t.attendre(lambda: "défi 1" in titre(t)), "list at 120 x 40: %r" % titre(t))
    t.touches("q", "q")
    verifier(t.finir()[0] == 0, "list at 120 x 40: did not end")


def silhouettes(jeu):
    for n in (30, 50):
        fichier = jeu.fichier(n)
        voulue = silhouette(jeu, fichier)
        marquees = marques(jeu, fichier)
        for colonnes, lignes, term, couleur in ((80, 24, "xterm-256color", True),
                                                (120, 40, "xterm-256color", True),
                                                (80, 24, "xterm", True), (100, 30, "xterm", True),
                                                (80, 24, "xterm-256color", False)):
            quoi = "silhouette of %d (%d x %d, %s%s)" % (n, colonnes, lignes, term,
                                                          "" if couleur else ", NO_COLOR")
            t = jeu.lancer(["--defi", fichier], jeu.etat(), colonnes=colonnes, lignes=lignes,
                           term=term, couleur=couleur)
            verifier(t.voir("plateau — défi %d" % n), "%s: %r" % (quoi, titre(t)))
            verifier(t.attendre(lambda: hachees(t) == voulue, 5),
                     "%s: hatched %s, not %s" % (quoi, sorted(hachees(t)), sorted(voulue)))
            # The panel lists the pieces that the challenge plays, by their everyday names.
            noms = ["Cube", "Petit escalier 1", "Petit escalier 2", "Grand escalier"]
            if marquees:
                noms += ["Chevalier", "Princesse", "Cube à appendice 1", "Tour 2"]
            verifier(all(x in t.texte() for x in noms) and
                     ("Chevalier" in t.texte()) == bool(marquees) and "_" not in t.texte(),
                     "%s: the panel %r" % (quoi, t.texte()))
            # A colour of its own: none of the pieces' (their swatches in the panel).
            lc, hc, x0, y0 = geometrie(colonnes, lignes)
            x_panneau = x0 + 6 * lc + 4
            lignes_des_pieces = [y for y in range(6, 16) if t.ligne(y)[x_panneau + 1:].startswith("[")
                                 or t.ligne(y)[x_panneau + 1:x_panneau + 4].strip().isdigit()]
            fonds = {t.ecran.buffer[y][x_panneau + 5].bg for y in lignes_des_pieces}
            encres = {t.ecran.buffer[y][x_panneau + 5].fg for y in lignes_des_pieces}
            hachure = [x for l, c in voulue for x in cellule(t, l, c) if x.data == "╱"]
            if couleur and term == "xterm-256color":
                verifier(len(fonds) == len(lignes_des_pieces) and
                         all(x.fg not in fonds | {"default"} for x in hachure),
                         "%s: the hatching's colour %s is a piece's (%s)"
                         % (quoi, hachure[0].fg if hachure else None, fonds))
            elif couleur:
                verifier(len(fonds | encres) > 3 and all(x.fg != "default" for x in hachure),
                         "%s: the hatching has no colour" % quoi)
            # No piece's cell is hatched: the pattern is the silhouette's alone.
            for l in range(6):
                for c in range(6):
                    if case(t, l, c).strip() not in ("", "·") and (l, c) not in voulue:
                        verifier(all(x.data != "╱" for x in cellule(t, l, c)),
                                 "%s: a piece's cell (%d, %d) is hatched" % (quoi, l, c))
            # The knight, chosen first, in column 0 over another piece's mark: refused, so no
            # ghost there (the page draws none either); and each mark's own name readable.
            if marquees.get((0, 0)) not in (None, 0):
                verifier(all(x.data != "░" for l in range(6) for x in cellule(t, l, 0)),
                         "%s: a ghost over another's mark in column 0" % quoi)
            for (l, c), piece in marquees.items():
                verifier(COURTS[piece] in "".join(x.data for x in cellule(t, l, c)),
                         "%s: under the ghost, mark (%d, %d) shows %r"
                         % (quoi, l, c, [x.data for x in cellule(t, l, c)]))
            # Each mark outlined, its piece named in it, in that piece's colour (its swatch); the
            # chosen piece's ghost moved to a column without marks.
            if marquees:
                libre = next(c for c in range(6) if not {(0, c), (1, c)} & set(marquees))
                t.touches(*["l"] * libre)
                t.attendre(lambda: colonne_du_curseur(t) == libre, 5)
            for (l, c), piece in marquees.items():
                cs = cellule(t, l, c)
                traits = [x for x in cs if x.data and x.data in "┌┐└┘│─"]
                verifier(traits and COURTS[piece] in "".join(x.data for x in cs),
                         "%s: mark (%d, %d) shows %r" % (quoi, l, c, [x.data for x in cs]))
                y = next((y for y in lignes_des_pieces
                          if t.ligne(y)[x_panneau + 5:x_panneau + 7] == COURTS[piece]), None)
                if couleur and y is not None:
                    teinte = t.ecran.buffer[y][x_panneau + 5].bg
                    verifier(all(x.fg == teinte for x in traits),
                             "%s: mark (%d, %d) in %s, not its piece's %s"
                             % (quoi, l, c, {x.fg for x in traits}, teinte))
                elif not couleur:
                    verifier(all(x.bold for x in traits), "%s: mark (%d, %d) not bold" % (quoi, l, c))
            # Under the hint's ghost the silhouette, and the marks' outlines, still show.
            t.touches("i")
            verifier(voir_message(t, "Indice :"), "%s: hint %r" % (quoi, message(t)))
            fantomes = {(l, c) for l in range(6) for c in range(6) if case(t, l, c).startswith("~")
                        or any(x.data == "░" for x in cellule(t, l, c))}
            verifier(fantomes and fantomes <= voulue | set(marquees),
                     "%s: the hint's ghost lies at %s" % (quoi, fantomes))
            for l, c in fantomes:
                cs = [x.data for x in cellule(t, l, c)]
                sous = "╱" if (l, c) in voulue else "┌┐└┘│─"
                verifier("░" in cs and any(x in sous for x in cs),
                         "%s: ghost cell (%d, %d) shows %r" % (quoi, l, c, cs))
            verifier(hachees(t) == voulue, "%s: with the ghost, hatched %s" % (quoi, sorted(hachees(t))))
            t.touches("q")
            verifier(t.finir()[0] == 0, "%s: did not end" % quoi)


def progres(jeu):
    etat = jeu.etat()
    fichier = os.path.join(etat, "plateau", "defis")
    code13, code14 = jeu.code(jeu.fichier(13)), jeu.code(jeu.fichier(14))
    par13, par14 = jeu.resolution(jeu.fichier(13))[0], jeu.resolution(jeu.fichier(14))[0]
    coups = lambda n: "%d coup%s" % (n, "s" if n > 1 else "")  # noqa: E731
    t = jeu.lancer(["--defi", jeu.fichier(13)], etat)
    verifier(t.voir("plateau — défi 13"), "progress: %r" % titre(t))
    fin = resoudre_par_indices(t)
    verifier(fin.startswith("Défi réussi en %s" % coups(par13)) and
             "n : le défi suivant." in fin, "progress: solving the 13th says %r" % fin)
    verifier("réussi" in titre(t), "progress: the title %r" % titre(t))
    verifier(os.path.exists(fichier) and
             lire(fichier) == "plateau-defis 2\n" + ligne_du_progres(code13, par13, 2, par13,
                                                                      "au-par"),
             "progress: the file holds %r" % (lire(fichier) if os.path.exists(fichier) else None))
    for dossier in (etat, os.path.dirname(fichier)):
        verifier(os.stat(dossier).st_mode & 0o777 == 0o700,
                 "progress: %s made with mode %o" % (dossier, os.stat(dossier).st_mode & 0o777))
    # Undo takes the success back, redo gives it again with its count.
    t.touches("u")
    verifier(t.attendre(lambda: "Annulé" in message(t) and "réussi" not in titre(t)),
             "progress: undo leaves %r, %r" % (titre(t), message(t)))
    t.touches("U")
    verifier(voir_message(t, "Défi réussi en %s" % coups(par13)),
             "progress: redo says %r" % message(t))
    # n: the next one of the pack.
    t.touches("n")
    verifier(t.voir("plateau — défi 14"), "progress: n after a success gives %r" % titre(t))
    # Solved the long way: one drop taken off again, two more moves.
    t.touches("i")
    voir_message(t, "Indice :")
    t.touches("\r")
    voir_message(t, "posé")
    t.touches("u", "U")
    voir_message(t, "Rétabli")
    verifier(retirer_la_piece_posee(t), "progress: taking off says %r" % message(t))
    fin = resoudre_par_indices(t)
    verifier(fin.startswith("Défi réussi en %s" % coups(par14 + 2)),
             "progress: the long way says %r" % fin)
    t.touches("q")
    verifier(t.finir()[0] == 0, "progress: q on a solved challenge does not quit at once")
    attendu = sorted([ligne_du_progres(code13, par13, 2, par13, "au-par"),
                      ligne_du_progres(code14, par14 + 2, 2, par14, "reussi")])
    verifier(lire(fichier) == "plateau-defis 2\n" + "".join(attendu),
             "progress: the file %r" % lire(fichier))
    # Again, the short way: the record is bettered; then the long way: it stays.
    for touches, dit, record in (([], "Record battu : %s avant." % coups(par14 + 2), par14),
                                 (["x"], "Le record reste %s." % coups(par14), par14)):
        t = jeu.lancer(["--defi", code14], etat)
        verifier(t.voir("plateau — défi 14"), "progress: by its code %r" % titre(t))
        verifier(t.voir("Record : "), "progress: the panel does not show the record")
        if touches:
            t.touches("i")
            voir_message(t, "Indice :")
            t.touches("\r")
            voir_message(t, "posé")
            verifier(retirer_la_piece_posee(t), "progress: taking off says %r" % message(t))
        fin = resoudre_par_indices(t)
        verifier(dit in fin, "progress: %r, not %r" % (fin, dit))
        t.touches("q")
        t.finir()
        verifier(ligne_du_progres(code14, record, 2, par14, "au-par") in lire(fichier),
                 "progress: after %r the file %r" % (dit, lire(fichier)))
    # Kept across games: the list says so, each one's best against its par and its mark, in
    # the mark's colour; the record's line counts them by tier.
    t = jeu.lancer(["--defi"], etat)
    verifier(t.voir("2 réussis sur %d" % TAILLE_PACK), "progress: the list %r" % titre(t))
    verifier("réussis : moyen 2 · au par : 2" in t.ligne(1), "progress: the record %r" % t.ligne(1))
    t.touches("1", "5")
    for n, voulu in ((13, [coups(par13), "au par, indice"]), (14, [coups(par14), "au par, indice"]),
                     (15, ["à faire"])):
        e = entree(t, n)
        mots = e[0].split() if e else []
        verifier(e and " ".join(mots[3:]) == " ".join(voulu),
                 "progress: entry %d %r" % (n, e))
    y = next(y for y in range(Y_LISTE, 20) if t.ligne(y)[1:].split()[:1] == ["13"])
    x = t.ligne(y).index("au par")
    verifier(t.ecran.buffer[y][x].fg not in ("default", t.ecran.buffer[y][2].fg),
             "progress: the mark has no colour of its own")
    t.touches("q")
    t.finir()


def indices_et_codes(jeu):
    etat = jeu.etat()
    # A piece in the way: the hint names the piece to take off first, and chooses it.
    t = jeu.lancer(["--defi", jeu.fichier(1)], etat)
    t.voir("plateau — défi 1")
    t.touches("2", "l", "l", "l", "l", "\r")
    verifier(voir_message(t, "Le cube est posé en colonne 4"), "hint: the cube %r" % message(t))
    t.touches("i")
    verifier(voir_message(t, "Indice : retirez d'abord le cube."), "hint: %r" % message(t))
    verifier(t.attendre(lambda: ">[2]" in t.texte()),
             "hint: the cube is not chosen")
    t.touches("x")
    voir_message(t, "Le cube est retiré")
    t.touches("i")
    _, (piece, rotation, colonne) = jeu.resolution(jeu.fichier(1))
    noms = {2: "le cube", 7: "le petit escalier 1", 8: "le petit escalier 2",
            9: "le grand escalier"}
    verifier(voir_message(t, "Indice : posez %s en colonne %d%s." % (
                 noms[piece], colonne, ", rotation %d" % rotation if rotation else "")),
             "hint after the take-off: %r" % message(t))
    # The code on the message line, as --code gives it.
    t.touches("c")
    verifier(voir_message(t, "Code du défi : " + jeu.code(jeu.fichier(1))),
             "code: %r" % message(t))
    # Quitting with a move made and the challenge not solved asks, as q does in free play.
    t.touches("2", "h", "h", "h", "h", "\r")
    verifier(voir_message(t, "Le cube est posé en colonne 0"), "quit: the cube %r" % message(t))
    t.touches("q")
    verifier(voir_message(t, "Le défi n'est pas réussi : quitter ? Entrée : Quitter · Échap : "
                             "Continuer"), "quit: %r" % message(t))
    t.touches(ESC)
    verifier(voir_message(t, "La partie continue."), "quit declined: %r" % message(t))
    t.touches(CTRL_C)
    verifier(voir_message(t, "quitter ? Entrée"), "Ctrl-C does not ask: %r" % message(t))
    t.touches(CTRL_C)
    statut, modes = t.finir()
    verifier(statut == 0 and modes == t.modes_avant, "quit by two Ctrl-C: status %r" % statut)
    # A challenge that is not the pack's: made in free play, shared by its code.
    t = jeu.lancer(["--ecran"], etat)
    t.voir("plateau — choix de pièce")
    t.touches("m", "2", "l", "\r")
    voir_message(t, "Le cube est posé")
    t.touches("c")
    verifier(voir_message(t, "Code de cette partie comme défi : "), "free code: %r" % message(t))
    code = message(t).split(" : ")[-1]
    t.touches("q", "o")
    t.finir()
    t = jeu.lancer(["--defi", code], etat)
    verifier(t.voir("plateau — défi " + code), "a shared code: %r" % titre(t))
    verifier("Défi 0" not in t.texte() and "défi 0" not in t.texte(),
             "a shared code named like the pack's: %r" % t.texte())
    verifier(t.attendre(lambda: hachees(t) == {(0, 1)}), "a shared code's silhouette %s"
             % sorted(hachees(t)))
    fin = resoudre_par_indices(t)
    verifier(fin == "Défi réussi en 1 coup : le moins possible ! Avec 1 indice.",
             "a shared code solved: %r" % fin)
    # Solved, z replays it at once; begun and not solved, it asks first, in words of its own.
    t.touches("z")
    verifier(voir_message(t, "Le défi reprend du début.") and "réussi" not in titre(t),
             "replay: %r, %r" % (message(t), titre(t)))
    t.touches("2", "\r")
    voir_message(t, "Le cube est posé")
    t.touches("z")
    verifier(voir_message(t, "Recommencer ce défi ? Les coups joués seront effacés. Entrée : "
                             "Recommencer · Échap : Continuer ce défi"),
             "restart asks: %r" % message(t))
    # n, the next challenge's key, is no answer: the question stays.
    t.touches("n")
    verifier(voir_message(t, "Recommencer ce défi ?"), "restart: n answered %r" % message(t))
    t.touches(ESC)
    verifier(voir_message(t, "Le défi continue."), "restart declined: %r" % message(t))
    t.touches("z", "\r")
    verifier(voir_message(t, "Le défi reprend du début."), "restart: %r" % message(t))
    # n: after a challenge not of the pack, a new one as hard, named by its seed (or by its
    # number, when the clock's seed made one of the pack's easy ones again).
    t.touches("n")
    verifier(t.attendre(lambda: re.match(r"Défi (de la graine \d+|\d+) : ", message(t))),
             "n after a challenge not of the pack: %r"
             % message(t))
    t.touches("q")
    verifier(t.finir()[0] == 0, "a shared code: did not end")
    # The last of the pack says so.
    t = jeu.lancer(["--defi", jeu.fichier(TAILLE_PACK)], etat)
    t.voir("plateau — défi %d" % TAILLE_PACK)
    fin = resoudre_par_indices(t)
    verifier("C'était le dernier défi du pack." in fin, "the last challenge: %r" % fin)
    t.touches("q")
    t.finir()


def progres_abime(jeu):
    code = jeu.code(jeu.fichier(1))
    faux = code[:5] + ("B" if code[5] == "A" else "A") + code[6:]
    for nom, contenu in (("garbage", "n'importe quoi\n"),
                         ("a broken code", "plateau-defis 1\n%s 3\n" % faux),
                         ("no line end", "plateau-defis 1\n%s 3" % code)):
        etat = jeu.etat()
        fichier = os.path.join(etat, "plateau", "defis")
        os.makedirs(os.path.dirname(fichier))
        with open(fichier, "w", encoding="utf-8") as f:
            f.write(contenu)
        t = jeu.lancer(["--defi"], etat)
        cote = fichier + ".illisible"
        # Whole, or cut at the line's end when the folder's name is long (as the tests' may be).
        attendu = "".join(("Le fichier des progrès des défis était abîmé : les progrès repartent "
                           "de zéro, et il est mis de côté dans %s." % cote).split())

        def dit():
            vu = "".join(message(t).split())
            return vu == attendu or (vu.endswith("…") and len(vu) > 60 and attendu.startswith(vu[:-1]))
        verifier(t.attendre(dit), "damaged (%s): the message %r" % (nom, message(t)))
        verifier(t.voir("0 réussi sur %d" % TAILLE_PACK), "damaged (%s): trusted: %r"
                 % (nom, titre(t)))
        verifier(not os.path.exists(fichier) and lire(cote) == contenu,
                 "damaged (%s): not put aside whole" % nom)
        t.touches("\r")
        fin = resoudre_par_indices(t)
        verifier(fin.startswith("Défi réussi"), "damaged (%s): solving says %r" % (nom, fin))
        t.touches("q", "q")
        verifier(t.finir()[0] == 0, "damaged (%s): did not end" % nom)
        verifier(lire(fichier) == "plateau-defis 2\n" + ligne_du_progres(code, 1, 1, 1, "au-par")
                 and lire(cote) == contenu, "damaged (%s): afterwards %r" % (nom, lire(fichier)))
    # A folder where the file should be: said, never touched, the game goes on.
    etat = jeu.etat()
    fichier = os.path.join(etat, "plateau", "defis")
    os.makedirs(os.path.join(fichier, "dedans"))
    t = jeu.lancer(["--defi", jeu.fichier(1)], etat)
    verifier(t.attendre(lambda: "n'ont pas pu être lus" in message(t)),
             "unreadable: the message %r" % message(t))
    fin = resoudre_par_indices(t)
    verifier(fin.startswith("Défi réussi en 1 coup"), "unreadable: solving says %r" % fin)
    t.touches("q")
    verifier(t.finir()[0] == 0 and os.listdir(fichier) == ["dedans"],
             "unreadable: the folder was touched")


def progres_hostile(jeu):
    """What no file is in the progress file's place: never opened so as to wait on it, put aside
    as it is, and the game plays at once."""
    code = jeu.code(jeu.fichier(1))
    for nom, faire in (("a FIFO", os.mkfifo),
                       ("a link to the terminal", lambda f: os.symlink("/dev/tty", f)),
                       ("a link to standard input", lambda f: os.symlink("/dev/stdin", f)),
                       ("a link to standard error", lambda f: os.symlink("/proc/self/fd/2", f))):
        etat = jeu.etat()
        fichier = os.path.join(etat, "plateau", "defis")
        os.makedirs(os.path.dirname(fichier))
        faire(fichier)
        t = jeu.lancer(["--defi", jeu.fichier(1)], etat, attendre=False)
        verifier(t.voir("q quitter", au_plus=1.0), "%s: no screen within a second" % nom)
        cote = fichier + ".illisible"
        attendu = "".join(("Le fichier des progrès des défis n'était pas un fichier ordinaire : les "
                           "progrès repartent de zéro, et il est mis de côté dans %s." % cote)
                          .split())

        def dit():
            vu = "".join(message(t).split())
            return vu == attendu or (vu.endswith("…") and len(vu) > 60 and attendu.startswith(vu[:-1]))
        verifier(t.attendre(dit), "%s: the message %r" % (nom, message(t)))
        verifier(not os.path.lexists(fichier) and os.path.lexists(cote),
                 "%s: not put aside" % nom)
        if nom == "a FIFO":
            fin = resoudre_par_indices(t)
            verifier(fin.startswith("Défi réussi en 1 coup"), "%s: solving says %r" % (nom, fin))
        t.touches("q")
        verifier(t.finir()[0] == 0, "%s: did not end" % nom)
        if nom == "a FIFO":
            # Read only once it is a file: a FIFO still there would hang this test instead.
            verifier(os.path.isfile(fichier) and
                     lire(fichier) == "plateau-defis 2\n" + ligne_du_progres(code, 1, 1, 1, "au-par"),
                     "%s: afterwards %r" % (nom, lire(fichier) if os.path.isfile(fichier) else None))


def sans_maison(jeu):
    """Nowhere to keep the progress: said at once, and the game plays; no folder is made for a
    home that is missing, empty or relative."""
    absente = os.path.join(jeu.dossier, "maison-absente")
    avant = sorted(os.listdir(jeu.dossier))
    for nom, env in (("no HOME", {"HOME": None, "XDG_STATE_HOME": None}),
                     ("an empty HOME", {"HOME": "", "XDG_STATE_HOME": None}),
                     ("a relative HOME", {"HOME": "maison", "XDG_STATE_HOME": None}),
                     ("a relative XDG_STATE_HOME", {"HOME": None, "XDG_STATE_HOME": "etat"}),
                     ("a HOME that does not exist", {"HOME": absente, "XDG_STATE_HOME": None})):
        t = jeu.lancer(["--defi", jeu.fichier(1)], jeu.etat(), environnement=env)
        verifier(t.attendre(lambda: "ne sont pas gardés" in message(t)),
                 "%s: the message %r" % (nom, message(t)))
        fin = resoudre_par_indices(t)
        verifier(fin.startswith("Défi réussi en 1 coup"), "%s: solving says %r" % (nom, fin))
        t.touches("q")
        verifier(t.finir()[0] == 0, "%s: did not end" % nom)
        verifier(sorted(os.listdir(jeu.dossier)) == avant,
                 "%s: made %s" % (nom, sorted(set(os.listdir(jeu.dossier)) - set(avant))))


def refus(jeu):
    etat = jeu.etat()
    for argument in ("AAAAAAAAAAAAAAAAAAAA", "absent.xml", jeu.fichier(1)[:-4]):
        t = jeu.lancer(["--defi", argument], etat, attendre=False)
        statut, modes = t.finir()
        verifier(statut == 1 and t.brut.startswith(b"plateau: ") and b"\x1b[" not in t.brut,
                 "refused %r: status %r, %r" % (argument, statut, t.brut[:100]))
    r = subprocess.run([jeu.programme, "--defi"], stdin=subprocess.DEVNULL, capture_output=True,
                       timeout=10, env=dict(os.environ, XDG_STATE_HOME=etat, HOME=etat))
    verifier(r.returncode == 2 and r.stderr.count(b"\n") == 1 and not r.stdout,
             "no terminal: status %d, %r" % (r.returncode, r.stderr))
    verifier(not os.path.exists(etat), "refusals made %s" % etat)


def main():
    programme = os.path.abspath(sys.argv[1])
    pack = os.path.abspath(sys.argv[2])
    with tempfile.TemporaryDirectory(prefix="plateau-ecran-defis-") as d:
        jeu = Jeu(programme, pack, d)
        liste(jeu)
        silhouettes(jeu)
        progres(jeu)
        indices_et_codes(jeu)
        progres_abime(jeu)
        progres_hostile(jeu)
        sans_maison(jeu)
        refus(jeu)
        restes = [n for n in os.listdir(d) if not n.startswith("etat")]
        verifier(restes == [], "the runs left %s" % restes)
    return conclure("the challenges at the screen")


if __name__ == "__main__":
    sys.exit(main())
