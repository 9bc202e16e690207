#!/usr/bin/env python3
"""The challenges' command line: a code stands for its file wherever a challenge is taken
(--resoudre, --code, --image --defi) and says the same, and so does the pack's number; --sorte
chooses the kind; an option's argument is the word after it, whatever it starts with; a code
that is not one, or a name that is neither a file nor a code, is refused with one short line and
status 1; --generer gives the same bytes for the same seed, challenges that the search finds
unique with their pack.txt, and never overwrites a file; its messages and the refusals are in
the locale's character set; wrong uses give the usage and status 2.

Usage: defis_commande.py PROGRAM PACK_DIR
"""

import os
import shutil
import subprocess
import sys
import tempfile
import threading

from constats import conclure, verifier


UTF8 = dict(os.environ, LC_ALL="C.UTF-8")
C = dict(os.environ, LC_ALL="C")


def lancer(programme, args, dossier, env=UTF8):
    return subprocess.run([programme] + args, capture_output=True, cwd=dossier, timeout=60,
                          stdin=subprocess.DEVNULL, env=env)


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
        with open(os.path.join(d, "pack.txt"), "wb") as f:
            for n in ("01", "02"):
                f.write(lancer(programme, ["--code", os.path.join(pack, "defi-%s.xml" % n)],
                               d).stdout)
        subprocess.run([programme], input=b"0 1 0 2\n4 choix.xml 3\n", cwd=d, capture_output=True)
        code = lancer(programme, ["--code", os.path.join(pack, "defi-01.xml")], d).stdout.strip()
        change = (b"B" if code[:1] != b"B" else b"C") + code[1:]
        for quoi, argument, raison in (
                ("a state of piece-choice mode", "choix.xml", b"passez en jeu"),
                ("a missing file", "absent.xml",
                 "ni un fichier qui existe ni un code de défi".encode()),
                ("a code one character off", change.decode(), b"correspond pas"),
                ("a code too short", code[:-1].decode(), b"20 caract"),
                ("a code with a character of no code", code[:-1].decode() + "!",
                 "ni un fichier qui existe ni un code de défi".encode()),
                ("a code of the right characters, the wrong length", "-" + code.decode(),
                 "un code de défi a 20 caractères, celui-ci en a 21".encode()),
                ("a pack file", "pack.txt", "c'est un pack de 2 défis".encode())):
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
            verifier(r.returncode == 0 and "3 défis écrits".encode() in r.stdout,
                     "--generer: status %d, %r %r" % (r.returncode, r.stdout, r.stderr))
        noms = sorted(os.listdir(premiers))
        verifier(noms == ["defi-01.xml", "defi-02.xml", "defi-03.xml", "pack.txt"],
                 "--generer wrote %s" % noms)
        with open(os.path.join(premiers, "pack.txt"), "rb") as f:
            liste = f.read()
        with open(os.path.join(seconds, "pack.txt"), "rb") as f:
            verifier(f.read() == liste, "pack.txt differs for the same seed")
        codes = [l for l in liste.decode().splitlines() if l and not l.startswith("#")]
        for nom, code in zip(noms, codes):
            r = lancer(programme, ["--code", os.path.join(premiers, nom)], d)
            verifier(r.stdout.decode().strip() == code, "pack.txt's %r is not %s's code %r"
                     % (code, nom, r.stdout))
        verifier(len(codes) == 3, "pack.txt holds %r" % liste)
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
        for env, existe in ((UTF8, "existe déjà : aucun défi n'est écrit, rien n'est écrasé"
                                   .encode()),
                            (C, "existe déjà : aucun défi n'est écrit, rien n'est écrasé"
                                .encode("cp1252"))):
            r = lancer(programme, ["--generer", "3", plein, "--graine", "1"], d, env)
            verifier(r.returncode == 1 and b"defi-02.xml" in r.stderr and existe in r.stderr,
                     "--generer over a file: status %d, %r" % (r.returncode, r.stderr))
        verifier(sorted(os.listdir(plein)) == ["defi-02.xml"], "--generer wrote beside a file")
        with open(os.path.join(plein, "defi-02.xml"), "rb") as f:
            verifier(f.read() == b"a moi", "--generer overwrote a file")
        # Nor over a pack.txt.
        os.remove(os.path.join(plein, "defi-02.xml"))
        with open(os.path.join(plein, "pack.txt"), "wb") as f:
            f.write(b"# a moi\n")
        r = lancer(programme, ["--generer", "2", plein, "--graine", "1"], d)
        verifier(r.returncode == 1 and b"pack.txt" in r.stderr and
                 sorted(os.listdir(plein)) == ["pack.txt"],
                 "--generer over a pack.txt: status %d, %r" % (r.returncode, r.stderr))

        # --sorte, anywhere on the line: the same board in two stages has a code of its own,
        # which keeps its kind; --sorte given is the kind of the challenge taken.
        sept = os.path.join(pack, "defi-07.xml")
        simple = lancer(programme, ["--code", sept], d).stdout
        en_deux = lancer(programme, ["--sorte", "deux-temps", "--code", sept], d).stdout
        verifier(len(en_deux) == 21 and en_deux != simple, "--sorte deux-temps: %r" % en_deux)
        for args, attendu in ((["--code", sept, "--sorte=deux-temps"], en_deux),
                              (["--code", en_deux.strip().decode()], en_deux),
                              (["--code", en_deux.strip().decode(), "--sorte", "simple"], simple),
                              (["--sorte", "simple", "--code", sept], simple),
                              # A pack's number, and a code of the first version (a number in
                              # it): the same challenge, today's code.
                              (["--code", "7"], simple), (["--code", "007"], simple),
                              (["--code=7"], simple)):
            r = lancer(programme, args, d)
            verifier(r.returncode == 0 and r.stdout == attendu,
                     "%s: status %d, %r, %r" % (args, r.returncode, r.stdout, r.stderr))
        r = lancer(programme, ["--code", "EAAAABCEQ1qgAmOVgB_z"], d)
        verifier(r.stdout == lancer(programme, ["--code", "1"], d).stdout and r.returncode == 0,
                 "a code of the first version: %r, %r" % (r.stdout, r.stderr))
        r = lancer(programme, ["--resoudre", "7"], d)
        verifier(r.returncode == 0 and r.stdout == lancer(programme, ["--resoudre", sept], d).stdout,
                 "--resoudre 7: %r" % r.stdout)
        r = lancer(programme, ["--resoudre", sept, "--sorte", "deux-temps"], d)
        verifier(r.returncode == 0 and r.stdout.startswith(b"solutions "),
                 "--resoudre --sorte deux-temps: status %d, %r" % (r.returncode, r.stderr))
        # A file of that name wins over the number.
        shutil.copy(os.path.join(pack, "defi-02.xml"), os.path.join(d, "7"))
        r = lancer(programme, ["--code", "7"], d)
        verifier(r.stdout == lancer(programme, ["--code", os.path.join(pack, "defi-02.xml")],
                                    d).stdout, "a file named 7: %r" % r.stdout)
        os.remove(os.path.join(d, "7"))
        # One line each, status 1 or 2, nothing on standard output.
        for args, statut, raison in (
                (["--sorte", "triple", "--code", sept], 2,
                 b'--sorte prend simple ou deux-temps, pas "triple"'),
                (["--code", "0"], 1, "il n'y a pas de défi 0".encode()),
                (["--code", "99"], 1, "le pack livré avec le jeu a 60 défis".encode())):
            r = lancer(programme, args, d)
            verifier(r.returncode == statut and not r.stdout and r.stderr.count(b"\n") == 1 and
                     raison in r.stderr,
                     "%s: status %d, %r" % (args, r.returncode, r.stderr[:200]))

        # The word after an option that takes one is its argument, whatever it starts with: a
        # code may start with "-". (Only an option of the line is not, after one whose DEFI
        # --jour may replace.)
        for args in (["--resoudre", "-" + "A" * 19], ["--code", "-" + "A" * 19],
                     ["--defi", "-" + "A" * 19, "--image"], ["--resoudre", "--codex"]):
            r = lancer(programme, args, d)
            verifier(r.returncode == 1 and r.stderr.count(b"\n") == 1 and
                     b"option inconnue" not in r.stderr and b"code de d" in r.stderr,
                     "%s: status %d, %r" % (args, r.returncode, r.stderr[:200]))
        # A code of 100,000 characters comes back as a short excerpt.
        r = lancer(programme, ["--resoudre", "A" * 100000], d)
        verifier(r.returncode == 1 and r.stderr.count(b"\n") == 1 and len(r.stderr) < 300 and
                 b'AAAA"...' in r.stderr and b"en a 100000" in r.stderr,
                 "a code of 100,000 characters: %d bytes, %r" % (len(r.stderr), r.stderr[:300]))
        # The refusals in the locale's character set: UTF-8, or Windows-1252 under C.
        for env, accent in ((UTF8, "défi".encode()), (C, "défi".encode("cp1252"))):
            r = lancer(programme, ["--code", "absent.xml"], d, env)
            verifier(accent in r.stderr, "a refusal under %s: %r" % (env["LC_ALL"], r.stderr))

        # A FIFO is read once, as it comes.
        tube = os.path.join(d, "tube.xml")
        os.mkfifo(tube)
        with open(sept, "rb") as f:
            etat = f.read()

        def ecrire_le_tube():
            with open(tube, "wb") as t:
                t.write(etat)
        ecrivain = threading.Thread(target=ecrire_le_tube)
        ecrivain.start()
        r = lancer(programme, ["--code", tube], d)
        ecrivain.join()
        os.remove(tube)
        verifier(r.returncode == 0 and r.stdout == simple, "a FIFO: %r, %r" % (r.stdout, r.stderr))

        # Wrong uses: the usage on standard error, status 2, nothing done.
        for args in (["--generer", "0", "x"], ["--generer", "abc", "x"], ["--generer", "3"],
                     ["--resoudre"], ["--code"], ["--difficulte", "2"],
                     ["--generer", "2", "x", "--difficulte", "6"], ["--resoudre", "a", "b"],
                     ["--resoudre", "a", "--code"], ["--graine"], ["--sorte", "simple"],
                     ["--sorte", "simple", "--image", "x.xml"], ["--ecran", "--sorte", "simple"],
                     ["--code=x", "y"], ["--help=x"]):
            r = lancer(programme, args, d)
            verifier(r.returncode == 2 and not r.stdout and b"Usage : plateau" in r.stderr,
                     "%s: status %d, %r" % (args, r.returncode, r.stderr[:80]))
        verifier(not os.path.exists(os.path.join(d, "x")), "a wrong --generer made its folder")
    return conclure("the challenges' command line")


if __name__ == "__main__":
    sys.exit(main())
