#!/usr/bin/env python3
"""Every state saved in random sessions opens again as it was.

Usage: aller_retour.py PROGRAM [--nombre N] [--graine S] [--lanceur CMD] [--crlf]
                        [--garder DIR]

--garder keeps the saved states in DIR (the fuzzers' seeds). --lanceur runs the program through
another command (an emulator, say); with --crlf its line ends are CR LF. The sessions run side
by side.

Each session plays random turns with saves under new names. Each saved file is then opened with
`plateau FILE`: the display must be the 127 lines that the session showed right after that save,
followed by the menu of the mode the file calls for (in game when a piece of play is on the
board), and a save made at once (with the same level) must write the same bytes.
"""

import argparse
import concurrent.futures
import os
import random
import re
import shlex
import subprocess
import sys
import tempfile

MENUS = {
    "choix": b"Vous etes actuellement en mode << choix de piece >>",
    "jeu": b"Vous etes actuellement en mode << en jeu >>",
}
PIECES_DE_JEU = (2, 7, 8, 9)


def session(rng, tours):
    """Lines of whole turns, most of them valid, each closed by a word that is no number: a
    turn that ends early leaves its other answers to the next prompts, and that word, refused
    with the rest of its line, brings the next line back to the mode menu."""
    lignes = []
    sauvegardes = 0
    en_jeu = False
    for _ in range(tours):
        t = rng.random()
        if not en_jeu and 0.13 <= t < 0.9 and rng.random() < 0.1:
            t = 0.95  # now and then into the game
        if t < 0.12:
            lignes.append("4 s%d.xml %d" % (sauvegardes, rng.randint(-3, 2000)))
            sauvegardes += 1
        elif t < 0.13:
            lignes.append("2")
            en_jeu = False
        elif not en_jeu and t < 0.9:
            # Lay out or take off a starting piece.
            piece = rng.choice([0, 1, 3, 4, 5, 6])
            if rng.random() < 0.8:
                lignes.append("0 1 %d %d" % (piece, rng.randint(0, 5)))
            else:
                lignes.append("0 0 %d" % piece)
        else:
            en_jeu = True
            piece = rng.choice([2, 7, 8, 9, 9])
            if rng.random() < 0.15:
                lignes.append("1 0 %d" % piece)
            elif piece == 2:
                lignes.append("1 1 2 %d" % rng.randint(0, 5))
            else:
                lignes.append("1 1 %d %d %d" % (piece, rng.randint(1, 6), rng.randint(0, 5)))
    return "".join(l + " x\n" for l in lignes).encode()


def valeur(xml, balise, rang=0):
    return int(re.findall(rb"<%s>(-?\d+)</%s>" % (balise, balise), xml)[rang])


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("programme")
    ap.add_argument("--nombre", type=int, default=60)
    ap.add_argument("--graine", type=int, default=1)
    ap.add_argument("--lanceur", default="")
    ap.add_argument("--crlf", action="store_true")
    ap.add_argument("--garder", help="a folder that keeps a copy of every state saved")
    args = ap.parse_args()
    rng = random.Random(args.graine)
    commande = shlex.split(args.lanceur) + [os.path.abspath(args.programme)]

    def sortie_de(r):
        return r.stdout.replace(b"\r\n", b"\n") if args.crlf else r.stdout

    def essayer(n, entree):
        """The session's saved states opened again: (faults, how many opened)."""
        fautes = []
        ouverts = 0
        with tempfile.TemporaryDirectory(prefix="plateau-aller-retour-") as d:
            sortie = sortie_de(subprocess.run(commande, input=entree, stdout=subprocess.PIPE,
                                              cwd=d, timeout=60))
            for m in re.finditer(rb"Generation fichier xml \((s\d+\.xml)\) effectue \.\.\.\n\n",
                                 sortie):
                nom = m.group(1).decode()
                affichage = b"\n".join(sortie[m.end():].split(b"\n")[:127]) + b"\n"
                with open(os.path.join(d, nom), "rb") as f:
                    sauve = f.read()
                if args.garder:
                    with open(os.path.join(args.garder, "etat-%d-%s" % (n, nom)), "wb") as f:
                        f.write(sauve)
                en_jeu = any(valeur(sauve, b"dans_le_jeu", i) == 1 for i in PIECES_DE_JEU)
                niveau = b"" if en_jeu else b" %d" % valeur(sauve, b"niveau")
                r = subprocess.run(commande + [nom], input=b"4 resauve.xml" + niveau + b"\n",
                                   stdout=subprocess.PIPE, stderr=subprocess.PIPE, cwd=d,
                                   timeout=60)
                ouverts += 1
                quoi = "session %d, %s" % (n, nom)
                if r.returncode != 0 or r.stderr:
                    fautes.append("%s: status %d, %r" % (quoi, r.returncode, r.stderr[:300]))
                    continue
                vu = sortie_de(r)
                if not vu.startswith(affichage):
                    fautes.append("%s: the display differs from the session's" % quoi)
                elif not vu[len(affichage):].startswith(MENUS["jeu" if en_jeu else "choix"]):
                    fautes.append("%s: not the menu of the right mode" % quoi)
                with open(os.path.join(d, "resauve.xml"), "rb") as f:
                    if f.read() != sauve:
                        fautes.append("%s: saved again, the bytes differ" % quoi)
        return fautes, ouverts

    entrees = [session(rng, rng.randint(5, 60)) for _ in range(args.nombre)]
    fautes = []
    ouverts = 0
    with concurrent.futures.ThreadPoolExecutor(max_workers=min(8, os.cpu_count() or 2)) as ex:
        for f, o in ex.map(essayer, range(args.nombre), entrees):
            fautes += f
            ouverts += o
    for f in fautes[:10]:
        print("FAIL " + f)
    print("%d saved states opened, %d problem(s)" % (ouverts, len(fautes)))
    return 1 if fautes or ouverts < args.nombre else 0


if __name__ == "__main__":
    sys.exit(main())
