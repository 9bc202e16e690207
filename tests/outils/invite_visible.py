#!/usr/bin/env python3
"""Plays a turn as a person would, one answer at a time, keeping input open: every prompt must be
on the output before the program waits for the answer, even a prompt with no line end.

Usage: invite_visible.py PROGRAM
"""

import os
import select
import subprocess
import sys
import tempfile

ETAPES = [  # (answer to send, text that must then show before the program waits again)
    (None, b" - Generer un fichier xml (4)\n\n"),
    (b"1\n", b" - Ajouter une piece (1)\n\n"),
    (b"1\n", b" - GRAND_ESCALIER (9)\n\n"),
    (b"9\n", b"rotation gauche_droite (6)\n"),
    (b"3\n", b"Numero de colonne ( entre 0 et 3 compris ) :\n"),
    (b"2\n", b"0 0 22 22 27 0 \n"),
    (b"", b" - Generer un fichier xml (4)\n\n"),
    (b"4\n", b"Veuillez entrer le nom du fichier xml a generer : "),
    (b"e.xml\n", b"Generation fichier xml (e.xml) effectue ...\n\n"),
]


def main():
    with tempfile.TemporaryDirectory() as d:
        p = subprocess.Popen([os.path.abspath(sys.argv[1])], stdin=subprocess.PIPE,
                             stdout=subprocess.PIPE, cwd=d, bufsize=0)
        vu = b""
        for reponse, attendu in ETAPES:
            if reponse:
                p.stdin.write(reponse)
                p.stdin.flush()
            while not vu.endswith(attendu) and attendu not in vu:
                # The program now waits for its next answer: what it shows must already be here.
                prets, _, _ = select.select([p.stdout], [], [], 10)
                morceau = os.read(p.stdout.fileno(), 65536) if prets else b""
                if not morceau:
                    print("FAIL: waiting for %r; the output ends with %r" % (attendu, vu[-120:]))
                    p.kill()
                    return 1
                vu += morceau
            vu = vu[vu.index(attendu) + len(attendu):]
        p.stdin.close()
        if p.wait(timeout=10) != 0:
            print("FAIL: exit status %d after end of input" % p.returncode)
            return 1
    print("1 passed, 0 failed")
    return 0


if __name__ == "__main__":
    sys.exit(main())
