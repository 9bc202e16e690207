#!/usr/bin/env python3
"""What brings a player back, at the full-screen game through a pseudo-terminal read by a
terminal emulator (pyte), at 80 x 24 and at a larger size:

- `--defi 7`: the pack's seventh, its list behind it; a folder of challenges (the generator's
  output, with its pack.txt or without) and a pack file played as a pack: their list, the next
  one, the last one said, their own progress; a pack's bad line named, the others played;
- the day's challenge (`--defi --jour [DATE]`): named by its day, its win counted for the streak
  on its day only, the result to share (e) on the message line with the streak; the list's
  record line afterwards;
- the player's pack: a challenge added (a), kept in pack.txt with its link, played as a pack;
- the workshop (`--creer [FICHIER]`): after every move each kind's count, the code of a kind
  with one solution (as c gives it), another solution shown (v) until the next move, the board
  added to the player's pack;
- the pilot's decisions as the screen shows them: the key lines, everyday names, x right after
  a drop, the rotation kept, the next one asked for in its words, the board still after a win;
  a win without fault and its mark in the list; a dead end in two stages and the way back.

Usage: ecran_packs.py PROGRAM PACK_DIR
"""

import datetime
import os
import shutil
import subprocess
import sys
import tempfile

sys.dont_write_bytecode = True

from constats import conclure, verifier
from ecran_defis import Y_LISTE, entree, geometrie, ligne_du_progres, resoudre_par_indices
from ecran_defis import Jeu as JeuDuPack
from ecran_pty import ESC, Terminal, case, message, voir_message

TAILLES = ((80, 24), (120, 40))


class Jeu:
    def __init__(self, programme, pack, dossier):
        self.programme, self.pack, self.dossier = programme, pack, dossier
        self.n = 0

    def etat(self):
        self.n += 1
        return os.path.join(self.dossier, "etat%d" % self.n)

    def lancer(self, args, etat, colonnes=80, lignes=24):
        t = Terminal(self.programme, args, self.dossier, etat, colonnes, lignes)
        t.voir("q quitter")
        return t

    def sortie(self, *args):
        return subprocess.run([self.programme] + list(args), capture_output=True, check=True,
                              cwd=self.dossier, text=True,
                              env=dict(os.environ, LC_ALL="C.UTF-8")).stdout


def titre(t):
    return t.ligne(0)


def lire(chemin):
    with open(chemin, encoding="utf-8") as f:
        return f.read()


def entrees(t):
    """The list's entries in sight: {number: its words}."""
    vues = {}
    for y in range(4, t.ecran.lines - 4):
        mots = t.ligne(y)[1:48].split()
        if mots and mots[0].isdigit():
            vues[int(mots[0])] = mots
    return vues


def numero_du_pack(jeu, colonnes, lignes):
    """`--defi 7`: the pack's seventh, with the pack's list behind it and its next after it."""
    quoi = "--defi 7 (%d x %d)" % (colonnes, lignes)
    t = jeu.lancer(["--defi", "7"], jeu.etat(), colonnes, lignes)
    verifier(t.voir("plateau — défi 7") and "Défi 7 — facile" in t.texte(),
             "%s: %r" % (quoi, titre(t)))
    t.touches("n")
    verifier(t.voir("plateau — défi 8"), "%s: n gives %r" % (quoi, titre(t)))
    t.touches("q")
    verifier(t.voir("les défis") and entrees(t).get(8) and t.ligne(4 + 7).startswith(">"),
             "%s: q gives %r" % (quoi, t.texte()))
    t.touches("q")
    verifier(t.finir()[0] == 0, "%s: did not end" % quoi)


def dossier_de_defis(jeu, colonnes, lignes):
    """A folder that the generator wrote, with its pack.txt and without; a pack file with a line
    that is no code."""
    dossier = os.path.join(jeu.dossier, "genere")
    if not os.path.exists(dossier):
        jeu.sortie("--generer", "3", dossier, "--difficulte", "1", "--graine", "5")
    codes = [l for l in lire(os.path.join(dossier, "pack.txt")).splitlines()
             if l and not l.startswith("#")]
    sans_pack = os.path.join(jeu.dossier, "sans-pack")
    if not os.path.exists(sans_pack):
        shutil.copytree(dossier, sans_pack)
        os.remove(os.path.join(sans_pack, "pack.txt"))
    fichier = os.path.join(jeu.dossier, "mes-defis.txt")
    with open(fichier, "w", encoding="utf-8") as f:
        f.write("# trois défis\n%s\nce n'est pas un code\n%s\n%s\n" % tuple(codes))
    for nom, argument, dit in (("a folder", dossier, "Choisissez un défi"),
                               ("a folder without pack.txt", sans_pack, "Choisissez un défi"),
                               ("a pack file", fichier, "Un défi du pack est refusé : ligne 3")):
        quoi = "%s (%d x %d)" % (nom, colonnes, lignes)
        etat = jeu.etat()
        t = jeu.lancer(["--defi", argument], etat, colonnes, lignes)
        verifier(t.voir("0 réussi sur 3") and sorted(entrees(t)) == [1, 2, 3],
                 "%s: the list %r" % (quoi, t.texte()))
        verifier(dit in message(t), "%s: the list says %r" % (quoi, message(t)))
        t.touches("\r")
        fin = resoudre_par_indices(t)
        verifier(t.voir("plateau — défi 1") and "n : le défi suivant." in fin,
                 "%s: the first's win %r, %r" % (quoi, titre(t), fin))
        t.touches("n")
        verifier(t.voir("plateau — défi 2"), "%s: n gives %r" % (quoi, titre(t)))
        t.touches("n")
        verifier(t.voir("plateau — défi 3"), "%s: n again gives %r" % (quoi, titre(t)))
        fin = resoudre_par_indices(t)
        verifier("C'était le dernier défi du pack." in fin, "%s: the last's win %r" % (quoi, fin))
        # After the last, n plays the first not solved: the second.
        t.touches("n")
        verifier(t.voir("plateau — défi 2"), "%s: n after the last gives %r" % (quoi, titre(t)))
        t.touches("q")
        verifier(t.voir("2 réussis sur 3"), "%s: its progress %r" % (quoi, titre(t)))
        vues = entrees(t)
        verifier(vues.get(1, [])[4:5] == ["coup"] and vues.get(2, [])[-2:] == ["à", "faire"],
                 "%s: the entries %s" % (quoi, vues))
        t.touches("q")
        verifier(t.finir()[0] == 0, "%s: did not end" % quoi)
        progres = lire(os.path.join(etat, "plateau", "defis"))
        verifier(all((" %s " % c in progres) == (k != 1) for k, c in enumerate(codes)),
                 "%s: the progress file %r" % (quoi, progres))


def defi_du_jour(jeu, colonnes, lignes):
    """Today's challenge, won today: its result with the streak, the list's record after it; a
    day that is not today's counts for no streak."""
    quoi = "the day's challenge (%d x %d)" % (colonnes, lignes)
    aujourd_hui = datetime.date.today().isoformat()
    etat = jeu.etat()
    t = jeu.lancer(["--defi", "--jour"], etat, colonnes, lignes)
    verifier(t.voir("plateau — défi du jour %s" % aujourd_hui), "%s: %r" % (quoi, titre(t)))
    t.touches("c")
    verifier(voir_message(t, "Code du défi : " + jeu.sortie("--code", "--jour").strip()),
             "%s: its code %r" % (quoi, message(t)))
    fin = resoudre_par_indices(t)
    verifier(fin.startswith("Défi réussi"), "%s: solving says %r" % (quoi, fin))
    t.touches("e")
    verifier(t.attendre(lambda: message(t).startswith("Défi du jour %s · " % aujourd_hui) and
                        "· série 1" in message(t) and
                        "plateau --defi --jour %s" % aujourd_hui in message(t)),
             "%s: the result %r" % (quoi, message(t)))
    # Two lines, as the result is: its link or command on the second.
    verifier(t.ligne(lignes - 3).startswith("plateau --defi --jour"),
             "%s: the result's second line %r" % (quoi, t.ligne(lignes - 3)))
    t.touches("q")
    verifier(t.finir()[0] == 0, "%s: did not end" % quoi)
    t = jeu.lancer(["--defi"], etat, colonnes, lignes)
    verifier(t.voir("Série : 1 ·"), "%s: the list's record %r" % (quoi, t.ligne(1)))
    t.touches("q")
    t.finir()
    # Another day's: won today, it counts for no streak.
    t = jeu.lancer(["--defi", "--jour", "2026-12-25"], jeu.etat(), colonnes, lignes)
    verifier(t.voir("plateau — défi du jour 2026-12-25"), "%s: %r" % (quoi, titre(t)))
    resoudre_par_indices(t)
    t.touches("e")
    verifier(t.attendre(lambda: message(t).startswith("Défi du jour 2026-12-25 · ") and
                        "série" not in message(t)),
             "%s: another day's result %r" % (quoi, message(t)))
    t.touches("q")
    t.finir()


def mon_pack(jeu, colonnes, lignes):
    """A challenge added to the player's pack, kept with its link, and played as a pack."""
    quoi = "my pack (%d x %d)" % (colonnes, lignes)
    etat = jeu.etat()
    chemin = os.path.join(etat, "plateau", "pack.txt")
    code = jeu.sortie("--code", "20").strip()
    t = jeu.lancer(["--defi", "20"], etat, colonnes, lignes)
    t.voir("plateau — défi 20")
    t.touches("a")
    verifier(voir_message(t, "Ajouté à mon pack (1 défi). Gardé dans ") and
             "pack.txt" in message(t), "%s: %r" % (quoi, message(t)))
    t.touches("a")
    verifier(voir_message(t, "Ce défi est déjà dans mon pack."), "%s: again %r" % (quoi, message(t)))
    t.touches("q", "q")
    t.finir()
    texte = lire(chemin)
    verifier(code + "\n" in texte and "#pack=" + code in texte, "%s: the file %r" % (quoi, texte))
    t = jeu.lancer(["--defi", chemin], etat, colonnes, lignes)
    verifier(t.voir("0 réussi sur 1") and sorted(entrees(t)) == [1], "%s: played %r"
             % (quoi, t.texte()))
    t.touches("q")
    t.finir()


def atelier(jeu, colonnes, lignes):
    """The workshop: the count after every move, the code, another solution, the pack."""
    quoi = "the workshop (%d x %d)" % (colonnes, lignes)
    etat = jeu.etat()
    t = jeu.lancer(["--creer"], etat, colonnes, lignes)
    verifier(t.voir("plateau — atelier — choix de pièce") and
             "Ce n'est pas un défi : " in t.texte(), "%s: %r" % (quoi, t.texte()))
    # The cube on an empty board in game mode: one way in one stage; two in two (the cube or a
    # cube with an appendage).
    t.touches("m", "2", "l", "\r")
    verifier(t.attendre(lambda: "Simple : une seule solution — difficulté 1 (facile)" in
                        " ".join(t.texte().split()) and "En deux temps : 2 solutions" in
                        " ".join(t.texte().split())),
             "%s: the count %r" % (quoi, t.texte()))
    t.touches("c")
    verifier(voir_message(t, "Code de cette partie comme défi : "), "%s: c %r" % (quoi, message(t)))
    code = message(t).split(" : ")[-1]
    verifier("Code (simple) : " + code in t.texte(), "%s: the panel's code %r" % (quoi, t.texte()))
    t.touches("v")
    verifier(voir_message(t, "En deux temps, une autre solution : le cube à appendice") and
             "une autre solution" in titre(t) and case(t, 0, 1) in ("A1", "A2"),
             "%s: v %r, %r" % (quoi, message(t), case(t, 0, 1)))
    t.touches("u")
    verifier(t.attendre(lambda: "une autre solution" not in titre(t) and case(t, 0, 1) != "Cu"),
             "%s: after a move %r" % (quoi, titre(t)))
    t.touches("U", "a")
    verifier(voir_message(t, "Ajouté à mon pack (1 défi)."), "%s: a %r" % (quoi, message(t)))
    t.touches("q", "o")
    verifier(t.finir()[0] == 0, "%s: did not end" % quoi)
    verifier(code in lire(os.path.join(etat, "plateau", "pack.txt")), "%s: not in the pack" % quoi)
    # From a file: the pack's first, one solution in one stage.
    t = jeu.lancer(["--creer", os.path.join(jeu.pack, "defi-01.xml")], etat, colonnes, lignes)
    verifier(t.attendre(lambda: "Simple : une seule solution — difficulté 1" in
                        " ".join(t.texte().split())), "%s: from a file %r" % (quoi, t.texte()))
    t.touches("q")
    t.finir()


def comme_le_pilote(jeu):
    """What the pilot decides, as the screen shows it: a challenge's own commands on the key
    lines and none of free play's, everyday names in every sentence, x right after a drop, a
    staircase's rotation kept, the next one asked for in its own words, the board still after a
    win."""
    etat = jeu.etat()
    t = jeu.lancer(["--defi", jeu.fichier(13)], etat)
    t.voir("plateau — défi 13")
    cles = t.ligne(22) + " " + t.ligne(23)
    verifier(all(k in cles for k in ("i indice", "z recommencer", "u annuler")) and
             not any(k in cles for k in ("s enregistrer", "o ouvrir", "m en jeu", "n nouvelle")),
             "the key lines of a challenge: %r" % cles)
    # A staircase dropped, then taken off by x though the choice moved on; its rotation kept.
    t.touches("7", "r", "r", "r", "\r")
    verifier(voir_message(t, "Le petit escalier 1 est posé en colonne 0"),
             "the staircase's drop says %r" % message(t))
    t.touches("x")
    verifier(voir_message(t, "Le petit escalier 1 est retiré du plateau."),
             "x after a drop says %r" % message(t))
    t.touches("2", "7")
    verifier(t.attendre(lambda: "Rotation : 4 (droite droite)" in t.texte(), 5),
             "the staircase's rotation is not kept: %r" % t.texte())
    verifier("_" not in t.texte(), "an internal name on the screen: %r" % t.texte())
    # The next one before a win: asked, in its words; Escape keeps this one, Enter goes.
    t.touches("n")
    verifier(voir_message(t, "Passer au défi suivant ? Celui-ci n'est pas réussi. Entrée : "
                             "Passer au suivant · Échap : Continuer ce défi"),
             "n before a win asks %r" % message(t))
    t.touches(ESC)
    verifier(voir_message(t, "Le défi continue.") and "défi 13" in titre(t),
             "n declined: %r" % message(t))
    # Solved: the board stays, no piece above it nor ghost, and nothing drops.
    fin = resoudre_par_indices(t)
    verifier(fin.startswith("Défi réussi"), "the win says %r" % fin)
    lc, hc, x0, y0 = geometrie(80, 24)
    verifier(not any(t.ligne(y)[:x0 + 6 * lc].strip() for y in range(1, y0)) and
             "░" not in t.texte(), "after the win a piece or its ghost shows: %r" % t.texte())
    t.touches("\r")
    verifier(voir_message(t, "Le défi est réussi : passez au suivant"),
             "Enter after the win says %r" % message(t))
    t.touches("n")
    verifier(t.voir("plateau — défi 14"), "n after a win gives %r" % titre(t))
    t.touches("q")
    verifier(t.finir()[0] == 0, "the pilot's decisions: did not end")


def sans_faute_et_impasse(jeu):
    """A win without a hint, an undo, a take-off or a refused drop: the mark "sans faute", kept
    and shown in the list in its colour. In two stages, game mode too early: the hint says the
    layout can no longer succeed and how to go back, and undo goes back."""
    etat = jeu.etat()
    fichier = jeu.fichier(2)
    sortie = subprocess.run([jeu.programme, "--resoudre", fichier], capture_output=True,
                            check=True, text=True).stdout.splitlines()
    par = int(next(l for l in sortie if l.startswith("poses ")).split()[1])
    poses = [tuple(int(v) for v in l.split()) for l in sortie[sortie.index("poses %d" % par) + 1:]]
    t = jeu.lancer(["--defi", fichier], etat)
    t.voir("plateau — défi 2")
    colonne = 0
    for piece, rotation, c in poses:
        t.touches(str(piece))
        for _ in range(6):
            if not rotation or "Rotation : %d " % rotation in t.texte():
                break
            t.touches("r")
        t.touches(*(["l"] * (c - colonne) if c > colonne else ["h"] * (colonne - c)))
        colonne = c
        t.touches("\r")
    coups = "%d coup%s" % (par, "s" if par > 1 else "")
    verifier(voir_message(t, "Défi réussi en %s : le moins possible !" % coups) and
             "indice" not in message(t), "without fault: %r" % message(t))
    t.touches("q")
    t.finir()
    code = jeu.code(fichier)
    verifier(ligne_du_progres(code, par, 1, par, "sans-faute", False) in
             lire(os.path.join(etat, "plateau", "defis")), "without fault: the file %r"
             % lire(os.path.join(etat, "plateau", "defis")))
    t = jeu.lancer(["--defi"], etat)
    e = entree(t, 2)
    verifier(e and e[0].split()[3:] == coups.split() + ["sans", "faute"],
             "without fault: the list's entry %r" % (e,))
    y = next(y for y in range(Y_LISTE, 20) if t.ligne(y)[1:].split()[:1] == ["2"])
    x = t.ligne(y).index("sans faute")
    mention = [t.ecran.buffer[y][k] for k in range(x, x + 10)]
    verifier(all(c.fg != "default" and c.bold for c in mention if c.data.strip()),
             "without fault: the mark's colour %r" % [(c.fg, c.bold) for c in mention])
    t.touches("q")
    t.finir()
    # Two stages, game mode at once: a dead end, said with the way back.
    t = jeu.lancer(["--defi", jeu.fichier(50)], jeu.etat())
    t.voir("plateau — défi 50")
    verifier("m en jeu" in t.ligne(22) + t.ligne(23), "two stages: no game mode on the key lines")
    t.touches("m")
    verifier(voir_message(t, "En jeu") and "m en jeu" not in t.ligne(22) + t.ligne(23),
             "two stages: m says %r" % message(t))
    t.touches("i")
    verifier(voir_message(t, "Cette disposition ne peut plus réussir : ") and
             "Annulez (u) jusqu'avant le passage en jeu" in message(t),
             "two stages: the dead end's hint %r" % message(t))
    t.touches("u")
    verifier(voir_message(t, "Annulé : le passage en jeu.") and
             "m en jeu" in t.ligne(22) + t.ligne(23), "two stages: undo %r" % message(t))
    t.touches("i")
    verifier(voir_message(t, "Indice : posez "), "two stages: the hint after undo %r" % message(t))
    t.touches("q", "\r")
    verifier(t.finir()[0] == 0, "two stages: did not end")


def main():
    programme = os.path.abspath(sys.argv[1])
    pack = os.path.abspath(sys.argv[2])
    with tempfile.TemporaryDirectory(prefix="plateau-ecran-packs-") as d:
        jeu = Jeu(programme, pack, d)
        du_pack = JeuDuPack(programme, pack, d)
        du_pack.n = 100  # state folders of their own
        comme_le_pilote(du_pack)
        sans_faute_et_impasse(du_pack)
        for colonnes, lignes in TAILLES:
            numero_du_pack(jeu, colonnes, lignes)
            dossier_de_defis(jeu, colonnes, lignes)
            defi_du_jour(jeu, colonnes, lignes)
            mon_pack(jeu, colonnes, lignes)
            atelier(jeu, colonnes, lignes)
        # Nothing but the state folders and the challenges' files that the test made.
        restes = [n for n in os.listdir(d) if not n.startswith("etat")]
        verifier(sorted(restes) == ["genere", "mes-defis.txt", "sans-pack"],
                 "the runs left %s" % restes)
    return conclure("packs, the day's challenge and the workshop at the screen")


if __name__ == "__main__":
    sys.exit(main())
