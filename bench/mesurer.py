#!/usr/bin/env python3
"""Measures the program on long piped sessions and prints the figures.

Usage: bench/mesurer.py [PROGRAM] [--tours N]   (default build/plateau, 100000 turns)
       bench/mesurer.py [PROGRAM] --rapide      (the figures under a ceiling: fails above one)

- time for N turns with output to /dev/null, best of five, beside the time `cat` takes to copy
  the same output bytes to /dev/null;
- write system calls with input piped (strace -c), and output bytes per write;
- instructions per turn (callgrind), from a 10,000-turn and a 10-turn session;
- heap allocations (valgrind) for 10 turns and for N turns, which must be equal.

The session runs in a folder held in memory where there is one (/dev/shm), so that its saves'
flushes to the disk do not weigh on the figures of the dialogue.

--rapide measures only the figures of CHIFFRES, each against its ceiling, in a few seconds: they
count instructions (callgrind), which are the same from run to run where a time is not, so that
CI can hold the display's caches, the kept prompts and the quick paths for numbers to them.
"""

import argparse
import glob
import os
import re
import shutil
import subprocess
import sys
import tempfile
import time

ICI = os.path.dirname(os.path.abspath(__file__))
RACINE = os.path.dirname(ICI)

# The figures that --rapide holds under a ceiling, a row each: what is counted; the command, where
# PROGRAMME stands for the program; what it reads: the turns of a generated session, a file (by
# its full path, since the figures run in a folder of their own; RACINE is the project's), or
# None for nothing; the same for a run counted alike and taken off, here the start and the ten
# turns that every session begins with (None: nothing taken off); the ceiling.
# The solver on the pack took 26.2 M instructions (opening each file included) for its 60
# challenges, 36 in one stage (about as many a challenge as the 36 of the earlier pack took) and
# 24 in two stages, about twice as many each: its ceiling leaves a tenth more.
PLAFOND_SOLVEUR = 28_900_000
CHIFFRES = [
    ("instructions for 10,000 turns of the dialogue", ["PROGRAMME"], 10010, 10, 20_000_000),
    # Each challenge of the pack solved (DEFI), less what starting the program takes each time.
    ("instructions of the solver on the pack's challenges", ["PROGRAMME", "--resoudre", "DEFI"],
     None, "DEMARRAGE", PLAFOND_SOLVEUR),
]


def session(tours, chemin):
    with open(chemin, "wb") as f:
        subprocess.run([sys.executable, os.path.join(ICI, "generer_session.py"), str(tours)],
                       stdout=f, check=True)


def meilleur_temps(commande, entree, fois=5):
    meilleur = None
    for _ in range(fois):
        with open(entree, "rb") as e, open(os.devnull, "wb") as s:
            debut = time.perf_counter()
            subprocess.run(commande, stdin=e, stdout=s, check=True)
            duree = time.perf_counter() - debut
        meilleur = duree if meilleur is None else min(meilleur, duree)
    return meilleur


def instructions(commande, lu):
    """The instructions that `commande` runs (callgrind), reading `lu` (a session of that many
    turns, a file, or nothing), in an environment of its own so that the caller's does not change
    the count."""
    entree = lu if isinstance(lu, str) else os.devnull
    if isinstance(lu, int):
        entree = "session-%d.txt" % lu
        if not os.path.exists(entree):
            session(lu, entree)
    with open(entree, "rb") as e:
        r = subprocess.run([shutil.which("valgrind"), "--tool=callgrind",
                            "--callgrind-out-file=/dev/null"] + commande,
                           stdin=e, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE,
                           env={"LC_ALL": "C"})
    compte = re.search(rb"refs:\s+([\d,]+)", r.stderr)
    if r.returncode != 0 or not compte:
        raise RuntimeError("%s ended with status %d:\n%s"
                           % (" ".join(commande), r.returncode, r.stderr.decode()[-2000:]))
    return int(compte.group(1).replace(b",", b""))


def rapide(programme):
    """Each figure of CHIFFRES against its ceiling; the exit status."""
    if not shutil.which("valgrind"):
        print("valgrind is missing (Debian: valgrind): the figures are not measured")
        return 2
    statut = 0
    defis = sorted(glob.glob(os.path.join(RACINE, "defis", "defi-*.xml")))
    for nom, commande, lu, moins, plafond in CHIFFRES:
        commande = [programme if m == "PROGRAMME" else m for m in commande]
        if "DEFI" in commande:
            # Once a challenge, as its kind (after the number in its file's name); each start
            # of the program taken off.
            def sorte(f):
                m = re.match(r"defi-\d+-(.+)\.xml$", os.path.basename(f))
                return ["--sorte", m.group(1)] if m else []
            chiffre = sum(instructions([f if m == "DEFI" else m for m in commande] + sorte(f), lu)
                          for f in defis)
            chiffre -= len(defis) * instructions([programme, "--version"], None)
        else:
            chiffre = instructions(commande, lu)
            if moins is not None:
                chiffre -= instructions(commande, moins)
        dessus = chiffre > plafond
        statut |= dessus
        print("%s: %s (ceiling %s)%s" % (nom, format(chiffre, ","), format(plafond, ","),
                                         ": ABOVE THE CEILING" if dessus else ""))
    return statut


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("programme", nargs="?", default=os.path.join(RACINE, "build", "plateau"))
    ap.add_argument("--tours", type=int, default=100000)
    ap.add_argument("--rapide", action="store_true")
    args = ap.parse_args()
    programme = os.path.abspath(args.programme)
    if not os.access(programme, os.X_OK):
        print("%s is not built yet: run the README's first command, then this again" % programme)
        return 2
    if args.rapide:
        memoire = "/dev/shm" if os.access("/dev/shm", os.W_OK) else None
        with tempfile.TemporaryDirectory(prefix="plateau-bench-", dir=memoire) as d:
            os.chdir(d)
            return rapide(programme)
    # The session's few saves each wait for the disk; in a folder held in memory the figures are
    # those of the dialogue itself. bench/sauvegardes.py measures the saves on the disk.
    memoire = "/dev/shm" if os.path.isdir("/dev/shm") and os.access("/dev/shm", os.W_OK) else None
    with tempfile.TemporaryDirectory(prefix="plateau-bench-", dir=memoire) as d:
        os.chdir(d)
        longue, courte, moyenne, sortie = "longue.txt", "courte.txt", "moyenne.txt", "sortie.txt"
        session(args.tours, longue)
        session(10, courte)
        session(10000, moyenne)
        with open(longue, "rb") as e, open(sortie, "wb") as s:
            subprocess.run([programme], stdin=e, stdout=s, check=True)
        octets = os.path.getsize(sortie)
        t_prog = meilleur_temps([programme], longue)
        t_cat = meilleur_temps(["cat", sortie], os.devnull)
        print("turns: %d, input %d bytes, output %d bytes (%.0f bytes a turn)"
              % (args.tours, os.path.getsize(longue), octets, octets / args.tours))
        print("time: %.3f s (%.2f us a turn); cat copying the same output: %.3f s; ratio %.2f"
              % (t_prog, t_prog / args.tours * 1e6, t_cat, t_prog / t_cat))

        if shutil.which("strace"):
            trace = "strace.txt"
            with open(os.devnull, "wb") as s:
                cat = subprocess.Popen(["cat", longue], stdout=subprocess.PIPE)
                subprocess.run(["strace", "-c", "-e", "trace=write", "-o", trace, programme],
                               stdin=cat.stdout, stdout=s, check=True)
                cat.wait()
            m = re.search(r"^\s*[\d.]+\s+[\d.]+\s+\d+\s+(\d+)\s+(?:\d+\s+)?write$",
                          open(trace).read(), re.M)
            if m:
                ecritures = int(m.group(1))
                print("write calls with input piped: %d (%.1f KiB of output a call)"
                      % (ecritures, octets / ecritures / 1024))
        else:
            print("write calls: strace not found, not measured")

        if shutil.which("valgrind"):
            def instructions(entree):
                with open(entree, "rb") as e:
                    r = subprocess.run(["valgrind", "--tool=callgrind",
                                        "--callgrind-out-file=/dev/null", programme],
                                       stdin=e, stdout=subprocess.DEVNULL,
                                       stderr=subprocess.PIPE, check=True)
                return int(re.search(rb"refs:\s+([\d,]+)", r.stderr).group(1).replace(b",", b""))

            def allocations(entree):
                with open(entree, "rb") as e:
                    r = subprocess.run(["valgrind", programme], stdin=e,
                                       stdout=subprocess.DEVNULL, stderr=subprocess.PIPE,
                                       check=True)
                return int(re.search(rb"total heap usage: ([\d,]+) allocs", r.stderr)
                           .group(1).replace(b",", b""))

            i_courte, i_moyenne = instructions(courte), instructions(moyenne)
            print("instructions a turn (callgrind): %.0f" % ((i_moyenne - i_courte) / (10000 - 10)))
            a_courte, a_longue = allocations(courte), allocations(longue)
            print("heap allocations: %d for 10 turns, %d for %d turns%s"
                  % (a_courte, a_longue, args.tours, "" if a_courte == a_longue else "  (DIFFER)"))
        else:
            print("instructions and allocations: valgrind not found, not measured")


if __name__ == "__main__":
    sys.exit(main())
