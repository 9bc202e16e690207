#!/usr/bin/env python3
"""What a person sees at a terminal: accents in the terminal's character set, a fresh line when
input ends mid-line, the drawing of --dessin with and without colour (none under NO_COLOR or at a
dumb terminal); and nothing of it through a pipe.

Usage: terminal.py PROGRAM

The program runs in a pseudo-terminal (echo and output processing off, so that its bytes are
read as written) under the C.UTF-8 and C locales, and through a pipe under C.UTF-8.
"""

import errno
import os
import pty
import subprocess
import sys
import tempfile
import termios

from constats import conclure, verifier

AUCUNE_PIECE = b"Il n'y a pas de pi%sce de d%spart a enlever\n\n"
LATIN1 = AUCUNE_PIECE % (b"\xe8", b"\xe9")
UTF8 = AUCUNE_PIECE % (b"\xc3\xa8", b"\xc3\xa9")
EQUILIBRE_UTF8 = (b"Erreur la pi\xc3\xa8ce \xc3\xa0 n'a pas pu \xc3\xaatre poser a cause d'un "
                  b"probl\xc3\xa8me d'\xc3\xa9quilibre\n\n")


def environnement(langue, **autres):
    env = {k: v for k, v in os.environ.items() if not k.startswith("LC_") and k != "LANG"}
    env.pop("NO_COLOR", None)
    env["LC_ALL"] = langue
    env.update(autres)
    return env


def au_terminal(commande, entree, env, dossier):
    """Runs at a pseudo-terminal; the input's lines, then the end of input (Ctrl-D)."""
    maitre, esclave = pty.openpty()
    attributs = termios.tcgetattr(esclave)
    attributs[1] &= ~termios.OPOST  # output as written, no CR added
    attributs[3] &= ~termios.ECHO
    termios.tcsetattr(esclave, termios.TCSANOW, attributs)
    p = subprocess.Popen(commande, stdin=esclave, stdout=esclave, stderr=subprocess.DEVNULL,
                         env=env, cwd=dossier)
    os.close(esclave)
    os.write(maitre, entree + b"\x04")
    sortie = bytearray()
    while True:
        try:
            morceau = os.read(maitre, 65536)
        except OSError as e:
            if e.errno != errno.EIO:
                raise
            break
        if not morceau:
            break
        sortie += morceau
    os.close(maitre)
    return p.wait(timeout=20), bytes(sortie)


def par_un_tuyau(commande, entree, env, dossier):
    r = subprocess.run(commande, input=entree, stdout=subprocess.PIPE, env=env, cwd=dossier,
                       timeout=20)
    return r.returncode, r.stdout



def main():
    programme = os.path.abspath(sys.argv[1])
    with tempfile.TemporaryDirectory(prefix="plateau-terminal-") as d:
        with open(os.path.join(d, "accents.txt"), "wb") as f:
            f.write(b"\xe9t\xe9 caf\xc3\xa9\n")
        # Remove with nothing on the board, a lying small staircase off balance, then a file
        # whose words carry accents of their own.
        entree = b"0\n0\n1\n1\n9\n1\n1\n1\n1\n7\n3\n0\n3\naccents.txt\n"
        cas = [
            ("terminal, C.UTF-8", au_terminal, "C.UTF-8", True),
            ("terminal, C", au_terminal, "C", False),
            ("pipe, C.UTF-8", par_un_tuyau, "C.UTF-8", False),
        ]
        for titre, lancer, langue, utf8 in cas:
            statut, sortie = lancer([programme], entree, environnement(langue), d)
            verifier(statut == 0, "%s: status %d" % (titre, statut))
            verifier((UTF8 if utf8 else LATIN1) in sortie, "%s: the accents are not %s"
                     % (titre, "UTF-8" if utf8 else "Windows-1252"))
            verifier(not utf8 or EQUILIBRE_UTF8 in sortie, "%s: the balance message" % titre)
            verifier(b"\xe9t\xe9\ncaf\xc3\xa9\n" in sortie,
                     "%s: a file's words are not echoed as they are" % titre)
            if not utf8:
                verifier(b"\xc3" not in sortie.replace(b"caf\xc3\xa9", b""),
                         "%s: UTF-8 bytes where none belong" % titre)

        # End of input at the file-name prompt: a fresh line at a terminal only.
        statut, sortie = au_terminal([programme], b"4\n", environnement("C.UTF-8"), d)
        verifier(statut == 0 and sortie.endswith(b"a generer : \n"),
                 "terminal: no fresh line at the end: %r" % sortie[-40:])
        statut, sortie = par_un_tuyau([programme], b"4\n", environnement("C.UTF-8"), d)
        verifier(statut == 0 and sortie.endswith(b"a generer : "),
                 "pipe: something printed after the prompt: %r" % sortie[-40:])
        statut, sortie = au_terminal([programme], b"", environnement("C.UTF-8"), d)
        verifier(sortie.endswith(b"(4)\n\n") and not sortie.endswith(b"(4)\n\n\n"),
                 "terminal: a line end added after a finished line")

        # A word, then Ctrl-D twice: the first hands the word over, the second ends the input.
        try:
            statut, _ = au_terminal([programme], b"abc\x04", environnement("C.UTF-8"), d)
            verifier(statut == 0, "abc then Ctrl-D twice: status %d" % statut)
        except subprocess.TimeoutExpired:
            verifier(False, "abc then Ctrl-D twice: the program did not end")

        # The drawing: in colour at a terminal, plain under NO_COLOR and through a pipe.
        tour = b"0\n1\n0\n2\n"
        _, couleur = au_terminal([programme, "--dessin"], tour, environnement("C.UTF-8"), d)
        _, sans = au_terminal([programme, "--dessin"], tour,
                              environnement("C.UTF-8", NO_COLOR="1"), d)
        _, bete = au_terminal([programme, "--dessin"], tour,
                              environnement("C.UTF-8", TERM="dumb"), d)
        _, tuyau = par_un_tuyau([programme, "--dessin"], tour, environnement("C.UTF-8"), d)
        _, jamais = au_terminal([programme], tour, environnement("C.UTF-8"), d)
        dessin = b".  .  Ch .  .  .\n.  .  Ch .  .  .\n0  1  2  3  4  5\nVous etes actuellement"
        verifier(b".  .  \x1b[48;5;25;38;5;231mCh\x1b[0m .  .  .\n0  1  2  3  4  5\n" in couleur,
                 "terminal: the drawing is not in colour")
        verifier(dessin in bete and b"\x1b[" not in bete, "TERM=dumb: the drawing is in colour")
        verifier(dessin in sans and b"\x1b[" not in sans, "NO_COLOR: the drawing is in colour")
        verifier(dessin in tuyau and b"\x1b[" not in tuyau, "pipe: the drawing is in colour")
        verifier(b"0  1  2  3  4  5" not in jamais, "without --dessin, a drawing")
        verifier(sorted(os.listdir(d)) == ["accents.txt"], "files left: %s" % os.listdir(d))

    return conclure()


if __name__ == "__main__":
    sys.exit(main())
