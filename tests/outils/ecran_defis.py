#!/usr/bin/env python3
"""The challenges at the full-screen game, as a player meets them: `plateau --defi [DEFI]` in a
pseudo-terminal read by a terminal emulator (pyte).

Usage: ecran_defis.py PROGRAM PACK_DIR

- the pack's list: its 60 challenges with their difficulty and what was done of them, chosen by
  the arrows, by number or by a click;
- the silhouette drawn in the cells, exactly the challenge's, with 256 colours, 8 (TERM=xterm)
  and none, and still seen under the hint's ghost;
- solving by the hints: the message with its count, undo and redo, the next challenge by n, the
  progress file written with the fewest moves, kept across games, a record bettered or not;
- the hint that names the piece to take off first; the code on the message line; a challenge by
  its code or its file, and one that is not the pack's;
- a damaged progress file put aside and said so, one that cannot be read left alone; a FIFO, or
  a link to the terminal, to standard input or to standard error, in its place: the first screen
  within a second, the thing put aside and said so; no XDG_STATE_HOME nor HOME to keep it in
  (unset, empty, relative, a home that does not exist): said, nothing made, the game played;
- a refused challenge, no terminal, quitting as in free play, too small a window.
"""

import glob
import os
import subprocess
import sys
import tempfile

sys.dont_write_bytecode = True

from constats import conclure, verifier
from ecran_pty import CTRL_C, Terminal, case, clic, geometrie, message, voir_message

ESC = "\x1b"
TAILLE_PACK = 60
RANGS = (TAILLE_PACK + 1) // 2  # the list's two columns
NIVEAUX = ("facile", "moyen", "difficile", "expert", "maître")
# The list's rows and its heading, title and key line: taller than 24 lines since the pack grew
# to 60 (the screen does not scroll its list yet).
LIGNES_DE_LA_LISTE = max(24, RANGS + 6)


def niveau(n):
    return NIVEAUX[(n - 1) * len(NIVEAUX) // TAILLE_PACK]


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


def silhouette(jeu, fichier):
    """The challenge's cells, from the dialogue's display of its file: those of the pieces of
    play (the cube, 3, and the staircases, 8 to 28)."""
    sortie = subprocess.run([jeu.programme, fichier], stdin=subprocess.DEVNULL,
                            capture_output=True, check=True, text=True).stdout.split("\n")
    cases = set()
    for i in range(6):
        for colonne, code in enumerate(int(c) for c in sortie[i].split()):
            if code == 3 or 8 <= code <= 28:
                cases.add((5 - i, colonne))
    return cases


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
    """The list's line for challenge n, and whether the cursor is on it."""
    y = 2 + (n - 1) % RANGS
    x = (n - 1) // RANGS * 40
    ligne = t.ligne(y)[x:x + 40]
    return ligne[1:].rstrip(), ligne[0] == ">"


def liste(jeu):
    etat = jeu.etat()
    t = jeu.lancer(["--defi"], etat, lignes=LIGNES_DE_LA_LISTE)
    verifier(t.voir("plateau — les défis — 0 réussi sur %d" % TAILLE_PACK), "list: %r" % titre(t))
    for n in range(1, TAILLE_PACK + 1):
        texte, _ = entree(t, n)
        verifier(texte.split() == [str(n), niveau(n), "à", "faire"],
                 "list: challenge %d shows %r" % (n, texte))
    verifier(entree(t, 1)[1], "list: the cursor is not on the first challenge")
    # The arrows and h j k l, between the two columns and along them; digits make a number.
    for touches, voulu in ((["l"], RANGS + 1), (["j"], RANGS + 2), (["h"], 2), (["k"], 1),
                           (["k"], 1), (["\x1bOC", "\x1bOB"], RANGS + 2), (["1", "2"], 12),
                           (["3", "6"], 36), (["6", "7"], 7), (["0"], 7), (["9"], 9)):
        t.touches(*touches)
        verifier(t.attendre(lambda: entree(t, voulu)[1], 5),
                 "list: after %r the cursor is not on %d" % (touches, voulu))
    t.touches("z")
    verifier(voir_message(t, "Touche inconnue"), "list: an unknown key says %r" % message(t))
    t.touches("\r")
    verifier(t.attendre(lambda: "plateau — défi 9" in titre(t) and "Défi 9 — facile" in t.texte()),
             "list: Enter does not play the ninth: %r" % titre(t))
    t.touches("q")
    statut, modes = t.finir()
    verifier(statut == 0 and modes == t.modes_avant,
             "list: q on a challenge not begun: status %r" % statut)
    verifier(not os.path.exists(etat), "list: a challenge not solved made %s" % etat)
    # A click on an entry plays it; q in the list goes.
    t = jeu.lancer(["--defi"], etat)
    t.voir("les défis")
    clic(t, 2 + 4, 40 + 10)  # the second column's fifth
    cinquieme = RANGS + 5
    verifier(t.attendre(lambda: "plateau — défi %d" % cinquieme in titre(t) and
                        "Défi %d — %s" % (cinquieme, niveau(cinquieme)) in t.texte()),
             "list: a click does not play the %dth: %r" % (cinquieme, titre(t)))
    t.touches("q")
    verifier(t.finir()[0] == 0, "list: the click's challenge did not end")
    t = jeu.lancer(["--defi"], etat)
    t.voir("les défis")
    t.touches("q")
    verifier(t.finir()[0] == 0, "list: q does not quit")
    # Too small a window: the notice, and nothing but quitting acts.
    t = jeu.lancer(["--defi"], etat, attendre=False, colonnes=70, lignes=20)
    verifier(t.voir("Agrandissez la fenêtre (80 x 24 au moins)"), "list at 70 x 20: %r" % t.texte())
    t.touches("\r", "5")
    t.attendre()
    t.taille(80, 24)
    verifier(t.voir("q quitter") and "les défis" in titre(t), "list back at 80 x 24: %r" % t.texte())
    verifier(entree(t, 1)[1], "list: keys behind the notice acted: %r" % t.texte())
    t.touches(CTRL_C)
    verifier(t.finir()[0] == 0, "list: Ctrl-C does not quit")


def silhouettes(jeu):
    fichier = jeu.fichier(30)
    voulue = silhouette(jeu, fichier)
    for colonnes, lignes, term, couleur in ((80, 24, "xterm-256color", True),
                                            (120, 40, "xterm-256color", True),
                                            (80, 24, "xterm", True), (100, 30, "xterm", True),
                                            (80, 24, "xterm-256color", False)):
        quoi = "silhouette (%d x %d, %s%s)" % (colonnes, lignes, term,
                                                "" if couleur else ", NO_COLOR")
        t = jeu.lancer(["--defi", fichier], jeu.etat(), colonnes=colonnes, lignes=lignes,
                       term=term, couleur=couleur)
        verifier(t.voir("plateau — défi 30"), "%s: %r" % (quoi, titre(t)))
        verifier(t.attendre(lambda: hachees(t) == voulue, 5),
                 "%s: hatched %s, not %s" % (quoi, sorted(hachees(t)), sorted(voulue)))
        # A colour of its own: none of the pieces' (their swatches in the panel).
        lc, hc, x0, y0 = geometrie(colonnes, lignes)
        x_panneau = x0 + 6 * lc + 4
        fonds = {t.ecran.buffer[y][x_panneau + 5].bg for y in range(6, 16)}
        encres = {t.ecran.buffer[y][x_panneau + 5].fg for y in range(6, 16)}
        hachure = [x for l, c in voulue for x in cellule(t, l, c) if x.data == "╱"]
        if couleur and term == "xterm-256color":
            verifier(len(fonds) == 10 and all(x.fg not in fonds | {"default"} for x in hachure),
                     "%s: the hatching's colour %s is a piece's (%s)"
                     % (quoi, hachure[0].fg if hachure else None, fonds))
        elif couleur:
            verifier(len(fonds | encres) > 4 and all(x.fg != "default" for x in hachure),
                     "%s: the hatching has no colour" % quoi)
        # No piece's cell is hatched: the pattern is the silhouette's alone.
        for l in range(6):
            for c in range(6):
                if case(t, l, c).strip() not in ("", "·") and (l, c) not in voulue:
                    verifier(all(x.data != "╱" for x in cellule(t, l, c)),
                             "%s: a piece's cell (%d, %d) is hatched" % (quoi, l, c))
        # Under the hint's ghost the silhouette still shows.
        t.touches("i")
        verifier(voir_message(t, "Indice :"), "%s: hint %r" % (quoi, message(t)))
        fantomes = {(l, c) for l in range(6) for c in range(6) if case(t, l, c).startswith("~")}
        verifier(fantomes and fantomes <= voulue, "%s: the hint's ghost lies at %s" % (quoi, fantomes))
        for l, c in fantomes:
            cs = [x.data for x in cellule(t, l, c)]
            verifier("░" in cs and "╱" in cs, "%s: ghost cell (%d, %d) shows %r" % (quoi, l, c, cs))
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
    verifier(os.path.exists(fichier) and lire(fichier) == "plateau-defis 1\n%s %d\n" % (code13,
                                                                                      par13),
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
    attendu = sorted(["%s %d" % (code13, par13), "%s %d" % (code14, par14 + 2)])
    verifier(lire(fichier).split("\n")[1:-1] == attendu, "progress: the file %r" % lire(fichier))
    # Again, the short way: the record is bettered; then the long way: it stays.
    for touches, dit, record in (([], "Record battu : %s avant." % coups(par14 + 2), par14),
                                 (["x"], "Le record reste %s." % coups(par14), par14)):
        t = jeu.lancer(["--defi", code14], etat)
        verifier(t.voir("plateau — défi 14"), "progress: by its code %r" % titre(t))
        verifier(t.voir("Réussi, au mieux en"), "progress: the panel does not show the record")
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
        verifier("%s %d\n" % (code14, record) in lire(fichier),
                 "progress: after %r the file %r" % (dit, lire(fichier)))
    # Kept across games: the list says so.
    t = jeu.lancer(["--defi"], etat)
    verifier(t.voir("2 réussis sur %d" % TAILLE_PACK), "progress: the list %r" % titre(t))
    for n, voulu in ((13, "réussi en " + coups(par13)), (14, "réussi en " + coups(par14)),
                     (15, "à faire")):
        verifier(entree(t, n)[0].endswith(voulu), "progress: entry %d %r" % (n, entree(t, n)[0]))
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
    verifier(voir_message(t, "Le défi n'est pas réussi : quitter ? (o/n)"), "quit: %r" % message(t))
    t.touches("n")
    verifier(voir_message(t, "La partie continue."), "quit declined: %r" % message(t))
    t.touches(CTRL_C)
    verifier(voir_message(t, "quitter ? (o/n)"), "Ctrl-C does not ask: %r" % message(t))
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
    verifier(t.voir("plateau — défi 0"), "a shared code: %r" % titre(t))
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
    verifier(voir_message(t, "Recommencer ce défi ? Les coups joués seront effacés. (o/n)"),
             "restart asks: %r" % message(t))
    t.touches("n")
    verifier(voir_message(t, "Le défi continue."), "restart declined: %r" % message(t))
    t.touches("z", "o")
    verifier(voir_message(t, "Le défi reprend du début."), "restart: %r" % message(t))
    # n: after a challenge not of the pack, a new one as hard, named by its seed.
    t.touches("n")
    verifier(voir_message(t, "Défi de la graine "), "n after a challenge not of the pack: %r"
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
        t.touches("q")
        verifier(t.finir()[0] == 0, "damaged (%s): did not end" % nom)
        verifier(lire(fichier) == "plateau-defis 1\n%s 1\n" % code and lire(cote) == contenu,
                 "damaged (%s): afterwards %r" % (nom, lire(fichier)))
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
            verifier(os.path.isfile(fichier) and lire(fichier) == "plateau-defis 1\n%s 1\n" % code,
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
