#!/usr/bin/env python3
"""The full-screen game tried as new users tried it, at 100 x 30, 80 x 24 and 70 x 20, with
TERM=xterm (8 colours), 256 colours and NO_COLOR, through a pseudo-terminal read by a terminal
emulator (pyte).

Usage: ecran_terminaux.py PROGRAM

- too small a window: behind the notice only q, Ctrl-C and a resize act, and a question stays in
  sight;
- Ctrl-C asks as q does and a second one quits, from the game, a prompt, a question or the help,
  in its place among the keys typed around it;
- pieces never merge: in each palette ten looks apart, a line wherever two pieces touch and none
  inside a piece, staircases drawn as slopes and never as slashes;
- mouse reports in SGR's encoding (turned on) and in the older one, whatever TERM names, and a
  release never taken for a key;
- long messages wrapped onto a second line, the whole sentence there; beyond, an ellipsis;
- prompts: the save offers the name of the file opened or saved and the level, Enter keeps them,
  typing replaces them, Backspace edits them; an unknown key or sequence says so and does nothing
  else; the preview of a take-off says why it would be refused, before and after x;
- after a drop the next piece to lay is chosen; a click on the panel's list chooses its piece;
- the terminal gone under a game that ignores the hangup: it ends.
"""

import os
import subprocess
import sys
import tempfile

sys.dont_write_bytecode = True

from constats import conclure, verifier
from ecran_pty import (CTRL_C, ESC, Terminal, case, colonne_du_curseur, geometrie, message,
                       piece_choisie, voir_message)

BS = "\x7f"
# At 8 colours and without any, as at 256.
PALETTES = (("xterm-256color", True), ("xterm", True), ("xterm-256color", False))


class Jeu:
    def __init__(self, programme, dossier):
        self.programme, self.dossier = programme, dossier
        self.etat = os.path.join(dossier, "etat")

    def lancer(self, args=(), attendre=True, **options):
        t = Terminal(self.programme, ["--ecran"] + list(args), self.dossier, self.etat, **options)
        if attendre:
            t.voir("q quitter")
        return t

    def chemin(self, nom):
        return os.path.join(self.dossier, nom)


def fini(t, quoi, statut_voulu=0):
    statut, modes = t.finir()
    verifier(statut == statut_voulu and modes == t.modes_avant,
             "%s: status %r, modes restored %s" % (quoi, statut, modes == t.modes_avant))


def trop_petit(jeu):
    for colonnes, lignes in ((70, 20), (79, 30), (100, 23)):
        quoi = "%d x %d" % (colonnes, lignes)
        t = jeu.lancer()
        t.touches("0", "\r")
        voir_message(t, "Le chevalier est posé")
        t.taille(colonnes, lignes)
        verifier(t.voir("Agrandissez la fenêtre (80 x 24 au moins)"), "%s: %r" % (quoi, t.texte()))
        # Keys that would drop, choose, go into game mode, undo, take off, save, ask for help,
        # start again, and a click: none acts.
        t.touches("1", "\r", " ", "m", "u", "x", "s", "?", "n", "o", "l", "\x1b[<0;10;10M")
        t.touches("q")
        verifier(t.voir("La partie n'est pas enregistrée : quitter ? (o/n)"),
                 "%s: the question is not in sight: %r" % (quoi, t.texte()))
        t.touches("n")
        t.attendre()
        t.taille(80, 24)
        verifier(t.attendre(lambda: "q quitter" in t.texte() and "La partie continue." in message(t)),
                 "%s: back at 80 x 24: %r" % (quoi, t.texte()))
        tableau = [case(t, l, c) for l in range(6) for c in range(6)]
        verifier(tableau.count("Ch") == 2 and case(t, 0, 0) == "Ch"
                 and sum(x.strip(" ·~") != "" for x in tableau) == 2
                 and "choix de pièce" in t.ligne(0) and colonne_du_curseur(t) == 0,
                 "%s: keys behind the notice acted: %s, %r" % (quoi, tableau, t.ligne(0)))
        # A prompt left behind the notice takes nothing either.
        t.touches("s")
        voir_message(t, "Nom du fichier : ▏")
        t.taille(colonnes, lignes)
        t.voir("Agrandissez")
        # (Escape, then a key, so that the wait for the rest of a sequence is over.)
        t.touches(*"a.xml", "\r", ESC, "b")
        t.attendre()
        t.taille(80, 24)
        verifier(t.attendre(lambda: message(t) == "Nom du fichier : ▏"),
                 "%s: the prompt took keys behind the notice: %r" % (quoi, message(t)))
        t.touches(ESC)
        verifier(voir_message(t, "Sauvegarde annulée."), "%s: Escape %r" % (quoi, message(t)))
        # Ctrl-C, twice, behind the notice.
        t.taille(colonnes, lignes)
        t.voir("Agrandissez")
        t.touches(CTRL_C)
        verifier(t.voir("quitter ? (o/n)"), "%s: Ctrl-C does not ask" % quoi)
        t.touches(CTRL_C)
        fini(t, "%s, Ctrl-C twice" % quoi)
        verifier(not os.path.exists(jeu.chemin("a.xml")), "%s: a save behind the notice" % quoi)


def ctrl_c(jeu):
    t = jeu.lancer()
    t.touches(CTRL_C)
    fini(t, "Ctrl-C on a game not changed")
    # Changed: it asks; n goes on, o goes.
    t = jeu.lancer()
    t.touches("0", "\r")
    voir_message(t, "Le chevalier est posé")
    t.touches(CTRL_C)
    verifier(voir_message(t, "La partie n'est pas enregistrée : quitter ? (o/n)"),
             "Ctrl-C does not ask: %r" % message(t))
    t.touches("n")
    verifier(voir_message(t, "La partie continue.") and case(t, 0, 0) == "Ch",
             "Ctrl-C, n: %r" % message(t))
    # From a prompt, a question and the help it cancels them and asks the same.
    for avant, quoi in ((["s"], "the save's prompt"), (["s", "z.xml", "\r"], "the level's prompt"),
                        (["n"], "a new game's question"), (["?"], "the help")):
        t.touches(*avant)
        t.attendre()
        t.touches(CTRL_C)
        verifier(voir_message(t, "quitter ? (o/n)"), "Ctrl-C in %s: %r" % (quoi, message(t)))
        t.touches("n")
        verifier(voir_message(t, "La partie continue.") and case(t, 0, 0) == "Ch",
                 "Ctrl-C in %s, then n: %r" % (quoi, message(t)))
    t.touches("q")
    voir_message(t, "quitter ? (o/n)")
    t.touches(CTRL_C)
    fini(t, "q, then Ctrl-C")
    t = jeu.lancer()
    t.touches("0", "\r", CTRL_C, "o")
    fini(t, "Ctrl-C, then o")
    # Typed at once, before the program reads any: the keys before Ctrl-C are kept and act first,
    # and the one after it answers its question.
    t = jeu.lancer()
    t.touches("0\r" + CTRL_C + "n")
    verifier(voir_message(t, "La partie continue.") and case(t, 0, 0) == "Ch",
             "0, Enter, Ctrl-C and n at once: %r" % message(t))
    t.touches(CTRL_C, "o")
    fini(t, "0, Enter, Ctrl-C and n at once, then Ctrl-C and o")
    verifier(not os.path.exists(jeu.chemin("z.xml")), "Ctrl-C in a prompt saved")


# The board where every piece touches others: the starting pieces along the bottom row, in game
# the cube on A1, the small staircases upright on A2 and on T2, the large one on T1.
TOUS = ["5", "\r", "l", "6", "\r", "l", "3", "\r", "l", "4", "\r", "l", "0", "\r", "l", "1",
        "\r", "m", "2", "h", "h", "h", "\r", "8", "l", "\r", "9", "h", "h", "h", "\r", "7", "l",
        "\r"]
NOMS = {"Ch", "Pr", "Cu", "A1", "A2", "T1", "T2", "e1", "e2", "E "}


def cellule(t, ligne, colonne):
    """The cell's characters, row after row."""
    lc, hc, x0, y0 = geometrie(t.ecran.columns, t.ecran.lines)
    haut = y0 + (5 - ligne) * hc
    return [[t.ecran.buffer[haut + i][x0 + colonne * lc + k] for k in range(lc)]
            for i in range(hc)]


def piece_en(t, ligne, colonne):
    """The short name of the piece in a cell, for full cells and slopes alike; None when empty."""
    vu = case(t, ligne, colonne)
    if vu[:1] in ("\\", "/"):
        return {"1": "e1", "2": "e2", "E": "E "}[vu[1]]
    return vu if vu in NOMS else None


def pieces_distinctes(jeu):
    for colonnes, lignes in ((80, 24), (100, 30), (120, 40)):
        for term, couleur in PALETTES:
            quoi = "%d x %d, %s%s" % (colonnes, lignes, term, "" if couleur else ", NO_COLOR")
            t = jeu.lancer(colonnes=colonnes, lignes=lignes, term=term, couleur=couleur)
            t.touches(*TOUS)
            t.attendre()
            plateau = {(l, c): piece_en(t, l, c) for l in range(6) for c in range(6)}
            verifier(set(plateau.values()) - {None} == NOMS,
                     "%s: the board holds %s" % (quoi, sorted(set(plateau.values()) - {None})))
            lc, hc = len(cellule(t, 0, 0)[0]), len(cellule(t, 0, 0))
            # Ten looks apart: a full cell's fill, away from its name and its edges.
            allures = {}
            for (l, c), p in plateau.items():
                if p and case(t, l, c) == p:
                    x = cellule(t, l, c)[hc // 2][0]
                    allures.setdefault(p, (x.data, x.fg, x.bg, x.reverse))
            verifier(len(set(allures.values())) == 10,
                     "%s: pieces that look alike: %s" % (quoi, allures))
            # A line where two pieces touch, none between the cells of one piece.
            for (l, c), p in plateau.items():
                if not p or case(t, l, c) != p:
                    continue
                rangs = cellule(t, l, c)
                droite = plateau.get((l, c + 1))
                bord = [r[-1].data for r in rangs]
                if droite and droite != p:
                    verifier(bord == ["▕"] * hc, "%s: no line between %s and %s at (%d, %d): %s"
                             % (quoi, p, droite, l, c, bord))
                elif "▕" in bord:
                    verifier(False, "%s: a line inside %s at (%d, %d)" % (quoi, p, l, c))
                dessus = plateau.get((l + 1, c))
                haut = [x.data for x in rangs[0][:-1]]
                if dessus and dessus != p:
                    verifier(haut == ["▔"] * (lc - 1), "%s: no line under %s on %s at (%d, %d): %s"
                             % (quoi, dessus, p, l, c, haut))
                elif "▔" in haut:
                    verifier(False, "%s: a line on top of %s at (%d, %d)" % (quoi, p, l, c))
            # Staircases as slopes: triangles, and no slash drawn on the board.
            lc_, hc_, x0, y0 = geometrie(colonnes, lignes)
            zone = "".join(t.ligne(y)[x0:x0 + 6 * lc] for y in range(y0, y0 + 6 * hc))
            verifier(zone.count("◣") + zone.count("◢") >= 3 and "\\" not in zone and "/" not in zone,
                     "%s: the staircases are not drawn as slopes:\n%s" % (quoi, t.texte()))
            t.touches("q", "o")
            fini(t, quoi)
    # The cube on the second small staircase, lying: the line between them.
    for term, couleur in PALETTES:
        t = jeu.lancer(term=term, couleur=couleur)
        t.touches("m", "8", "r", "r", "\r", "2", "\r")
        voir_message(t, "Le cube est posé en colonne 0, ligne 1")
        verifier(case(t, 1, 0) == "Cu" and case(t, 0, 0) == "e2"
                 and [x.data for x in cellule(t, 0, 0)[0][:-1]] == ["▔"] * 3,
                 "the cube on e2 (%s, %s): %r" % (term, couleur, cellule(t, 0, 0)))
        t.touches("q", "o")
        fini(t, "the cube on e2")


def souris(jeu):
    lc, hc, x0, y0 = geometrie(80, 24)
    for term in ("xterm-256color", "xterm", "screen", "tmux-256color"):
        t = jeu.lancer(term=term)
        verifier(b"\x1b[?1006h" in t.brut, "%s: SGR's reports are not asked for" % term)
        # SGR's encoding: a press then its release on column 3, no key taken from it.
        x, y = x0 + 3 * lc + 1, y0 + 5 * hc
        t.touches("\x1b[<0;%d;%dM" % (x + 1, y + 1), "\x1b[<0;%d;%dm" % (x + 1, y + 1))
        t.attendre()
        verifier(colonne_du_curseur(t) == 3 and "choix de pièce" in t.ligne(0)
                 and "inconnue" not in message(t),
                 "%s, SGR: cursor %r, %r, %r" % (term, colonne_du_curseur(t), t.ligne(0),
                                                  message(t)))
        # The older encoding: the button and the cell as bytes plus 32.
        x = x0 + 5 * lc + 1
        t.touches("\x1b[M" + chr(32) + chr(33 + x) + chr(33 + y),
                  "\x1b[M" + chr(35) + chr(33 + x) + chr(33 + y))
        t.attendre()
        verifier(colonne_du_curseur(t) == 5 and "inconnue" not in message(t),
                 "%s, X10: cursor %r, %r" % (term, colonne_du_curseur(t), message(t)))
        # A click on a piece of the board chooses it; a wheel's turn and another button's
        # click nothing.
        t.touches("\r")
        voir_message(t, "Le chevalier est posé en colonne 5")
        t.touches("\x1b[<64;%d;%dM" % (x + 1, y + 1), "\x1b[<2;%d;%dM" % (x + 1, y + 1),
                  "\x1b[<2;%d;%dm" % (x + 1, y + 1))
        t.attendre()
        verifier(piece_choisie(t) == 1 and "inconnue" not in message(t),
                 "%s: the wheel or another button acted: %r" % (term, piece_choisie(t)))
        t.touches("\x1b[<0;%d;%dM" % (x + 1, y + 1), "\x1b[<0;%d;%dm" % (x + 1, y + 1))
        t.attendre()
        verifier(piece_choisie(t) == 0, "%s: a click on the knight: %r" % (term, piece_choisie(t)))
        t.touches("q", "o")
        fini(t, term)
        verifier(b"\x1b[?1006l" in t.brut, "%s: SGR's reports are not turned off" % term)


def messages_longs(jeu):
    phrase = ("Pour partager un défi : posez les pièces de départ, passez en jeu, puis posez les "
              "pièces de jeu qui dessinent la silhouette.")
    for colonnes, lignes in ((80, 24), (100, 30)):
        t = jeu.lancer(colonnes=colonnes, lignes=lignes)
        t.touches("c")
        verifier(voir_message(t, "silhouette.") and message(t) == phrase,
                 "%d x %d: the long message is %r" % (colonnes, lignes, message(t)))
        y = lignes - 3
        verifier(t.ligne(y - 1).startswith("Pour partager") and t.ligne(y).strip(),
                 "%d x %d: not on two lines" % (colonnes, lignes))
        # The next key gives the preview its line back, where it was taken.
        t.touches("l")
        verifier(t.attendre(lambda: "En colonne 1, le chevalier reposerait" in t.texte()),
                 "%d x %d: the preview is not back: %r" % (colonnes, lignes, t.texte()))
        # Longer than two lines: an ellipsis at the end of the second.
        nom = "un-nom-de-fichier-bien-trop-long-" * 8 + ".xml"
        t.touches("o", *nom)
        # Typed beyond the two lines, the answer shows its end.
        verifier(t.attendre(lambda: message(t).startswith("Ouvrir le fichier : …")
                            and message(t).endswith("trop-long-.xml▏")),
                 "%d x %d: the long answer %r" % (colonnes, lignes, message(t)))
        t.touches("\r")
        verifier(t.attendre(lambda: message(t).startswith(nom[:colonnes - 1])
                            and message(t).endswith("…")),
                 "%d x %d: the cut message %r" % (colonnes, lignes, message(t)))
        t.touches("q")
        fini(t, "long messages")


def invites(jeu):
    subprocess.run([jeu.programme], input=b"0 1 1 0\n4 n.xml 12\n", cwd=jeu.dossier,
                   capture_output=True, check=True)
    with open(jeu.chemin("n.xml"), "rb") as f:
        voulu = f.read()
    t = jeu.lancer(["n.xml"])
    # The name of the file opened, then its level: Enter keeps both.
    t.touches("s")
    verifier(voir_message(t, "Nom du fichier : n.xml▏"), "save: offers %r" % message(t))
    y = t.ecran.lines - 3
    verifier(all(t.ecran.buffer[y][x].reverse for x in range(17, 22)),
             "save: the offer is not shown as one")
    t.touches("\r")
    verifier(voir_message(t, "Niveau : 12▏"), "save: the level offered %r" % message(t))
    t.touches("\r")
    verifier(voir_message(t, "Partie enregistrée dans n.xml."), "save: %r" % message(t))
    with open(jeu.chemin("n.xml"), "rb") as f:
        verifier(f.read() == voulu, "save: the same state saved again differs")
    # Typing replaces the offer; the level likewise.
    t.touches("s", *"b.xml", "\r")
    verifier(voir_message(t, "Niveau : 12▏"), "save as: %r" % message(t))
    t.touches("7", "\r")
    verifier(voir_message(t, "Partie enregistrée dans b.xml."), "save as: %r" % message(t))
    with open(jeu.chemin("b.xml"), "rb") as f:
        verifier(b"<niveau>7</niveau>" in f.read(), "save as: level 7 not written")
    # The last saved is offered next; Backspace edits it.
    t.touches("s")
    verifier(voir_message(t, "Nom du fichier : b.xml▏"), "after a save: offers %r" % message(t))
    t.touches(BS, BS, BS, BS, *"c.xml", "\r", "\r")
    verifier(voir_message(t, "Partie enregistrée dans bc.xml."), "edited: %r" % message(t))
    # Escape at the level cancels; an empty name too.
    t.touches("s", "\r", ESC)
    verifier(voir_message(t, "Sauvegarde annulée."), "Escape at the level: %r" % message(t))
    t.touches("s", *([BS] * 6), "\r")
    verifier(t.attendre(lambda: message(t) == "Sauvegarde annulée."), "empty name: %r" % message(t))
    # Opening offers nothing; what it opened is offered after.
    t.touches("o")
    verifier(voir_message(t, "Ouvrir le fichier : ▏"), "open: %r" % message(t))
    t.touches(*"b.xml", "\r")
    voir_message(t, "Partie ouverte depuis b.xml.")
    t.touches("s")
    verifier(voir_message(t, "Nom du fichier : b.xml▏"), "after an open: %r" % message(t))
    t.touches(ESC)
    # Unknown keys and sequences say so and do nothing else.
    for touche in ("w", ESC + "[15~", ESC + "[99~", ESC + "[1;5P", ESC + "Ox", "\x01"):
        t.touches("l", "r")
        voir_message(t, "Seuls les escaliers tournent.")
        colonne = colonne_du_curseur(t)
        t.touches(touche)
        verifier(voir_message(t, "Touche inconnue : ? pour l'aide."), "unknown %r: %r"
                 % (touche, message(t)))
        t.attendre()
        verifier(colonne_du_curseur(t) == colonne and "choix de pièce" in t.ligne(0),
                 "unknown %r acted: %r, %r" % (touche, colonne_du_curseur(t), t.ligne(0)))
        t.touches("h")
    t.touches("n", "o")
    voir_message(t, "Nouvelle partie.")
    # A take-off that would be refused says why, before x and after it.
    t.touches("5", "\r", "6", "\r", "5")
    refus = "La tour 1 est sur le plateau ; une autre pièce est posée dessus."
    verifier(t.voir(refus), "refused take-off: the preview %r" % t.texte())
    t.touches("x")
    verifier(voir_message(t, "Une autre pièce est posée dessus.") and refus in t.texte(),
             "refused take-off, after x: %r" % t.texte())
    t.touches("6")
    verifier(t.voir("La tour 2 est sur le plateau : elle peut être retirée."), "T2 %r" % t.texte())
    t.touches("m", "2", "l", "\r", "2")
    verifier(t.voir("Le cube est sur le plateau : il peut être retiré."), "the cube %r" % t.texte())
    t.touches("q", "o")
    fini(t, "prompts")
    for nom in ("n.xml", "b.xml", "bc.xml"):
        os.remove(jeu.chemin(nom))


def panneau(jeu):
    for colonnes, lignes in ((80, 24), (100, 30), (120, 40)):
        quoi = "%d x %d" % (colonnes, lignes)
        lc, hc, x0, y0 = geometrie(colonnes, lignes)
        x_panneau = x0 + 6 * lc + 4
        t = jeu.lancer(colonnes=colonnes, lignes=lignes)
        # After a drop, the next piece of the mode still off the board.
        t.touches("0", "\r")
        verifier(t.attendre(lambda: piece_choisie(t) == 1), "%s: after the knight %r"
                 % (quoi, piece_choisie(t)))
        t.touches("1", "l", "\r")
        verifier(t.attendre(lambda: piece_choisie(t) == 3), "%s: after the princess %r"
                 % (quoi, piece_choisie(t)))
        # A click on the panel's list: its piece; one the mode does not play says so.
        for piece, voulu, dit in ((5, 5, ""), (2, 5, "Le cube ne se joue pas dans ce mode."),
                                  (0, 0, ""), (9, 0, "ne se joue pas")):
            y = 1 + 5 + piece
            t.touches("\x1b[<0;%d;%dM" % (x_panneau + 12, y + 1),
                      "\x1b[<0;%d;%dm" % (x_panneau + 12, y + 1))
            t.attendre()
            verifier(piece_choisie(t) == voulu and dit in message(t),
                     "%s: a click on piece %d: %r, %r" % (quoi, piece, piece_choisie(t), message(t)))
        t.touches("q", "o")
        fini(t, "panel")


def terminal_perdu(jeu):
    """The terminal gone under a game that ignores the hangup signal: it ends, and does not spin
    on reads that fail at once."""
    import pty
    import signal
    import time
    for args in (["--ecran"], ["--defi"]):
        maitre, esclave = pty.openpty()

        def sans_hangup():
            os.setsid()
            signal.signal(signal.SIGHUP, signal.SIG_IGN)
            import fcntl
            import termios
            fcntl.ioctl(0, termios.TIOCSCTTY, 0)

        env = dict(os.environ, TERM="xterm-256color", LANG="C.UTF-8", XDG_STATE_HOME=jeu.etat,
                   HOME=jeu.etat)
        p = subprocess.Popen([jeu.programme] + args, stdin=esclave, stdout=esclave,
                             stderr=esclave, cwd=jeu.dossier, env=env, preexec_fn=sans_hangup)
        os.close(esclave)
        fin = time.time() + 10
        vu = b""
        while b"q quitter" not in vu and time.time() < fin:
            try:
                vu += os.read(maitre, 65536)
            except OSError:
                break
        os.close(maitre)
        try:
            statut = p.wait(timeout=10)
        except subprocess.TimeoutExpired:
            p.kill()
            statut = None
        verifier(statut == 1, "%s: with its terminal gone, status %r" % (args, statut))


def main():
    programme = os.path.abspath(sys.argv[1])
    with tempfile.TemporaryDirectory(prefix="plateau-ecran-terminaux-") as d:
        jeu = Jeu(programme, d)
        trop_petit(jeu)
        ctrl_c(jeu)
        pieces_distinctes(jeu)
        souris(jeu)
        messages_longs(jeu)
        invites(jeu)
        panneau(jeu)
        terminal_perdu(jeu)
        verifier(os.listdir(d) == [], "the runs left %s" % os.listdir(d))
    return conclure("the screen as new users tried it")


if __name__ == "__main__":
    sys.exit(main())
