#!/usr/bin/env python3
"""Times the solver on every challenge of the pack, of both kinds, beside the test model's
search, the generator of each tier, the maker's count and the challenge of the day, and the
generator on a pack of 60.

Usage: bench/defis.py [PROGRAM] [--pack DIR] [--node PLATEAU_JS] [--complet]
       (default build/plateau, the pack defis/)

- the solver on each challenge of the pack, as its kind (in its file's name), timed inside the
  program by plateau_bench_solveur (built beside plateau; best of 50 runs each): median and
  slowest of each kind (in two stages at most 10 ms natively, 50 ms under node, the page's
  engine); the generator's time for one new challenge of each tier (twenty seeds: a tier-5 one
  under node at most 100 ms median and 1 s the slowest), the maker's count on the pack's boards,
  the challenge of the day; `plateau --resoudre FILE --sorte S`'s counts checked against the
  model's. The same under node with --node (the WebAssembly build's plateau.js, its
  plateau_bench_solveur.js beside it);
- the test model's searches on the same challenges, best of three: tests/modele/defis.py's on
  the one-stage ones (the solver must be 200 times faster), tests/modele/sortes.py's, with its
  fewest drops, cuts and exact chance, on the two-stage ones (100 times); with --complet also
  the one-stage search over every board reached, outside the silhouette too, once a challenge
  (about a minute each);
- the wall time of `plateau --generer 60 DIR --graine 1` in a fresh folder, best of three (at
  most 10 s).
"""

import argparse
import glob
import os
import re
import statistics
import subprocess
import sys
import tempfile
import time

ICI = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(ICI, "..", "tests", "modele"))
import defis  # noqa: E402
import sortes  # noqa: E402

RAPPORT = {"simple": 200, "deux-temps": 100}  # how many times faster than the model, at least
LE_PLUS_LENT = {"native": 10e-3, "node": 50e-3}  # the slowest two-stage challenge, seconds
NIVEAU_5_NODE = (100e-3, 1.0)  # a new tier-5 challenge under node: median, slowest
GENERER = 10.0  # seconds for 60 challenges


def sorte_du_nom(chemin):
    m = re.match(r"defi-\d+-(.+)\.xml$", os.path.basename(chemin))
    return m.group(1) if m else "simple"


def compte(sortie):
    for ligne in sortie.decode("latin-1").splitlines():
        if ligne.startswith("solutions "):
            return int(ligne.split()[1])
    return None


def ms(s):
    return "%.3f ms" % (1000 * s)


def solveur(nom, lanceur, banc, pack, attendus):
    """The solver's own time on each challenge of the pack, {file: seconds}, as the benchmark
    program measures it inside the program (no start-up counted), and its other figures
    {line's name: (median, slowest)} in seconds; `plateau --resoudre` checks the counts against
    the model's."""
    r = subprocess.run(banc, stdin=subprocess.DEVNULL, capture_output=True)
    if r.returncode != 0:
        print("%s: %s: status %d, not measured" % (nom, " ".join(banc), r.returncode))
        return None, None
    par_numero = {}
    figures = {}
    for ligne in r.stdout.decode().splitlines():
        if ligne.startswith("defi "):
            numero, reste = ligne[5:].split(":", 1)
            par_numero[int(numero)] = float(reste.split()[0]) / 1e6
            continue
        m = re.match(r"(.*): median ([\d.]+) us, slowest ([\d.]+) us$", ligne)
        if m:
            figures[m.group(1)] = (float(m.group(2)) / 1e6, float(m.group(3)) / 1e6)
        print("  %s %s" % (nom, ligne))
    temps = {}
    ecarts = []
    for chemin in pack:
        numero = int(re.match(r"defi-(\d+)", os.path.basename(chemin)).group(1))
        temps[chemin] = par_numero.get(numero, float("nan"))
        sortie = subprocess.run(lanceur + ["--resoudre", chemin, "--sorte", sorte_du_nom(chemin)],
                                stdin=subprocess.DEVNULL, capture_output=True)
        if compte(sortie.stdout) != attendus[chemin]:
            ecarts.append("%s: solutions %s, the model %d" % (os.path.basename(chemin),
                                                             compte(sortie.stdout),
                                                             attendus[chemin]))
    for e in ecarts:
        print("  DIFFER " + e)
    return temps, figures


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("programme", nargs="?", default=os.path.join(ICI, "..", "build", "plateau"))
    ap.add_argument("--pack", default=os.path.join(ICI, "..", "defis"))
    ap.add_argument("--node", help="the WebAssembly build's plateau.js")
    ap.add_argument("--complet", action="store_true")
    args = ap.parse_args()
    programme = os.path.abspath(args.programme)
    if not os.access(programme, os.X_OK):
        print("%s is not built yet: run the README's first command, then this again" % programme)
        return 2
    pack = sorted(glob.glob(os.path.join(os.path.abspath(args.pack), "defi-*.xml")))
    if not pack:
        print("%s holds no challenge (defi-NN.xml)" % args.pack)
        return 2
    par_sorte = {}
    for chemin in pack:
        par_sorte.setdefault(sorte_du_nom(chemin), []).append(chemin)

    modele = {}
    attendus = {}
    for chemin in pack:
        with open(chemin, "rb") as f:
            texte = f.read()
        sorte = sorte_du_nom(chemin)
        meilleur = None
        for _ in range(3):
            debut = time.perf_counter()
            if sorte == "simple":
                attendus[chemin] = defis.nombre(texte)
            else:
                attendus[chemin] = len(sortes.resoudre(texte, sorte)["solutions"])
            duree = time.perf_counter() - debut
            meilleur = duree if meilleur is None else min(meilleur, duree)
        modele[chemin] = meilleur
    print("pack: %d challenges in %s (%s)" % (len(pack), args.pack, ", ".join(
        "%d %s" % (len(v), k) for k, v in sorted(par_sorte.items()))))
    print("the solver's times are taken inside the program, with no start-up")
    for sorte, chemins in sorted(par_sorte.items()):
        valeurs = [modele[c] for c in chemins]
        print("model's search, %s: median %s, slowest %s" % (sorte, ms(statistics.median(valeurs)),
                                                            ms(max(valeurs))))
    complet = {}
    if args.complet:
        for chemin in par_sorte.get("simple", []):
            with open(chemin, "rb") as f:
                texte = f.read()
            debut = time.perf_counter()
            defis.nombre(texte, complet=True)
            complet[chemin] = time.perf_counter() - debut
        print("model's search over every board reached, one stage: median %.1f s, slowest %.1f s"
              % (statistics.median(complet.values()), max(complet.values())))

    # The benchmark program beside each program: build/plateau_bench_solveur, and
    # build-web/plateau_bench_solveur.js beside the WebAssembly plateau.js.
    lanceurs = [("native", [programme],
                 [os.path.join(os.path.dirname(programme), "plateau_bench_solveur")])]
    if args.node:
        node = ["node", "--no-experimental-fetch"]
        js = os.path.abspath(args.node)
        lanceurs.append(("node", node + [js],
                         node + [os.path.join(os.path.dirname(js), "plateau_bench_solveur.js")]))
    echec = False
    for nom, lanceur, banc in lanceurs:
        temps, figures = solveur(nom, lanceur, banc, pack, attendus)
        if temps is None:
            echec = True
            continue
        for sorte, chemins in sorted(par_sorte.items()):
            s = {c: temps[c] for c in chemins}
            m = [modele[c] for c in chemins]
            s_median, s_pire = statistics.median(s.values()), max(s.values())
            print("%s: solver, %s: median %s, slowest %s (%s)"
                  % (nom, sorte, ms(s_median), ms(s_pire), os.path.basename(max(s, key=s.get))))
            r_median = statistics.median(m) / s_median if s_median else float("inf")
            r_pire = max(m) / s_pire if s_pire else float("inf")
            assez = min(r_median, r_pire) >= RAPPORT[sorte]
            echec |= not assez
            print("  model / %s, %s: median %.0f x, slowest %.0f x (%s %d x)"
                  % (nom, sorte, r_median, r_pire, "at least" if assez else "BELOW",
                     RAPPORT[sorte]))
            if sorte == "deux-temps":
                vite = s_pire <= LE_PLUS_LENT[nom]
                echec |= not vite
                print("  %s, the slowest two-stage challenge: %s (%s %s)"
                      % (nom, ms(s_pire), "at most" if vite else "OVER", ms(LE_PLUS_LENT[nom])))
        if complet and "simple" in par_sorte:
            s = [temps[c] for c in par_sorte["simple"]]
            print("  model over every board / %s: median %.0f x, slowest %.0f x"
                  % (nom, statistics.median(complet.values()) / max(statistics.median(s), 1e-9),
                     max(complet.values()) / max(max(s), 1e-9)))
        if nom == "node" and "generator, tier 5" in figures:
            median, pire = figures["generator, tier 5"]
            vite = median <= NIVEAU_5_NODE[0] and pire <= NIVEAU_5_NODE[1]
            echec |= not vite
            print("  node, a new tier-5 challenge: median %s, slowest of 20 %s (%s %s and %s)"
                  % (ms(median), ms(pire), "at most" if vite else "OVER", ms(NIVEAU_5_NODE[0]),
                     ms(NIVEAU_5_NODE[1])))

    meilleur = None
    for _ in range(3):
        with tempfile.TemporaryDirectory(prefix="plateau-bench-") as d:
            debut = time.perf_counter()
            subprocess.run([programme, "--generer", "60", d, "--graine", "1"], check=True,
                           stdout=subprocess.DEVNULL)
            duree = time.perf_counter() - debut
            faits = len(glob.glob(os.path.join(d, "defi-*.xml")))
        meilleur = duree if meilleur is None else min(meilleur, duree)
    vite = meilleur <= GENERER and faits == 60
    echec |= not vite
    print("--generer 60 --graine 1: %.3f s wall, best of 3, %d files (%s %.0f s)"
          % (meilleur, faits, "at most" if vite else "OVER", GENERER))
    return 1 if echec else 0


if __name__ == "__main__":
    sys.exit(main())
