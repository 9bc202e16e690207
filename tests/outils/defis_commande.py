#!/usr/bin/env python3
"""The challenges' command line: a code stands for its file wherever a challenge is taken
(--resoudre, --code, --image --defi) and says the same; a code that is not one is refused with one
line and status 1; --generer gives the same bytes for the same seed, challenges that the search
finds unique, and never overwrites a file; wrong uses give the usage and status 2.

Usage: defis_commande.py PROGRAM PACK_DIR
"""

import os
import subprocess
import sys
import tempfile

from constats import conclure, verifier


def lancer(programme, args, dossier):
    return subprocess.run([programme] + args, capture_output=True, cwd=dossier, timeout=60,
                          stdin=subprocess.DEVNULL)


def main():
    programme, pack = os.path.abspath(sys.argv[1]), os.path.abspath(sys.argv[2])
    with tempfile.TemporaryDirectory(prefix="plateau-defis-") as d:
        # A file and its code, wherever a challenge is taken.
        for n in ("01", "18", "36"):
            fichier = os.path.join(pack, "defi-%s.xml" % n)
            r = lancer(programme, ["--code", fichier], d)
            code = r.stdout.decode().strip()
            verifier(r.returncode == 0 and len(code) == 20 and r.stdout.endswith(b"\n"),
                     "--code %s: status %d, %r" % (n, r.returncode, r.stdout))
            par_fichier = lancer(programme, ["--resoudre", fichier], d)
            par_code = lancer(programme, ["--resoudre", code], d)
            verifier(par_fichier.returncode == 0 and par_fichier.stdout == par_code.stdout and
                     par_fichier.stdout.startswith(b"solutions 1\ndifficulte "),
                     "defi %s: --resoudre by file %r, by code %r" % (n, par_fichier.stdout,
                                                                      par_code.stdout))
            image_fichier = lancer(programme, ["--image", "--defi", fichier], d)
            image_code = lancer(programme, ["--defi", code, "--image"], d)
            titre = ("<title>Défi %d — difficulté " % int(n)).encode()
            verifier(image_fichier.returncode == 0 and titre in image_fichier.stdout and
                     image_fichier.stdout == image_code.stdout and
                     b'url(#hachures)' in image_fichier.stdout,
                     "--image --defi %s: %r" % (n, image_fichier.stdout[:200]))
            verifier(lancer(programme, ["--code", code], d).stdout.decode().strip() == code,
                     "the code of a code is not itself")

        # What is no challenge: status 1, nothing on standard output, one line on standard error.
        with open(os.path.join(d, "choix.xml"), "wb"):
            pass
        subprocess.run([programme], input=b"0 1 0 2\n4 choix.xml 3\n", cwd=d, capture_output=True)
        code = lancer(programme, ["--code", os.path.join(pack, "defi-01.xml")], d).stdout.strip()
        change = (b"B" if code[:1] != b"B" else b"C") + code[1:]
        for quoi, argument, raison in (
                ("a state of piece-choice mode", "choix.xml", b"passez en jeu"),
                ("a missing file", "absent.xml", b"ouverture impossible"),
                ("a code one character off", change.decode(), b"correspond pas"),
                ("a code too short", code[:-1].decode(), b"20 caract"),
                ("a code with a character of no code", code[:-1].decode() + "!", b"ouverture")):
            for option in (["--resoudre"], ["--code"], ["--image", "--defi"]):
                r = lancer(programme, option + [argument], d)
                verifier(r.returncode == 1 and not r.stdout and r.stderr.count(b"\n") == 1 and
                         raison in r.stderr,
                         "%s, %s: status %d, %r, %r" % (quoi, option, r.returncode, r.stdout[:40],
                                                       r.stderr))

        # The generator: the same seed, the same bytes; files that open as challenges with one
        # solution of the difficulty asked, numbered from 1.
        premiers = os.path.join(d, "premiers")
        seconds = os.path.join(d, "seconds")
        for dossier in (premiers, seconds):
            r = lancer(programme, ["--generer", "3", dossier, "--difficulte", "2", "--graine",
                                   "77"], d)
            verifier(r.returncode == 0 and b"3 defis ecrits" in r.stdout,
                     "--generer: status %d, %r %r" % (r.returncode, r.stdout, r.stderr))
        noms = sorted(os.listdir(premiers))
        verifier(noms == ["defi-01.xml", "defi-02.xml", "defi-03.xml", "pack.txt"],
                 "--generer wrote %s" % noms)
        with open(os.path.join(premiers, "pack.txt"), "rb") as f:
            pack = f.read()
        with open(os.path.join(seconds, "pack.txt"), "rb") as f:
            verifier(f.read() == pack, "pack.txt differs for the same seed")
        codes = [l for l in pack.decode().splitlines() if l and not l.startswith("#")]
        for nom, code in zip(noms, codes):
            r = lancer(programme, ["--code", os.path.join(premiers, nom)], d)
            verifier(r.stdout.decode().strip() == code, "pack.txt's %r is not %s's code %r"
                     % (code, nom, r.stdout))
        verifier(len(codes) == 3, "pack.txt holds %r" % pack)
        noms.remove("pack.txt")
        for nom in noms:
            with open(os.path.join(premiers, nom), "rb") as a, \
                    open(os.path.join(seconds, nom), "rb") as b:
                verifier(a.read() == b.read(), "%s differs for the same seed" % nom)
            r = lancer(programme, ["--resoudre", os.path.join(premiers, nom)], d)
            verifier(r.stdout.startswith(b"solutions 1\ndifficulte 2\n"),
                     "%s: %r" % (nom, r.stdout[:40]))
        # Never over a file: with one name taken, nothing is written.
        plein = os.path.join(d, "plein")
        os.mkdir(plein)
        with open(os.path.join(plein, "defi-02.xml"), "wb") as f:
            f.write(b"a moi")
        r = lancer(programme, ["--generer", "3", plein, "--graine", "1"], d)
        verifier(r.returncode == 1 and b"defi-02.xml" in r.stderr and b"existe" in r.stderr,
                 "--generer over a file: status %d, %r" % (r.returncode, r.stderr))
        verifier(sorted(os.listdir(plein)) == ["defi-02.xml"], "--generer wrote beside a file")
        with open(os.path.join(plein, "defi-02.xml"), "rb") as f:
            verifier(f.read() == b"a moi", "--generer overwrote a file")
        # Nor over a pack.txt of its own.
        os.remove(os.path.join(plein, "defi-02.xml"))
        with open(os.path.join(plein, "pack.txt"), "wb") as f:
            f.write(b"# a moi\n")
        r = lancer(programme, ["--generer", "3", plein, "--graine", "1"], d)
        verifier(r.returncode == 1 and b"pack.txt" in r.stderr and
                 sorted(os.listdir(plein)) == ["pack.txt"],
                 "--generer over a pack.txt: status %d, %r" % (r.returncode, r.stderr))

        # Wrong uses: the usage on standard error, status 2, nothing done.
        for args in (["--generer", "0", "x"], ["--generer", "abc", "x"], ["--generer", "3"],
                     ["--resoudre"], ["--code"], ["--difficulte", "2"],
                     ["--generer", "2", "x", "--difficulte", "6"],
                     ["--generer", "2", "x", "--sorte", "trois-temps"], ["--resoudre", "a", "b"],
                     ["--resoudre", "a", "--code"], ["--graine"]):
            r = lancer(programme, args, d)
            verifier(r.returncode == 2 and not r.stdout and b"Usage : plateau" in r.stderr,
                     "%s: status %d, %r" % (args, r.returncode, r.stderr[:80]))
        verifier(not os.path.exists(os.path.join(d, "x")), "a wrong --generer made its folder")
    return conclure("the challenges' command line")


if __name__ == "__main__":
    sys.exit(main())
