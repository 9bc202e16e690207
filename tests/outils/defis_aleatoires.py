#!/usr/bin/env python3
"""Random challenges, the program's solver against the model's own search.

Usage: defis_aleatoires.py PROGRAM [--nombre N] [--graine S] [--lanceur CMD] [--complet C]
                           [--sorte simple|deux-temps|toutes]

--complet C: the model's search of the first C challenges is checked against its search over
every board reached, boards outside the silhouette too (a minute each).
--sorte: the kind the random challenges are taken as (toutes, the default: each in turn).

Each challenge is made with the model (some starting pieces, then game mode, then one to four
drops of pieces of play, with now and then a refused drop or a take-off on the way) and saved by
the program's own dialogue on the same answers. `plateau --resoudre FILE --sorte S` must then end
with status 0 and print the model's count of solutions, its fewest drops, its tier (its cuts and
its exact chance of a random player, tests/modele/sortes.py), the measure in bits, and drops
that, played through the dialogue from the challenge's start (in two stages the starting pieces
in piece-choice mode, then game mode), solve it with one of the model's solutions. Hand-made
files that are no challenge must be refused: status 1, nothing on standard output, one line on
standard error. Challenges that `plateau --generer` writes for each tier, and the pack.txt of
their codes beside them, must have one solution by the model's count, and that tier by the
solver's and the model's; the same seed writes the same files, and a folder that holds them is
left alone. Prints the faults, then a count.
"""

import argparse
import math
import os
import random
import re
import shlex
import subprocess
import sys
import tempfile
import time

ICI = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(ICI, "..", "modele"))
import defis  # noqa: E402
import modele  # noqa: E402
import sortes  # noqa: E402
from constats import conclure, verifier  # noqa: E402

DEPART = (0, 1, 3, 4, 5, 6)
SORTIE = re.compile(rb"solutions (\d+)\ndifficulte (-?\d+)\nmesure (inf|\d+\.\d\d)\nposes (\d+)\n"
                    rb"((?:-?\d+ -?\d+ -?\d+\n)*)\Z")


def depose(m, k, r, c):
    """The model's drop, as the column prompt makes it; True when the piece lies."""
    p = m.pieces[k]
    p["largeur"], p["hauteur"] = m.empreinte(k, r)
    p["rotation"], p["colonne"] = r, c
    m.poser(k, r, c)
    return p["dans_le_jeu"] == 1


def pose(k, r, c):
    """The answers after the menu's for a drop: add, the piece, its rotation, its column."""
    return "1 %d %s%d" % (k, "%d " % r if k in (7, 8, 9) else "", c)


def colonne_au_hasard(rng, m, k, r):
    return rng.randint(0, 6 - m.empreinte(k, r)[0])


def defi_au_hasard(rng, sorte="simple"):
    """(the layout's answers, the rest of the answers up to the save): a challenge made with the
    model, at least one piece of play on its board; for two stages most often all six starting
    pieces, whose places make the marks."""
    m = modele.Modele(b"", os.devnull)
    disposition = []
    nombres = [0, 1, 2, 2, 3, 3, 4, 5, 6] if sorte == "simple" else [3, 4, 5, 6, 6, 6]
    for k in rng.sample(DEPART, rng.choice(nombres)):
        c = rng.randint(0, 5)
        if depose(m, k, 0, c):
            disposition.append("0 1 %d %d" % (k, c))
    suite = []
    if rng.random() < 0.3:
        suite.append("4 niveau.xml %d" % rng.randint(0, 40))  # the level the challenge keeps
    m.mode = 1
    drops = rng.randint(1, 4)
    while drops:
        libres = [k for k in defis.JEU if not m.pieces[k]["dans_le_jeu"]]
        k = rng.choice(libres)
        r = rng.choice(defis.rotations(k))
        c = colonne_au_hasard(rng, m, k, r)
        if depose(m, k, r, c):
            drops -= 1
        elif rng.random() < 0.9:
            continue  # most refused drops are not played: the session stays short
        suite.append("1 " + pose(k, r, c))
        poses = [k for k in defis.JEU if m.pieces[k]["dans_le_jeu"]]
        if drops and poses and rng.random() < 0.15:
            # A take-off, refused when a piece lies on it; its piece may come back later.
            k = rng.choice(poses)
            m.retirer(m.pieces[k])
            suite.append("1 0 %d" % k)
            if not m.pieces[k]["dans_le_jeu"]:
                drops += 1
    return disposition, suite


def entree(disposition, suite, nom):
    """The answers of a whole session: the layout, the drops (the first menu answer enters the
    game), the save."""
    return ("\n".join(disposition + suite + ["4 " + nom]) + "\n").encode()


class Programme:
    """The program; `absent` names the option that it does not know yet, whose checks are then
    left out (the model's are not)."""

    def __init__(self, commande):
        self.commande = commande
        self.absent = None

    def option(self, args, **options):
        r = subprocess.run(self.commande + args, stdin=subprocess.DEVNULL, capture_output=True,
                           timeout=60, **options)
        if r.returncode == 2:
            self.absent = "%s (status 2: %s)" % (args[0], r.stderr.decode("latin-1").strip()
                                                 .split("\n")[0])
            return None
        return r

    def dialogue(self, octets, dossier):
        return subprocess.run(self.commande, input=octets, stdout=subprocess.PIPE,
                              stderr=subprocess.PIPE, cwd=dossier, timeout=60)

    def resoudre(self, nom, dossier, sorte="simple"):
        return self.option(["--resoudre", nom] + (["--sorte", sorte] if sorte != "simple" else []),
                           cwd=dossier)

    def generer(self, nombre, dossier, difficulte, graine):
        return self.option(["--generer", str(nombre), dossier, "--difficulte", str(difficulte),
                            "--graine", str(graine)])


def lire_reponse(stdout):
    """(N, D, [(piece, rotation, column)], measure) of --resoudre's output, or None when it is
    not in the expected form."""
    m = SORTIE.match(stdout)
    if m is None:
        return None
    poses = [tuple(int(v) for v in l.split()) for l in m.group(5).decode().splitlines()]
    if len(poses) != int(m.group(4)):
        return None
    return int(m.group(1)), int(m.group(2)), poses, float(m.group(3))


def verifier_poses(poses, quoi, sorte="simple"):
    """The drops are drops of the pieces the kind plays, each once, with a rotation and a column
    that the dialogue takes, in two stages the starting pieces first; False when not (they are
    then not played)."""
    bonnes = len({k for k, _, _ in poses}) == len(poses) and bool(poses)
    jouees = defis.JEU if sorte == "simple" else defis.JEU + DEPART
    premiers = [k in DEPART for k, _, _ in poses]
    bonnes = bonnes and premiers == sorted(premiers, reverse=True)
    for k, r, c in poses:
        if k not in jouees or r not in (defis.rotations(k) if k in defis.JEU else (0,)):
            bonnes = False
        elif not 0 <= c <= 6 - modele.Modele(b"", os.devnull).empreinte(k, r)[0]:
            bonnes = False
    verifier(bonnes, "%s: drops that the dialogue cannot play: %r" % (quoi, poses))
    return bonnes


def verifier_mesure(mesure, niveau, attendu, quoi):
    """The measure printed is the model's bits cut to hundredths, kept inside its tier."""
    bits = sortes.bits(attendu["coupes"], attendu["chance"])
    if math.isinf(bits):
        verifier(math.isinf(mesure), "%s: mesure %s, the model's inf" % (quoi, mesure))
        return
    bornes = [0.0] + [float(b) for b in sortes.SEUILS] + [math.inf]
    attendue = min(max(math.floor(bits * 100) / 100, bornes[niveau - 1]),
                   bornes[niveau] - 0.01)
    verifier(abs(mesure - attendue) <= 0.0101,
             "%s: mesure %.2f, the model's %.4f bits" % (quoi, mesure, bits))


def essayer(programme, rng, n, d, complet, sorte):
    disposition, suite = defi_au_hasard(rng, sorte)
    quoi = "challenge %d (%s)" % (n, sorte)
    octets = entree(disposition, suite, "defi.xml")
    programme.dialogue(octets, d)
    with open(os.path.join(d, "defi.xml"), "rb") as f:
        texte = f.read()
    with tempfile.TemporaryDirectory(prefix="plateau-modele-") as dm:
        modele.simuler(octets, dm)
        with open(os.path.join(dm, "defi.xml"), "rb") as f:
            verifier(f.read() == texte, "%s: the program saved another state than the model "
                     "(answers %r)" % (quoi, octets))
    attendu = sortes.resoudre(texte, sorte)
    attendues = attendu["solutions"]
    if sorte == "simple":
        # The one-stage search of defis.py, the model's first, finds the same solutions.
        noms = {"cube": "cube", "petit escalier": "petit", "grand escalier": "grand"}
        premiere = {frozenset((noms[e], cs) for e, cs in x) for x in defis.solutions(texte)}
        verifier(premiere == attendues, "%s: the model's two searches find %d and %d solutions"
                 % (quoi, len(premiere), len(attendues)))
    if complet:
        verifier(sortes.solutions(attendu["defi"], partout=True) == attendues,
                 "%s: the search inside the silhouette misses solutions (answers %r)"
                 % (quoi, octets))
    quoi += " (answers %r, the model's %d solution(s))" % (octets, len(attendues))
    verifier(attendues, "%s: the model finds no solution of a challenge" % quoi)
    r = programme.resoudre("defi.xml", d, sorte)
    if r is None:
        return
    verifier(r.returncode == 0 and not r.stderr,
             "%s: status %d, stderr %r" % (quoi, r.returncode, r.stderr[:200]))
    lu = lire_reponse(r.stdout)
    verifier(lu is not None, "%s: output not in the form expected: %r" % (quoi, r.stdout[:300]))
    if lu is None:
        return
    nombre, difficulte, poses, mesure = lu
    verifier(nombre == len(attendues), "%s: solutions %d" % (quoi, nombre))
    verifier(difficulte == attendu["niveau"], "%s: difficulte %d, the model's %d (%d cuts, "
             "chance %s)" % (quoi, difficulte, attendu["niveau"], attendu["coupes"],
                             attendu["chance"]))
    verifier(len(poses) == attendu["poses"], "%s: poses %d, the model's fewest %s"
             % (quoi, len(poses), attendu["poses"]))
    verifier_mesure(mesure, difficulte, attendu, quoi)
    if not verifier_poses(poses, quoi, sorte):
        return
    # The drops, played through the dialogue from the challenge's start, then saved.
    if sorte == "simple":
        jeu = ["1 " + pose(k, r, c) for k, r, c in poses]
        rejoue = entree(disposition, jeu, "solution.xml")
    else:
        jeu = [("0 " if k in DEPART else "1 ") + pose(k, r, c) for k, r, c in poses]
        if all(k in DEPART for k, _, _ in poses):
            jeu.append("1 0 9")  # game mode, then a take-off that is refused
        rejoue = entree([], jeu, "solution.xml")
    programme.dialogue(rejoue, d)
    with open(os.path.join(d, "solution.xml"), "rb") as f:
        joue = f.read()
    fin = modele.Modele(b"", os.devnull, joue)
    defi = attendu["defi"]
    verifier(defi.reussi(fin), "%s: the drops %r do not solve it" % (quoi, poses))
    verifier(len(defi.posees(fin)) == len(poses), "%s: %d of the drops %r were refused"
             % (quoi, len(poses) - len(defi.posees(fin)), poses))
    verifier(defi.plateau(fin) in attendues,
             "%s: the drops %r are none of the model's solutions" % (quoi, poses))


def refus(programme, d):
    """Files that are no challenge: status 1, nothing on standard output, one line on standard
    error."""
    faits = {
        "choix.xml": "0 1 5 2\n0 1 0 3\n4 choix.xml 3\n",  # saved in piece-choice mode
        "vide.xml": "0 1 5 2\n1 0\n4 vide.xml\n",  # in game, no piece of play
        "defi.xml": "0 1 5 2\n1 1 2 2\n4 defi.xml\n",
    }
    for nom, reponses in faits.items():
        programme.dialogue(reponses.encode(), d)
    with open(os.path.join(d, "defi.xml"), "rb") as f:
        defi = f.read()
    abimes = {
        "coupe.xml": defi[:len(defi) // 2],
        "nombre.xml": defi.replace(b"<ligne>2</ligne>", b"<ligne>deux</ligne>", 1),
        # The cube held up in the air: no drop puts it there.
        "en_l_air.xml": defi.replace(b"<ligne>2</ligne>", b"<ligne>4</ligne>", 1),
        "vide_de_tout.xml": b"",
    }
    for nom, octets in abimes.items():
        with open(os.path.join(d, nom), "wb") as f:
            f.write(octets)
    for nom in ("choix.xml", "vide.xml"):
        with open(os.path.join(d, nom), "rb") as f:
            try:
                defis.lire(f.read())
                verifier(False, "%s: the model takes it for a challenge" % nom)
            except defis.PasUnDefi:
                pass
    verifier(defis.nombre(defi) == 1, "defi.xml: the model does not find its one solution")
    avant = sorted(os.listdir(d))
    for nom in ["choix.xml", "vide.xml", "absent.xml", "."] + list(abimes):
        r = programme.resoudre(nom, d)
        if r is None:
            return
        verifier(r.returncode == 1 and not r.stdout and r.stderr.count(b"\n") == 1 and
                 r.stderr.endswith(b"\n"),
                 "%s: status %d, stdout %r, stderr %r" % (nom, r.returncode, r.stdout[:80],
                                                         r.stderr[:200]))
    verifier(sorted(os.listdir(d)) == avant, "--resoudre changed the folder: %r"
             % sorted(set(os.listdir(d)) ^ set(avant)))


def fichiers(dossier):
    contenu = {}
    for nom in sorted(os.listdir(dossier)):
        if nom == "pack.txt":
            continue
        with open(os.path.join(dossier, nom), "rb") as f:
            contenu[nom] = f.read()
    return contenu


def generateur(programme, rng, d):
    """Two challenges of each tier, written twice with the same seed, with their pack.txt."""
    for difficulte in (1, 2, 3, 4, 5):
        sorte = "simple" if difficulte <= 3 else "deux-temps"
        graine = rng.randint(0, 2**31 - 1)
        quoi = "--generer 2 --difficulte %d --graine %d" % (difficulte, graine)
        premier, second = os.path.join(d, "%d-a" % difficulte), os.path.join(d, "%d-b" % difficulte)
        os.mkdir(premier)
        os.mkdir(second)
        r = programme.generer(2, premier, difficulte, graine)
        if r is None:
            return
        verifier(r.returncode == 0, "%s: status %d, %r" % (quoi, r.returncode, r.stderr[:200]))
        ecrits = fichiers(premier)
        suffixe = "" if sorte == "simple" else "-" + sorte
        verifier(sorted(ecrits) == ["defi-01%s.xml" % suffixe, "defi-02%s.xml" % suffixe],
                 "%s: wrote %r" % (quoi, sorted(ecrits)))
        with open(os.path.join(premier, "pack.txt"), "rb") as f:
            codes = [l for l in f.read().decode().splitlines() if not l.startswith("#")]
        verifier(len(codes) == 2 and all(len(c) == 20 for c in codes),
                 "%s: pack.txt holds %r" % (quoi, codes))
        programme.generer(2, second, difficulte, graine)
        verifier(fichiers(second) == ecrits, "%s: another run wrote other files" % quoi)
        r = programme.generer(2, premier, difficulte, graine + 1)
        verifier(r.returncode == 1 and fichiers(premier) == ecrits,
                 "%s: into a folder that holds them: status %d, files %s" % (
                     quoi, r.returncode, "the same" if fichiers(premier) == ecrits else "changed"))
        for nom, texte in ecrits.items():
            attendu = sortes.resoudre(texte, sorte)
            n = len(attendu["solutions"])
            verifier(n == 1 and attendu["niveau"] == difficulte,
                     "%s: %s has %d solutions, tier %d by the model" % (quoi, nom, n,
                                                                        attendu["niveau"]))
            r = programme.resoudre(nom, premier, sorte)
            lu = None if r is None else lire_reponse(r.stdout)
            verifier(r is None or lu is not None and lu[:2] == (1, difficulte),
                     "%s: %s solved as %r" % (quoi, nom, lu))


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("programme")
    ap.add_argument("--nombre", type=int, default=120)
    ap.add_argument("--graine", type=int, default=1)
    ap.add_argument("--lanceur", default="")
    ap.add_argument("--complet", type=int, default=0)
    ap.add_argument("--sorte", choices=("simple", "deux-temps", "toutes"), default="toutes")
    args = ap.parse_args()
    rng = random.Random(args.graine)
    programme = Programme(shlex.split(args.lanceur) + [os.path.abspath(args.programme)])
    debut = time.perf_counter()
    with tempfile.TemporaryDirectory(prefix="plateau-defis-") as d:
        refus(programme, d)
    with tempfile.TemporaryDirectory(prefix="plateau-defis-") as d:
        generateur(programme, rng, d)
    for n in range(args.nombre):
        with tempfile.TemporaryDirectory(prefix="plateau-defis-") as d:
            sorte = args.sorte if args.sorte != "toutes" else ("simple", "deux-temps")[n % 2]
            essayer(programme, rng, n, d, n < args.complet, sorte)
    # Without the option the model's side still ran: its challenges, saved by the program.
    verifier(programme.absent is None, "the program does not know %s yet: its checks were not "
             "run" % programme.absent)
    return conclure("%d random challenges in %.1f s" % (args.nombre,
                                                        time.perf_counter() - debut))


if __name__ == "__main__":
    sys.exit(main())
