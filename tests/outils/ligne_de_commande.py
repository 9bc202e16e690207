#!/usr/bin/env python3
"""The command line: help, version, options that end, wrong commands, refused files, what
reaches standard error (quoted names, the system's reason in the user's language), and states
that arrive slowly.

Usage: ligne_de_commande.py PROGRAM VERSION   (VERSION: the one the build was given)
"""

import os
import shutil
import subprocess
import sys
import tempfile
import threading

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

        # A usage error: the reason, a blank line, the forms of the line and where the rest is,
        # not the whole help that would bury the reason.
        r = lancer(programme, ["--inconnue"], d)
        lignes = r.stderr.split(b"\n")
        verifier(r.stderr.startswith(b'plateau: option inconnue : "--inconnue"\n\nUsage : plateau')
                 and b"--help" in lignes[-2] and len(lignes) < 12 and b"Touches" not in r.stderr,
                 "usage error: %r" % r.stderr[:400])
        # An unknown option is quoted as names are: cut short, its control bytes escaped.
        r = lancer(programme, ["--\x1b[2J" + "x" * 100000], d)
        premiere = r.stderr.split(b"\n")[0]
        verifier(r.returncode == 2 and b"\x1b" not in r.stderr and len(premiere) < 200 and
                 premiere.startswith(b'plateau: option inconnue : "--\\x1b[2Jxxx'),
                 "a long unknown option: %r" % premiere[:200])

        # --image opens a file named "-", and needs no standard input.
        shutil.copy(os.path.join(d, "-1"), os.path.join(d, "-"))
        r = lancer(programme, ["--image", "-"], d)
        verifier(r.returncode == 0 and r.stdout.startswith(b"<?xml"),
                 "--image -: status %d, %r" % (r.returncode, r.stderr[:80]))
        r = subprocess.run([programme, "--image", "--", "-1"], stdin=subprocess.DEVNULL,
                           capture_output=True, cwd=d, timeout=20, close_fds=True,
                           preexec_fn=lambda: os.close(0))
        verifier(r.returncode == 0 and r.stdout.startswith(b"<?xml"),
                 "--image with standard input closed: status %d, %r"
                 % (r.returncode, r.stderr[:80]))

        # A state that arrives through a pipe one byte at a time still opens.
        fifo = os.path.join(d, "tube.xml")
        os.mkfifo(fifo)
        with open(os.path.join(d, "-1"), "rb") as f:
            etat = f.read()

        def goutte_a_goutte():
            with open(fifo, "wb", buffering=0) as t:
                for octet in etat:
                    t.write(bytes([octet]))
        ecrivain = threading.Thread(target=goutte_a_goutte)
        ecrivain.start()
        r = lancer(programme, ["--image", "tube.xml"], d)
        ecrivain.join()
        os.remove(fifo)
        verifier(r.returncode == 0 and r.stdout == lancer(programme, ["--image", "--", "-1"], d).stdout,
                 "a state one byte at a time: status %d, %r" % (r.returncode, r.stderr[:120]))

        # A name on standard error cannot act on the terminal: its control bytes are escaped.
        r = lancer(programme, ["\x1b[2J\x1b]0;x\x07\nz.xml"], d)
        verifier(r.returncode == 1 and b"\x1b" not in r.stderr and b"\x07" not in r.stderr and
                 r.stderr.startswith(b'plateau: "\\x1b[2J\\x1b]0;x\\x07\\x0az.xml": ')
                 and r.stderr.count(b"\n") == 1,
                 "control bytes in a name: %r" % r.stderr)

        # The common reasons in French whatever the locale, from the program's own table; on a
        # pipe its letters are single Windows-1252 bytes, as the dialogue's.
        for langue in ("C", "C.UTF-8"):
            env = dict(os.environ, LC_ALL=langue)
            r = subprocess.run([programme, "absent.xml"], capture_output=True, cwd=d, env=env,
                               timeout=20)
            verifier(b"aucun fichier ou dossier de ce nom" in r.stderr,
                     "%s locale: the reason is not the program's French: %r" % (langue, r.stderr))
        r = subprocess.run([programme, "."], capture_output=True, cwd=d, timeout=20)
        verifier(r.returncode == 1 and b"dossier" in r.stderr, "a folder: %r" % r.stderr)

        # The program's own texts follow the locale's character set on a pipe too: UTF-8 under a
        # UTF-8 locale, Windows-1252 under C (LANG alone, or LC_ALL over it). The dialogue keeps
        # its bytes whatever the locale.
        sans = {k: v for k, v in os.environ.items() if not k.startswith("LC_") and k != "LANG"}
        for env, codage in ((dict(sans, LANG="C.UTF-8"), "utf-8"), (dict(sans, LANG="C"), "cp1252"),
                            (dict(sans, LC_ALL="C.UTF-8", LANG="C"), "utf-8"),
                            (dict(sans, LC_ALL="C", LANG="C.UTF-8"), "cp1252")):
            aide = subprocess.run([programme, "--help"], capture_output=True, env=env, timeout=20)
            verifier(aide.returncode == 0 and "pièces à empiler".encode(codage) in aide.stdout,
                     "--help under %r is not %s: %r" % (env.get("LC_ALL", env["LANG"]), codage,
                                                       aide.stdout[:120]))
            r = subprocess.run([programme, "--inconnue"], capture_output=True, env=env, timeout=20)
            verifier("« plateau --help » donne".encode(codage) in r.stderr,
                     "the refusal on standard error under %r is not %s" % (env["LANG"], codage))
            dialogue = subprocess.run([programme], input=b"0 0\n", capture_output=True,
                                      cwd=d, env=env, timeout=20)
            verifier(dialogue.stdout == lancer(programme, [], d, b"0 0\n").stdout and
                     b"\xe8" in dialogue.stdout,
                     "the dialogue's bytes change under %r" % env["LANG"])

    return conclure()


if __name__ == "__main__":
    sys.exit(main())
