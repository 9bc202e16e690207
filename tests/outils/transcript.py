#!/usr/bin/env python3
"""Runs one end-to-end transcript against the program and compares it byte for byte.

Usage: transcript.py PROGRAM DIR NAME [--crlf] [--lanceur CMD]

In a fresh folder holding a copy of DIR/NAME.fixture/ (if any), runs PROGRAM, with the words of
DIR/NAME.args as its arguments (if any), with standard input from DIR/NAME.in and checks: exit status 0 within 20 s; standard output equal to DIR/NAME.out;
the folder afterwards holding exactly the fixture overlaid by DIR/NAME.files/. With --crlf every
line end of the expected output and of the expected files is CR LF (a platform whose text files
end lines so). --lanceur runs the program through another command (an emulator, say). A failed
run shows what went to standard error, and always when standard output stayed empty.
"""

import argparse
import difflib
import os
import shlex
import shutil
import subprocess
import sys
import tempfile

from arbre import arbre
from constats import SAUTE, commande_protegee, en_crlf


def echapper(ligne):
    morceaux = []
    for b in ligne:
        if b == 0x0A:
            morceaux.append("\\n")
        elif b == 0x0D:
            morceaux.append("\\r")
        elif b == 0x09:
            morceaux.append("\\t")
        elif 0x20 <= b < 0x7F:
            morceaux.append(chr(b))
        else:
            morceaux.append("\\x%02x" % b)
    return "".join(morceaux)


def difference(attendu, obtenu, titre):
    a = [echapper(l) for l in attendu.splitlines(keepends=True)]
    o = [echapper(l) for l in obtenu.splitlines(keepends=True)]
    lignes = list(difflib.unified_diff(a, o, "attendu " + titre, "obtenu " + titre, n=3,
                                       lineterm=""))
    if len(lignes) > 80:
        lignes = lignes[:80] + ["... (%d more diff lines)" % (len(lignes) - 80)]
    return "\n".join(lignes)


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("programme")
    ap.add_argument("dossier")
    ap.add_argument("nom")
    ap.add_argument("--crlf", action="store_true")
    ap.add_argument("--lanceur", default="")
    args = ap.parse_args()
    base = os.path.join(args.dossier, args.nom)
    with open(base + ".out", "rb") as f:
        sortie_attendue = f.read()
    if args.crlf:
        sortie_attendue = en_crlf(sortie_attendue)
    with tempfile.TemporaryDirectory(prefix="plateau-transcript-") as tmp:
        travail = os.path.join(tmp, "w")
        os.mkdir(travail)
        fixture = base + ".fixture"
        if os.path.isdir(fixture):
            shutil.copytree(fixture, travail, dirs_exist_ok=True)
        avant = arbre(travail)
        commande = shlex.split(args.lanceur) + [os.path.abspath(args.programme)]
        if os.path.exists(base + ".args"):
            with open(base + ".args") as f:
                commande += f.read().split()
        with open(base + ".in", "rb") as entree:
            if b"/dev/" in entree.read():
                commande = commande_protegee(commande)
                if commande is None:
                    print("SKIP %s: saves to a device, and root cannot make /dev read only"
                          % args.nom)
                    return SAUTE
            entree.seek(0)
            # Standard error goes to a file: a process that the launcher leaves running with it
            # (an emulator's services) must not hold the run up.
            with tempfile.TemporaryFile(dir=tmp) as erreurs:
                try:
                    r = subprocess.run(commande, stdin=entree, stdout=subprocess.PIPE,
                                       stderr=erreurs, cwd=travail, timeout=20)
                except subprocess.TimeoutExpired:
                    erreurs.seek(0)
                    print("FAIL %s: did not end within 20 s; standard error:\n%s"
                          % (args.nom, erreurs.read().decode("utf-8", "replace")[-4000:]))
                    return 1
                erreurs.seek(0)
                r.stderr = erreurs.read()
        echec = []
        if r.stdout != sortie_attendue:
            echec.append("standard output differs:\n" +
                         difference(sortie_attendue, r.stdout, "stdout"))
        if r.returncode != 0:
            echec.append("exit status %d (expected 0)" % r.returncode)
        # An empty output is most often the launcher's doing (an emulator that could not start
        # the program): what it said is the clue.
        if echec and (r.stderr or not r.stdout):
            echec.append("standard output %s; standard error:\n%s" % (
                "empty" if not r.stdout else "%d bytes" % len(r.stdout),
                r.stderr.decode("utf-8", "replace")[-4000:] or "(empty too)"))
        voulu = dict(avant)
        fichiers = base + ".files"
        if os.path.isdir(fichiers):
            for cle, octets in arbre(fichiers).items():
                voulu[cle] = en_crlf(octets) if args.crlf and octets is not None else octets
        vu = arbre(travail)
        for cle in sorted(set(voulu) | set(vu)):
            if cle not in vu:
                echec.append("file %s: missing" % cle)
            elif cle not in voulu:
                echec.append("file %s: not expected" % cle)
            elif voulu[cle] != vu[cle]:
                if voulu[cle] is None or vu[cle] is None:
                    echec.append("file %s: folder and file mixed up" % cle)
                else:
                    echec.append("file %s differs:\n%s" % (cle, difference(voulu[cle], vu[cle],
                                                                          cle)))
    if echec:
        print("FAIL %s\n%s" % (args.nom, "\n".join(echec)))
        return 1
    print("ok %s" % args.nom)
    return 0


if __name__ == "__main__":
    sys.exit(main())
