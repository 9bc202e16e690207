#!/usr/bin/env python3
"""The full-screen game as its player meets it: `plateau --ecran` in a pseudo-terminal, its
screen read by a terminal emulator (pyte).

Usage: ecran.py PROGRAM

- key sequences and the screen cells that each must show (board cells, the message line), at
  80 x 24 and 120 x 40, with and without colour;
- clicks on a column and on a piece of the board;
- a resize, and a terminal too small;
- quitting with q and with Ctrl-C: the terminal's modes afterwards are those before;
- a save after moves and undos, byte for byte the dialogue's save of the equivalent answers;
- a refused file: status 1, its message, nothing drawn; no terminal: status 2;
- a storm of 20,000 random keys: no crash, no hang; after every 40 keys the board on the screen
  is made of whole pieces, and every 1,000 keys it is saved and opened by the strict loader, so
  it is one that the rules allow; the terminal restored at the end.

Keys go in groups, as fast typing sends them, and the screen is read once the program has taken
them all and waits for the next key (the system call it is blocked in, read from /proc), or once
what is expected has appeared: never after a fixed quiet time, which a loaded machine outlasts.
"""

import os
import random
import signal
import subprocess
import sys
import tempfile

sys.dont_write_bytecode = True

from constats import FAUTES, conclure, verifier
from ecran_pty import (BAS, DROITE, ESC, GAUCHE, HAUT, case, clic_case, geometrie, message,
                       partie, style_case)

# Key sequences from the start, and what the screen must show then: cells as (row, column,
# text), and a part of the message line.
SEQUENCES = [
    ("the knight dropped in column 2", ["0", DROITE, "l", "\r"],
     [(0, 2, "Ch"), (1, 2, "Ch"), (0, 0, " ·")], "Le chevalier est posé en colonne 2, ligne 0."),
    ("nothing on the knight", ["0", "l", "l", "\r", "5", "\r"], [(2, 2, " ·")],
     "Rien ne peut être posé sur le chevalier."),
    ("a piece of play waits for game mode", ["2"], [], "ne se joue pas dans ce mode"),
    ("the typical turn", ["m", "9", "r", "r", "l", "l", "\r"],
     [(0, 2, "E "), (0, 3, "E "), (0, 4, "\\E")], "Le grand escalier est posé en colonne 2, ligne 0."),
    ("off balance", ["m", "8", "l", "\r", "7", "h", "r", "r", "r", "\r"],
     [(0, 1, "e2"), (1, 1, "\\2"), (0, 0, " ·")], "L'escalier ne serait pas en équilibre."),
    # After a drop the next piece of the mode to lay is chosen: the second tower.
    ("undo, then redo", ["5", "\r", "u"], [(0, 0, "~T2"), (2, 0, " ·")],
     "Annulé : la tour 1 posée en colonne 0, ligne 0."),
    ("redo", ["5", "\r", "u", "U"], [(0, 0, "T1")],
     "Rétabli : la tour 1 posée en colonne 0, ligne 0."),
    ("in game, the pieces of play", ["5", "\r", "m", "x"], [(0, 0, "T1"), (2, 0, "~Cu")],
     "Cette pièce n'est pas sur le plateau."),
    ("a new game, confirmed", ["5", "\r", "n", "o"], [(0, 0, "~T2"), (2, 0, " ·")],
     "Nouvelle partie."),
    ("a new game, declined", ["5", "\r", "n", "n"], [(0, 0, "T1")], "La partie continue."),
]


def sequences(programme, d):
    for colonnes, lignes in ((80, 24), (120, 40)):
        for couleur in (True, False):
            for nom, touches, cases, attendu in SEQUENCES:
                quoi = "%s (%d x %d, %s)" % (nom, colonnes, lignes,
                                             "colour" if couleur else "no colour")
                p = partie(programme, d, colonnes, lignes, couleur)
                p.touches(*touches)
                for ligne, colonne, texte in cases:
                    vu = case(p, ligne, colonne)
                    verifier(vu == texte, "%s: cell (%d, %d) shows %r, not %r"
                             % (quoi, ligne, colonne, vu, texte))
                    if texte.strip() not in ("", "·") and not texte.startswith("~"):
                        s = style_case(p, ligne, colonne)
                        verifier(s.bg != "default" if couleur else s.reverse,
                                 "%s: cell (%d, %d) is not drawn as a piece (bg %s, reverse %s)"
                                 % (quoi, ligne, colonne, s.bg, s.reverse))
                verifier(attendu in message(p), "%s: message %r" % (quoi, message(p)))
                p.touches("q", "o")
                statut, _ = p.finir()
                verifier(statut == 0, "%s: status %r" % (quoi, statut))


def souris(programme, d):
    p = partie(programme, d)
    clic_case(p, 0, 3)  # a column: the cursor goes there
    lc, hc, x0, y0 = geometrie(80, 24)
    numero = p.ecran.buffer[y0 + 6 * hc][x0 + 3 * lc + lc // 2]
    verifier(numero.data == "3" and numero.reverse, "a click does not move the cursor to column 3")
    p.touches("\r")
    verifier(case(p, 0, 3) == "Ch", "after a click on column 3 the knight is not there")
    p.touches("5")
    clic_case(p, 1, 3)  # a piece of the board: it is chosen
    verifier(any(l.startswith(" " * 32 + ">[0]") for l in p.lignes()),
             "a click on the knight does not choose it")
    p.touches("q", "o")
    p.finir()


def redimensionner(programme, d):
    p = partie(programme, d)
    p.touches("0", "\r")
    p.taille(120, 40)
    verifier(case(p, 0, 0) == "Ch" and "plateau — choix de pièce" in p.ligne(0),
             "after a resize to 120 x 40: %r" % case(p, 0, 0))
    p.taille(60, 20)
    verifier("Agrandissez la fenêtre (80 x 24 au moins)" in p.texte(),
             "too small a terminal says nothing")
    p.taille(80, 24)
    verifier(case(p, 1, 0) == "Ch", "back at 80 x 24: %r" % case(p, 1, 0))
    p.touches("q", "o")
    verifier(p.finir()[0] == 0, "resize: the program did not end")


def quitter(programme, d):
    # Ctrl-C asks as q does, and a second one quits.
    for nom, touches, statut_voulu in (("q", ["q"], 0), ("q after a move", ["0", "\r", "q", "o"], 0),
                                       ("Ctrl-C", ["\x03"], 0),
                                       ("Ctrl-C after a move", ["0", "\r", "\x03", "\x03"], 0)):
        p = partie(programme, d)
        p.touches(*touches)
        statut, modes = p.finir()
        verifier(statut == statut_voulu, "%s: status %r" % (nom, statut))
        verifier(modes == p.modes_avant, "%s: the terminal's modes are not restored" % nom)
        verifier(b"\x1b[?1049l" in p.brut, "%s: the screen is not given back" % nom)
    # SIGTERM as Ctrl-C.
    p = partie(programme, d)
    p.p.send_signal(signal.SIGTERM)
    statut, modes = p.finir()
    verifier(statut == 128 + signal.SIGTERM and modes == p.modes_avant,
             "SIGTERM: status %r, modes restored %s" % (statut, modes == p.modes_avant))


def sauvegarde(programme, d):
    p = partie(programme, d)
    p.touches("0", "\r", "5", "l", "l", "\r", "3", "l", "\r", "u", "m", "9", "r", "r", "\r",
              "u", "U", "s")
    p.touches(*"écran.xml", "\r")
    verifier("Partie enregistrée dans écran.xml" in message(p), "save: %r" % message(p))
    p.touches("q")
    verifier(p.finir()[0] == 0, "after a save, q quits at once")
    with tempfile.TemporaryDirectory(prefix="plateau-ecran-dialogue-") as ref:
        subprocess.run([programme], input=b"0 1 0 0\n0 1 5 2\n1 1 9 3 3\n4 d.xml\n", cwd=ref,
                       capture_output=True, check=True)
        with open(os.path.join(ref, "d.xml"), "rb") as f:
            voulu = f.read()
    with open(os.path.join(d, "écran.xml"), "rb") as f:
        verifier(f.read() == voulu, "the screen's save differs from the dialogue's")
    # In piece-choice mode the level is asked for; Escape cancels.
    p = partie(programme, d)
    p.touches("1", "\r", "s", *"niveau.xml", "\r", *"12", "\r")
    p.touches("s", *"x.xml", "\r", ESC)
    # A lone Escape is taken only once ncurses has waited for the rest of a sequence.
    p.attendre(lambda: "annulée" in message(p), au_plus=5)
    verifier("annulée" in message(p), "Escape does not cancel: %r" % message(p))
    p.touches("q")
    p.finir()
    with tempfile.TemporaryDirectory(prefix="plateau-ecran-dialogue-") as ref:
        subprocess.run([programme], input=b"0 1 1 0\n4 n.xml 12\n", cwd=ref, capture_output=True,
                       check=True)
        with open(os.path.join(ref, "n.xml"), "rb") as f:
            voulu = f.read()
    with open(os.path.join(d, "niveau.xml"), "rb") as f:
        verifier(f.read() == voulu, "the level's save differs from the dialogue's")
    verifier(not os.path.exists(os.path.join(d, "x.xml")), "a cancelled save wrote a file")


def refuse(programme, d):
    with open(os.path.join(d, "niveau.xml"), "rb") as f:
        texte = f.read()
    with open(os.path.join(d, "abime.xml"), "wb") as f:
        f.write(texte.replace(b"<ligne>0</ligne>", b"<ligne>3</ligne>", 1))
    p = partie(programme, d, args=["abime.xml"])
    statut, modes = p.finir()
    verifier(statut == 1 and b'plateau: "abime.xml": ligne ' in p.brut and b"\x1b[" not in p.brut,
             "refused file: status %r, %r" % (statut, p.brut[:120]))
    # Opening from the screen: the reason shows, the state stays.
    p = partie(programme, d)
    p.touches("0", "\r", "o", *"abime.xml", "\r")
    verifier("ligne" in message(p) and case(p, 0, 0) == "Ch", "refused open: %r" % message(p))
    p.touches("o", *"niveau.xml", "\r")
    verifier("Partie ouverte depuis niveau.xml" in message(p) and case(p, 0, 0) == "Pr",
             "open: %r" % message(p))
    p.touches("q")
    p.finir()
    for entree in (subprocess.DEVNULL,):
        r = subprocess.run([programme, "--ecran"], stdin=entree, capture_output=True, timeout=10)
        verifier(r.returncode == 2 and r.stderr.count(b"\n") == 1 and not r.stdout,
                 "no terminal: status %d, %r" % (r.returncode, r.stderr))


# The cells that each piece fills, by its short name: a staircase's end cell shows a slope mark and
# which staircase it ends.
TAILLES = {"Ch": 2, "Pr": 2, "Cu": 1, "A1": 1, "A2": 1, "T1": 2, "T2": 2}


def plateau_sain(p):
    """What the screen shows of the board is made of whole pieces: each piece's cells as many as
    its footprint has, a staircase with one end cell. None when the board is not on the screen."""
    if p.ecran.columns < 80 or p.ecran.lines < 24 or "plateau —" not in p.ligne(0):
        return None
    vues = {}
    for ligne in range(6):
        for colonne in range(6):
            texte = case(p, ligne, colonne).lstrip("~")
            if texte.strip() in ("", "·"):
                continue
            vues[texte] = vues.get(texte, 0) + 1
    for nom, n in TAILLES.items():
        if vues.get(nom, 0) not in (0, n):
            return False
    for marque in ("1", "2", "E"):
        pleines = vues.get("e" + marque if marque != "E" else "E ", 0)
        bouts = vues.get("\\" + marque, 0) + vues.get("/" + marque, 0)
        if bouts > 1 or (bouts == 0 and pleines > 0) or (bouts == 1 and pleines not in (1, 2)):
            return False
    return True


def tempete(programme, d, nombre=20000):
    rng = random.Random(20261222)
    touches = [GAUCHE, DROITE, HAUT, BAS, "h", "l", "k", "j", "r", "\r", " ", "x", ESC + "[3~",
               "m", "u", "U", "\x12", "n", "o", "s", "?", ESC] + list("0123456789") + \
              ["q", "abc", "z.xml", "\x7f", "-5", "\x1b[M !!"]
    p = partie(programme, d)
    envoyees = 0
    controles = 0
    vus = 0  # the times the board was on the screen to look at

    def en_vie(p):
        """q on a state just saved quits at once: that end must be clean; then play goes on."""
        if p.p.poll() is None:
            return p
        statut, modes = p.finir()
        verifier(statut == 0 and modes == p.modes_avant,
                 "storm: after %d keys, status %r, modes restored %s"
                 % (envoyees, statut, modes == p.modes_avant))
        return partie(programme, d)

    while envoyees < nombre:
        p = en_vie(p)
        lot = "".join(rng.choice(touches) for _ in range(40))
        # Quitting would end the storm early: a q is always followed by a "no".
        lot = lot.replace("q", "qn")
        envoyees += 40
        verifier(p.touches(lot), "storm, after %d keys: the program did not come back for a key "
                 "within 20 s:\n%s" % (envoyees, p.texte()))
        # Whatever the keys did, the board on the screen is made of whole pieces.
        sain = plateau_sain(p)
        vus += sain is not None
        verifier(sain is not False,
                 "storm, after %d keys: the board shows broken pieces:\n%s" % (envoyees, p.texte()))
        if rng.random() < 0.02:
            c, l = rng.choice(((80, 24), (120, 40), (70, 20), (100, 30)))
            p.taille(c, l)
        if envoyees % 1000 == 0:
            # At a size where keys act (behind the notice of too small a window only quitting
            # does), out of any prompt, then saved and opened by the strict loader.
            p = en_vie(p)
            p.taille(80, 24)
            p.touches(ESC, ESC, "?", ESC)
            p = en_vie(p)
            en_jeu = "en jeu" in p.ligne(0)
            nom = "tempete%d.xml" % controles
            p.touches("s", *nom, "\r")
            if not en_jeu:
                p.touches("7", "\r")
            chemin = os.path.join(d, nom)
            if not os.path.exists(chemin):
                FAUTES.append("storm, after %d keys: no save (%r)"
                              % (envoyees, p.texte()[-400:]))
            else:
                r = subprocess.run([programme, chemin], stdin=subprocess.DEVNULL,
                                   capture_output=True, timeout=10)
                verifier(r.returncode == 0, "storm, after %d keys: the board saved is not one the "
                         "rules allow: %r" % (envoyees, r.stderr))
            controles += 1
    p.touches(ESC, ESC, "?", ESC, "q", "o")
    statut, modes = p.finir(10)
    verifier(statut == 0, "storm: status %r at the end" % statut)
    verifier(modes == p.modes_avant, "storm: the terminal is not restored")
    verifier(controles >= 19, "storm: only %d checks of the board" % controles)
    verifier(vus >= nombre // 40 // 4, "storm: the board was on the screen only %d times" % vus)


def main():
    programme = os.path.abspath(sys.argv[1])
    with tempfile.TemporaryDirectory(prefix="plateau-ecran-") as d:
        sequences(programme, d)
        souris(programme, d)
        redimensionner(programme, d)
        quitter(programme, d)
        sauvegarde(programme, d)
        refuse(programme, d)
        tempete(programme, d)
    return conclure("the full-screen game")


if __name__ == "__main__":
    sys.exit(main())
