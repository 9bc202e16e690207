#!/usr/bin/env python3
"""Times the solver on every challenge of the pack, beside the test model's search, and the
generator on a pack of 36.

Usage: bench/defis.py [PROGRAM] [--pack DIR] [--node PLATEAU_JS] [--complet]
       (default build/plateau, the pack defis/)

- the solver on each challenge of the pack, timed inside the program by plateau_bench_solveur
  (built beside plateau; best of 50 runs each), median and slowest over the pack, and the
  generator's time for one new challenge of each difficulty; `plateau --resoudre`'s counts
  checked against the model's. The same under node with --node (the WebAssembly build's
  plateau.js, its plateau_bench_solveur.js beside it);
- the test model's search (tests/modele/defis.py) on the same challenges, best of three, and
  the ratios of its median and slowest to the solver's (the solver must be 200 times faster);
  with --complet also its search over every board reached, outside the silhouette too, once
  a challenge (about a minute each);
- the wall time of `plateau --generer 36 DIR --graine 1` in a fresh folder, best of three (at
  most 5 s).
"""

import argparse
import glob
import os
import statistics
import subprocess
import sys
import tempfile
import time

ICI = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(ICI, "..", "tests", "modele"))
import defis  # noqa: E402

RAPPORT = 200  # how many times faster than the model the solver must be
GENERER = 5.0  # seconds for 36 challenges


def meilleur_temps(commande, fois):
    """The best wall time of `fois` runs, and the last run's standard output."""
    meilleur = None
    for _ in range(fois):
        debut = time.perf_counter()
        r = subprocess.run(commande, stdin=subprocess.DEVNULL, stdout=subprocess.PIPE,
                           stderr=subprocess.DEVNULL)
        duree = time.perf_counter() - debut
        meilleur = duree if meilleur is None else min(meilleur, duree)
    return meilleur, r


def compte(sortie):
    for ligne in sortie.decode("latin-1").splitlines():
        if ligne.startswith("solutions "):
            return int(ligne.split()[1])
    return None


def ms(s):
    return "%.3f ms" % (1000 * s)


def solveur(nom, lanceur, banc, pack, attendus):
    """The solver's own time on each challenge of the pack, {file: seconds}, as the benchmark
    program measures it inside the program (no start-up counted); `plateau --resoudre` checks
    the counts against the model's."""
    r = subprocess.run(banc, stdin=subprocess.DEVNULL, capture_output=True)
    if r.returncode != 0:
        print("%s: %s: status %d, not measured" % (nom, " ".join(banc), r.returncode))
        return None
    par_numero = {}
    for ligne in r.stdout.decode().splitlines():
        if ligne.startswith("defi "):
            numero, reste = ligne[5:].split(":", 1)
            par_numero[int(numero)] = float(reste.split()[0]) / 1e6
        elif ligne.startswith("generator"):
            print("  %s %s" % (nom, ligne))
    temps = {}
    ecarts = []
    for chemin in pack:
        numero = int(os.path.basename(chemin)[5:-4])
        temps[chemin] = par_numero.get(numero, float("nan"))
        sortie = subprocess.run(lanceur + ["--resoudre", chemin], stdin=subprocess.DEVNULL,
                                capture_output=True)
        if compte(sortie.stdout) != attendus[chemin]:
            ecarts.append("%s: solutions %s, the model %d" % (os.path.basename(chemin),
                                                             compte(sortie.stdout),
                                                             attendus[chemin]))
    valeurs = list(temps.values())
    print("%s: solver median %s, slowest %s (%s)"
          % (nom, ms(statistics.median(valeurs)), ms(max(valeurs)),
             os.path.basename(max(temps, key=temps.get))))
    for e in ecarts:
        print("  DIFFER " + e)
    return temps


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

    modele = {}
    attendus = {}
    for chemin in pack:
        with open(chemin, "rb") as f:
            texte = f.read()
        meilleur = None
        for _ in range(3):
            debut = time.perf_counter()
            attendus[chemin] = defis.nombre(texte)
            duree = time.perf_counter() - debut
            meilleur = duree if meilleur is None else min(meilleur, duree)
        modele[chemin] = meilleur
    print("pack: %d challenges in %s" % (len(pack), args.pack))
    print("the solver's times are taken inside the program, with no start-up")
    m_median, m_pire = statistics.median(modele.values()), max(modele.values())
    print("model's search: median %s, slowest %s" % (ms(m_median), ms(m_pire)))
    complet = {}
    if args.complet:
        for chemin in pack:
            with open(chemin, "rb") as f:
                texte = f.read()
            debut = time.perf_counter()
            defis.nombre(texte, complet=True)
            complet[chemin] = time.perf_counter() - debut
        print("model's search over every board reached: median %.1f s, slowest %.1f s"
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
        temps = solveur(nom, lanceur, banc, pack, attendus)
        if temps is None:
            echec = True
            continue
        s_median, s_pire = statistics.median(temps.values()), max(temps.values())
        r_median = m_median / s_median if s_median else float("inf")
        r_pire = m_pire / s_pire if s_pire else float("inf")
        assez = min(r_median, r_pire) >= RAPPORT
        echec |= not assez
        print("  model / %s: median %.0f x, slowest %.0f x (%s %d x)"
              % (nom, r_median, r_pire, "at least" if assez else "BELOW", RAPPORT))
        if complet:
            c_median, c_pire = statistics.median(complet.values()), max(complet.values())
            print("  model over every board / %s: median %.0f x, slowest %.0f x"
                  % (nom, c_median / max(s_median, 1e-9), c_pire / max(s_pire, 1e-9)))

    meilleur = None
    for _ in range(3):
        with tempfile.TemporaryDirectory(prefix="plateau-bench-") as d:
            debut = time.perf_counter()
            subprocess.run([programme, "--generer", "36", d, "--graine", "1"], check=True,
                           stdout=subprocess.DEVNULL)
            duree = time.perf_counter() - debut
            faits = len(glob.glob(os.path.join(d, "defi-*.xml")))
        meilleur = duree if meilleur is None else min(meilleur, duree)
    vite = meilleur <= GENERER and faits == 36
    echec |= not vite
    print("--generer 36 --graine 1: %.3f s wall, best of 3, %d files (%s %.0f s)"
          % (meilleur, faits, "at most" if vite else "OVER", GENERER))
    return 1 if echec else 0


if __name__ == "__main__":
    sys.exit(main())
