#!/usr/bin/env python3
"""Random sessions, the program against the model: same output, same files.

Usage: sessions_aleatoires.py PROGRAM [--nombre N] [--graine S] [--tours T] [--lanceur CMD]
                              [--crlf] [--noms-1252]

Each session mixes valid turns with refused and non-numeric answers, resets, saves and reads
(some of which fail), and may stop at any point of its input. Prints the first differences, then
'N passed, N failed'. --lanceur runs the program through another command (an emulator, say);
with --crlf every line end of its output and of its files is CR LF, and with --noms-1252 the
names it saves under are read as Windows-1252, as Windows does, which the file system then shows
in UTF-8. The sessions run side by side, since a launched program is mostly slow to start.
"""

import argparse
import concurrent.futures
import os
import random
import shlex
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "modele"))
import modele  # noqa: E402
from arbre import arbre  # noqa: E402
from constats import SAUTE, commande_protegee, en_crlf  # noqa: E402

NON_NOMBRES = ["abc", "1.5", "12abc", "-", "+", "99999999999", "-2147483649", "x1", "\xe9"]
NOMS = ["a.xml", "b.xml", "a.xml", ".", "absent/c.xml", "d.xml"]
# Reading /dev/full would never end: it is only ever written.
NOMS_ECRITURE = NOMS + ["/dev/full"]


def un_nombre(rng, bas, haut):
    """Mostly a plausible answer, sometimes a refused one or a word that is not a number."""
    t = rng.random()
    if t < 0.80:
        return str(rng.randint(bas, haut))
    if t < 0.86:
        return rng.choice(["+", "0", "00"]) + str(rng.randint(bas, haut)).lstrip("-") \
            if rng.random() < 0.5 else str(rng.randint(-3, 12))
    if t < 0.93:
        return str(rng.choice([-1, 10, 2147483647, -2147483648, 7, 6]))
    return rng.choice(NON_NOMBRES) + (" 1 2" if rng.random() < 0.2 else "")


def session(rng, tours):
    mots = []
    for _ in range(tours):
        t = rng.random()
        if t < 0.04:
            mots += ["4", rng.choice(NOMS_ECRITURE), un_nombre(rng, -5, 5)]
        elif t < 0.07:
            mots += ["3", rng.choice(NOMS)]
        elif t < 0.09:
            mots.append("2")
        else:
            mots += [un_nombre(rng, 0, 1) if rng.random() < 0.9 else un_nombre(rng, -1, 5),
                     un_nombre(rng, 0, 1), un_nombre(rng, 0, 9), un_nombre(rng, 1, 6),
                     un_nombre(rng, 0, 5)]
    texte = ""
    for m in mots:
        texte += m + rng.choice(["\n"] * 6 + [" ", "\r\n", "\t", "  \n"])
    octets = texte.encode("latin-1")
    if rng.random() < 0.3:
        octets = octets[:rng.randint(0, len(octets))]
    return octets


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("programme")
    ap.add_argument("--nombre", type=int, default=200)
    ap.add_argument("--graine", type=int, default=1)
    ap.add_argument("--tours", type=int, default=40)
    ap.add_argument("--lanceur", default="")
    ap.add_argument("--crlf", action="store_true")
    ap.add_argument("--noms-1252", action="store_true")
    args = ap.parse_args()
    rng = random.Random(args.graine)
    # Some sessions save to /dev/full.
    commande = commande_protegee(shlex.split(args.lanceur) + [os.path.abspath(args.programme)])
    if commande is None:
        print("SKIP: sessions save to /dev/full, and root cannot make /dev read only")
        return SAUTE
    def comparer(entree):
        with tempfile.TemporaryDirectory() as d1, tempfile.TemporaryDirectory() as d2:
            attendu = modele.simuler(entree, d1)
            # Standard error in a file, which a process left behind by the launcher (an
            # emulator's services) cannot hold open; shown when the run goes wrong.
            with tempfile.TemporaryFile() as erreurs:
                r = subprocess.run(commande, input=entree, stdout=subprocess.PIPE, stderr=erreurs,
                                   cwd=d2, timeout=60)
                erreurs.seek(0)
                r.stderr = erreurs.read()
            voulus = arbre(d1)
            if args.crlf:
                attendu = en_crlf(attendu)
                voulus = {k: v if v is None else en_crlf(v) for k, v in voulus.items()}
            if args.noms_1252:
                voulus = {os.fsencode(k).decode("cp1252"): v for k, v in voulus.items()}
            ecarts = []
            if r.returncode != 0:
                ecarts.append("exit status %d" % r.returncode)
            if r.stderr and (r.returncode != 0 or not r.stdout):
                ecarts.append("standard error: %r" % r.stderr[-2000:])
            if r.stdout != attendu:
                a, o = attendu.split(b"\n"), r.stdout.split(b"\n")
                i = next((i for i in range(min(len(a), len(o))) if a[i] != o[i]),
                         min(len(a), len(o)))
                ecarts.append("output line %d: expected %r got %r" % (
                    i + 1, a[i] if i < len(a) else None, o[i] if i < len(o) else None))
            vus = arbre(d2)
            if vus != voulus:
                ecarts.append("files differ: %s vs %s" % (
                    sorted(voulus), sorted(vus)) if sorted(voulus) != sorted(vus) else
                    "files differ: %s" % [k for k in sorted(vus) if vus[k] != voulus[k]])
            return ecarts

    entrees = [session(rng, rng.randint(1, args.tours)) for _ in range(args.nombre)]
    reussies = echouees = 0
    with concurrent.futures.ThreadPoolExecutor(max_workers=min(8, os.cpu_count() or 2)) as ex:
        for n, (entree, ecarts) in enumerate(zip(entrees, ex.map(comparer, entrees))):
            if ecarts:
                echouees += 1
                if echouees <= 5:
                    print("FAIL session %d (input %r):\n  %s"
                          % (n, entree[:300], "\n  ".join(ecarts)))
            else:
                reussies += 1
    print("%d passed, %d failed" % (reussies, echouees))
    return 1 if echouees else 0


if __name__ == "__main__":
    sys.exit(main())
