#!/usr/bin/env python3
"""Random challenges, the program's solver against the model's own search.

Usage: defis_aleatoires.py PROGRAM [--nombre N] [--graine S] [--lanceur CMD] [--complet C]

--complet C: the model's search of the first C challenges is checked against its search over
every board reached, boards outside the silhouette too (a minute each).

Each challenge is made with the model (some starting pieces, then game mode, then one to four
drops of pieces of play, with now and then a refused drop or a take-off on the way) and saved by
the program's own dialogue on the same answers. `plateau --resoudre` must then end with status
0 and print the model's count of solutions, a difficulty of 1 to 3 and drops that, played
through the dialogue from the layout, cover exactly the silhouette with pieces of play, in one
of the model's solutions. Hand-made files that are no challenge must be refused: status 1,
nothing on standard output, one line on standard error. Challenges that `plateau --generer`
writes for each difficulty must have one solution by the model's count, and that difficulty by
the solver's; the same seed writes the same files, and a folder that holds them is left alone.
Prints the faults, then a count.
"""

import argparse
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
from constats import conclure, verifier  # noqa: E402

DEPART = (0, 1, 3, 4, 5, 6)
SORTIE = re.compile(rb"solutions (\d+)\ndifficulte (-?\d+)\nposes (\d+)\n((?:-?\d+ -?\d+ -?\d+\n)*)"
                    rb"\Z")


def depose(m, k, r, c):
    """The model's drop, as the column prompt makes it; True when the piece lies."""
    p = m.pieces[k]
    p["largeur"], p["hauteur"] = m.empreinte(k, r)
    p["rotation"], p["colonne"] = r, c
    m.poser(k, r, c)
    return p["dans_le_jeu"] == 1


def pose(k, r, c):
    """The answers after the menu's for a drop: add, the piece, its rotation, its column."""
    return "1 %d %s%d" % (k, "" if k == 2 else "%d " % r, c)


def colonne_au_hasard(rng, m, k, r):
    return rng.randint(0, 6 - m.empreinte(k, r)[0])


def defi_au_hasard(rng):
    """(the layout's answers, the rest of the answers up to the save): a challenge made with the
    model, at least one piece of play on its board."""
    m = modele.Modele(b"", os.devnull)
    disposition = []
    for k in rng.sample(DEPART, rng.choice([0, 1, 2, 2, 3, 3, 4, 5, 6])):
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

    def resoudre(self, nom, dossier):
        return self.option(["--resoudre", nom], cwd=dossier)

    def generer(self, nombre, dossier, difficulte, graine):
        return self.option(["--generer", str(nombre), dossier, "--difficulte", str(difficulte),
                            "--graine", str(graine)])


def lire_reponse(stdout):
    """(N, D, [(piece, rotation, column)]) of --resoudre's output, or None when it is not in
    the expected form."""
    m = SORTIE.match(stdout)
    if m is None:
        return None
    poses = [tuple(int(v) for v in l.split()) for l in m.group(4).decode().splitlines()]
    if len(poses) != int(m.group(3)):
        return None
    return int(m.group(1)), int(m.group(2)), poses


def verifier_poses(poses, quoi):
    """The drops are drops of pieces of play, each once, with a rotation and a column that the
    dialogue takes; False when not (they are then not played)."""
    bonnes = len({k for k, _, _ in poses}) == len(poses) and bool(poses)
    for k, r, c in poses:
        if k not in defis.JEU or r not in defis.rotations(k):
            bonnes = False
        elif not 0 <= c <= 6 - modele.Modele(b"", os.devnull).empreinte(k, r)[0]:
            bonnes = False
    verifier(bonnes, "%s: drops that the dialogue cannot play: %r" % (quoi, poses))
    return bonnes


def essayer(programme, rng, n, d, complet):
    disposition, suite = defi_au_hasard(rng)
    quoi = "challenge %d" % n
    octets = entree(disposition, suite, "defi.xml")
    programme.dialogue(octets, d)
    with open(os.path.join(d, "defi.xml"), "rb") as f:
        texte = f.read()
    with tempfile.TemporaryDirectory(prefix="plateau-modele-") as dm:
        modele.simuler(octets, dm)
        with open(os.path.join(dm, "defi.xml"), "rb") as f:
            verifier(f.read() == texte, "%s: the program saved another state than the model "
                     "(answers %r)" % (quoi, octets))
    attendues = defis.solutions(texte)
    if complet:
        verifier(defis.solutions(texte, complet=True) == attendues,
                 "%s: the search inside the silhouette misses solutions (answers %r)"
                 % (quoi, octets))
    quoi += " (answers %r, the model's %d solution(s))" % (octets, len(attendues))
    verifier(attendues, "%s: the model finds no solution of a challenge" % quoi)
    r = programme.resoudre("defi.xml", d)
    if r is None:
        return
    verifier(r.returncode == 0 and not r.stderr,
             "%s: status %d, stderr %r" % (quoi, r.returncode, r.stderr[:200]))
    lu = lire_reponse(r.stdout)
    verifier(lu is not None, "%s: output not in the form expected: %r" % (quoi, r.stdout[:300]))
    if lu is None:
        return
    nombre, difficulte, poses = lu
    verifier(nombre == len(attendues), "%s: solutions %d" % (quoi, nombre))
    verifier(1 <= difficulte <= 3, "%s: difficulte %d" % (quoi, difficulte))
    if not verifier_poses(poses, quoi):
        return
    # The drops, played through the dialogue from the layout, then saved.
    jeu = ["1 " + pose(k, r, c) for k, r, c in poses]
    programme.dialogue(entree(disposition, jeu, "solution.xml"), d)
    with open(os.path.join(d, "solution.xml"), "rb") as f:
        joue = f.read()
    fin = modele.Modele(b"", os.devnull, joue)
    couvertes = defis.couvertes(fin)
    silhouette = defis.lire(texte)[1]
    verifier(couvertes == silhouette, "%s: the drops %r cover %s, not the silhouette %s"
             % (quoi, poses, sorted(couvertes), sorted(silhouette)))
    posees = [p for p in fin.pieces if p["id"] in defis.JEU and p["dans_le_jeu"]]
    verifier(len(posees) == len(poses), "%s: %d of the drops %r were refused"
             % (quoi, len(poses) - len(posees), poses))
    verifier(frozenset(defis.empreinte(p) for p in posees) in attendues,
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
        with open(os.path.join(dossier, nom), "rb") as f:
            contenu[nom] = f.read()
    return contenu


def generateur(programme, rng, d):
    """Two challenges of each difficulty, written twice with the same seed."""
    for difficulte in (1, 2, 3):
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
        verifier(sorted(ecrits) == ["defi-01.xml", "defi-02.xml", "pack.txt"], "%s: wrote %r"
                 % (quoi, sorted(ecrits)))
        # pack.txt lists the files' codes, in order, after its comments.
        codes = [programme.option(["--code", nom], cwd=premier) for nom in ("defi-01.xml",
                                                                            "defi-02.xml")]
        lignes = [l for l in ecrits.get("pack.txt", b"").split(b"\n")
                  if l and not l.startswith(b"#")]
        verifier(None in codes or lignes == [r.stdout.strip() for r in codes],
                 "%s: pack.txt holds %r" % (quoi, lignes))
        programme.generer(2, second, difficulte, graine)
        verifier(fichiers(second) == ecrits, "%s: another run wrote other files" % quoi)
        r = programme.generer(2, premier, difficulte, graine + 1)
        verifier(r.returncode == 1 and fichiers(premier) == ecrits,
                 "%s: into a folder that holds them: status %d, files %s" % (
                     quoi, r.returncode, "the same" if fichiers(premier) == ecrits else "changed"))
        for nom, texte in ecrits.items():
            if nom == "pack.txt":
                continue
            n = defis.nombre(texte)
            verifier(n == 1, "%s: %s has %d solutions by the model" % (quoi, nom, n))
            r = programme.resoudre(nom, premier)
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
            essayer(programme, rng, n, d, n < args.complet)
    # Without the option the model's side still ran: its challenges, saved by the program.
    verifier(programme.absent is None, "the program does not know %s yet: its checks were not "
             "run" % programme.absent)
    return conclure("%d random challenges in %.1f s" % (args.nombre,
                                                        time.perf_counter() - debut))


if __name__ == "__main__":
    sys.exit(main())
