#!/usr/bin/env python3
"""The record and the day's challenge on the command line: --code --jour [DATE] prints the day's
code, the same every run, of the weekday's tier, today's without a date; --progres writes the
record that the screen keeps, --progres FICHIER takes one in (today's form or the first),
merged, a bad one refused with its line and reason and nothing changed; --partager DEFI (or
--jour) writes the result of its best win, the streak with it; the screen's ways in (--defi
--jour, --creer) need a terminal; wrong uses give the usage and status 2.

Usage: palmares_commande.py PROGRAM PACK_DIR
"""

import datetime
import os
import subprocess
import sys
import tempfile

from constats import conclure, verifier

# Monday's tier first; Saturday's and Sunday's in two stages.
NIVEAU_DU_JOUR = (1, 2, 2, 3, 3, 4, 5)


def main():
    programme, pack = os.path.abspath(sys.argv[1]), os.path.abspath(sys.argv[2])
    with tempfile.TemporaryDirectory(prefix="plateau-palmares-") as d:
        etat = os.path.join(d, "etat")
        env = dict(os.environ, LC_ALL="C.UTF-8", XDG_STATE_HOME=etat, HOME=d)
        env.pop("TERM", None)

        def lancer(*args):
            return subprocess.run([programme] + list(args), capture_output=True, cwd=d,
                                  timeout=60, stdin=subprocess.DEVNULL, env=env)

        def sortie(*args):
            r = lancer(*args)
            verifier(r.returncode == 0, "%s: status %d, %r" % (args, r.returncode, r.stderr))
            return r.stdout.decode()

        # The day's challenge: one code a day, the same every run, of the weekday's tier.
        codes = {}
        for date in ("2027-01-02", "2027-01-03", "2027-01-04", "2027-01-07", "1970-01-01",
                     "2099-12-31"):
            code = sortie("--code", "--jour", date).strip()
            verifier(len(code) == 20 and sortie("--jour=" + date, "--code").strip() == code,
                     "--code --jour %s: %r" % (date, code))
            tier = NIVEAU_DU_JOUR[datetime.date.fromisoformat(date).weekday()]
            resolution = sortie("--resoudre", code)
            verifier("difficulte %d\n" % tier in resolution and "solutions 1\n" in resolution,
                     "the challenge of %s: %r" % (date, resolution[:60]))
            verifier(sortie("--resoudre", "--jour", date) == resolution,
                     "--resoudre --jour %s is not its code's" % date)
            codes[date] = code
        verifier(len(set(codes.values())) == len(codes), "two days share a code: %s" % codes)
        aujourd_hui = datetime.date.today().isoformat()
        verifier(sortie("--code", "--jour") == sortie("--code", "--jour", aujourd_hui),
                 "--code --jour is not today's")
        for date in ("2027-02-30", "2027-1-2", "1969-12-31", "demain", ""):
            r = lancer("--code", "--jour", date)
            verifier(r.returncode == 2 and not r.stdout and r.stderr.count(b"\n") == 1 and
                     b"--jour" in r.stderr, "--jour %r: status %d, %r" % (date, r.returncode,
                                                                          r.stderr))

        # No record yet: an empty one, and nothing made.
        verifier(sortie("--progres") == "plateau-defis 2\n", "an empty record")
        verifier(not os.path.exists(etat), "--progres made %s" % etat)
        r = lancer("--partager", "13")
        verifier(r.returncode == 1 and not r.stdout and "pas encore réussi".encode() in r.stderr,
                 "--partager before a win: %d, %r" % (r.returncode, r.stderr))

        # A record taken in: the pack's 13th and today's challenge won today.
        treize = os.path.join(pack, "defi-13.xml")
        code13 = sortie("--code", treize).strip()
        par13 = int(next(l for l in sortie("--resoudre", treize).splitlines()
                         if l.startswith("poses ")).split()[1])
        code_du_jour = sortie("--code", "--jour").strip()
        # The day's tier and par are the search's: its line is made from what it says.
        du_jour = sortie("--resoudre", code_du_jour).splitlines()
        palier = int(next(l for l in du_jour if l.startswith("difficulte ")).split()[1])
        par = int(next(l for l in du_jour if l.startswith("poses ")).split()[1])
        lignes = sorted([
            "defi %s coups %d palier 2 par %d reussi avec-indice\n" % (code13, par13 + 1, par13),
            "defi %s coups %d palier %d par %d au-par sans-indice\n"
            % (code_du_jour, par, palier, par),
        ])
        apporte = "plateau-defis 2\n" + "".join(lignes)
        ok = apporte + "jour %s\n" % aujourd_hui
        fichier = os.path.join(d, "palmares.txt")
        with open(fichier, "w", encoding="utf-8") as f:
            f.write(ok)
        r = lancer("--progres", fichier)
        verifier(r.returncode == 0 and "ajouté".encode() in r.stdout,
                 "--progres FICHIER: %d, %r, %r" % (r.returncode, r.stdout, r.stderr))
        verifier(sortie("--progres") == ok, "the record taken in: %r" % sortie("--progres"))
        # The result of a win: against the par, the hints, the streak for the day's challenge.
        for args, attendu in (
                (["--partager", "13"],
                 "Défi %s · moyen · %d coups (par %d) · avec indice\nplateau --defi %s\n"
                 % (code13, par13 + 1, par13, code13)),
                (["--partager", treize],
                 "Défi %s · moyen · %d coups (par %d) · avec indice\nplateau --defi %s\n"
                 % (code13, par13 + 1, par13, code13)),
                (["--partager", "--jour"],
                 "Défi du jour %s · %s · %d coups (par %d) · sans indice · série 1\n"
                 "plateau --defi --jour %s\n"
                 % (aujourd_hui, ("facile", "moyen", "difficile", "expert", "maître")[palier - 1],
                    par, par, aujourd_hui))):
            verifier(sortie(*args) == attendu, "%s: %r, not %r" % (args, sortie(*args), attendu))
        # Merged, the best of each: a first-form file (a code and its moves) betters the 13th.
        premiere = os.path.join(d, "premiere.txt")
        with open(premiere, "w", encoding="utf-8") as f:
            f.write("plateau-defis 1\n%s %d\n" % (code13, par13))
        verifier(lancer("--progres", premiere).returncode == 0, "the first form refused")
        verifier("defi %s coups %d palier 2 par %d au-par avec-indice\n" % (code13, par13, par13)
                 in sortie("--progres"), "the first form not merged: %r" % sortie("--progres"))
        avant = sortie("--progres")

        # Refused strictly, with its line and why, nothing changed.
        faux = code13[:5] + ("B" if code13[5] == "A" else "A") + code13[6:]
        tube = os.path.join(d, "tube")
        os.mkfifo(tube)
        for quoi, texte, dit in (
                ("a heading", "plateau-defis 9\n", b"ligne 1"),
                ("a broken code", "plateau-defis 2\ndefi %s coups 3 palier 2 par 2 reussi "
                 "avec-indice\n" % faux, b"ligne 2"),
                ("moves under the par", "plateau-defis 2\ndefi %s coups 1 palier 2 par %d reussi "
                 "avec-indice\n" % (code13, par13), b"ligne 2"),
                ("no line end", apporte.rstrip("\n"), b"ligne 3"),
                ("days out of order", apporte + "jour 2027-01-02\njour 2027-01-01\n", b"ligne 5"),
                ("a missing file", None, "n'existe pas".encode()),
                ("a FIFO", tube, b"fichier ordinaire")):
            chemin = os.path.join(d, "refuse.txt")
            if texte is None:
                chemin = os.path.join(d, "absent.txt")
            elif texte == tube:
                chemin = tube
            else:
                with open(chemin, "w", encoding="utf-8") as f:
                    f.write(texte)
            r = lancer("--progres", chemin)
            verifier(r.returncode == 1 and not r.stdout and r.stderr.count(b"\n") == 1 and
                     dit in r.stderr and "rien n'a changé".encode() in r.stderr,
                     "%s: status %d, %r" % (quoi, r.returncode, r.stderr))
            verifier(sortie("--progres") == avant, "%s: the record changed" % quoi)

        # The screen's ways in need a terminal; wrong uses give the usage.
        for args in (["--defi", "--jour"], ["--defi", "--jour", "2027-01-02"], ["--creer"]):
            r = lancer(*args)
            verifier(r.returncode == 2 and r.stderr.count(b"\n") == 1 and not r.stdout,
                     "%s without a terminal: %d, %r" % (args, r.returncode, r.stderr))
        for args in (["--jour"], ["--resoudre", "1", "--jour"], ["--defi", "3", "--jour"],
                     ["--code", "--jour", "--sorte", "simple"], ["--progres", "a", "b"],
                     ["--progres", "--code", "1"], ["--creer", "--defi"], ["--partager"],
                     ["--partager", "1", "2"], ["--image", "--defi", "--jour"]):
            r = lancer(*args)
            verifier(r.returncode == 2 and not r.stdout and b"Usage : plateau" in r.stderr,
                     "%s: status %d, %r" % (args, r.returncode, r.stderr[:120]))
        verifier(sorted(os.listdir(etat)) == ["plateau"] and
                 sorted(os.listdir(os.path.join(etat, "plateau"))) == ["defis", "defis.verrou"],
                 "the state folder holds %s" % os.listdir(etat))
    return conclure("the record and the day's challenge on the command line")


if __name__ == "__main__":
    sys.exit(main())
