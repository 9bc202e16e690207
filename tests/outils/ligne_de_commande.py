#!/usr/bin/env python3
"""The command line: help, version, options that end, wrong commands, refused files.

Usage: ligne_de_commande.py PROGRAM VERSION   (VERSION: the one the build was given)
"""

import os
import subprocess
import sys
import tempfile

from constats import conclure, verifier



def lancer(programme, args, dossier, entree=b""):
    return subprocess.run([programme] + args, input=entree, capture_output=True, cwd=dossier,
                          timeout=20)



def main():
    programme = os.path.abspath(sys.argv[1])
    with tempfile.TemporaryDirectory(prefix="plateau-commande-") as d:
        depart = lancer(programme, [], d).stdout
        sauve = lancer(programme, [], d, b"0 1 5 2\n4 -1 12\n").stdout
        verifier(b"Generation fichier xml (-1) effectue" in sauve, "the save under -1 failed")

        for option in ("--help", "-h"):
            r = lancer(programme, [option], d)
            verifier(r.returncode == 0 and r.stdout.startswith(b"Usage : plateau") and
                     not r.stderr, "%s: status %d, %r" % (option, r.returncode, r.stdout[:60]))
        r = lancer(programme, ["--version"], d)
        verifier(r.returncode == 0 and r.stdout == b"plateau %s\n" % sys.argv[2].encode(),
                 "--version: status %d, %r" % (r.returncode, r.stdout))

        for args, pourquoi in ((["--inconnue"], b"option inconnue"), (["-x", "a"], b"option"),
                               (["a.xml", "b.xml"], b"un seul FICHIER"),
                               (["--", "a.xml", "b.xml"], b"un seul FICHIER")):
            r = lancer(programme, args, d)
            verifier(r.returncode == 2 and not r.stdout and pourquoi in r.stderr and
                     b"Usage : plateau" in r.stderr,
                     "%s: status %d, stdout %r, stderr %r" % (args, r.returncode, r.stdout[:40],
                                                                 r.stderr[:80]))

        # "--" ends the options: the file named -1 opens, with the tower in column 2.
        r = lancer(programme, ["--", "-1"], d)
        verifier(r.returncode == 0 and b"0 0 6 0 0 0 \n0 0 6 0 0 0 \n0-1-2" in r.stdout,
                 "-- -1: status %d, %r" % (r.returncode, r.stderr[:100]))
        r = lancer(programme, ["--dessin", "--", "-1"], d)
        verifier(r.returncode == 0 and
                 b".  .  T1 .  .  .\n.  .  T1 .  .  .\n0  1  2  3  4  5\nVous etes" in r.stdout,
                 "--dessin with a file: no drawing of its board")
        r = lancer(programme, ["-1"], d)
        verifier(r.returncode == 2, "-1 without --: status %d" % r.returncode)

        # A refused file: status 1, the file and the line named, nothing on standard output,
        # no file touched.
        with open(os.path.join(d, "-1"), "rb") as f:
            texte = f.read()
        with open(os.path.join(d, "abime.xml"), "wb") as f:
            f.write(texte.replace(b"<ligne>0</ligne>", b"<ligne>3</ligne>", 1))
        avant = sorted(os.listdir(d))
        r = lancer(programme, ["abime.xml"], d, b"4 x.xml 1\n")
        verifier(r.returncode == 1 and not r.stdout and
                 r.stderr.startswith(b"plateau: \"abime.xml\": ligne 86: "),
                 "refused file: status %d, stdout %r, stderr %r" % (r.returncode, r.stdout[:40],
                                                                   r.stderr))
        r = lancer(programme, ["absent.xml"], d)
        verifier(r.returncode == 1 and not r.stdout and
                 r.stderr.startswith(b"plateau: \"absent.xml\": ouverture impossible: "),
                 "missing file: status %d, %r" % (r.returncode, r.stderr))
        verifier(sorted(os.listdir(d)) == avant, "a refused file changed the folder")

        # A reset after opening gives the start state again.
        r = lancer(programme, ["--", "-1"], d, b"2\n")
        verifier(r.stdout.endswith(depart), "reset after opening: not the start state")

    return conclure()


if __name__ == "__main__":
    sys.exit(main())
