#!/usr/bin/env python3
"""Cuts a real session at every byte offset: the program must always end by itself with status 0,
and what it printed must be the start of what the whole session prints.

Usage: coupures.py PROGRAM

The session is made so that no cut changes the meaning of what comes before it: its numbers are
single digits or words whose every start is refused alike ("abc", "-1"), and the file names that
a cut could shorten are followed by the level prompt, where input then ends.
"""

import concurrent.futures
import os
import subprocess
import sys
import tempfile

SESSION = (b"0\n1\n5\n2\n"                                  # a tower
           b"4\nnom_de_sauvegarde_assez_long.xml\n3\n"      # save, level 3
           b"4\ne\n0\n3\ne\n"                               # save and read back a one-letter name
           b"abc\nx12 1 1 9\n-1\n"                          # refused menu answers
           b"0\n0\n5\n0\n1\n0\n0\n"                         # tower off, knight on
           b"1\n1\n9\n-5\n1\n1\n9\n3\n-1\n"                 # refused rotation and column
           b"1\n1\n9\n3\n2\r\n1 1 7 5 1\n\t1\t0\t9\n2\n")   # typical turn, one-line turn, reset


def executer(programme, entree):
    with tempfile.TemporaryDirectory(prefix="plateau-coupure-") as d:
        r = subprocess.run([programme], input=entree, stdout=subprocess.PIPE, cwd=d, timeout=20)
        return r.returncode, r.stdout


def main():
    programme = os.path.abspath(sys.argv[1])
    statut, complet = executer(programme, SESSION)
    if statut != 0:
        print("FAIL: the whole session ends with status %d" % statut)
        return 1
    echecs = []

    def essai(n):
        try:
            s, sortie = executer(programme, SESSION[:n])
        except subprocess.TimeoutExpired:
            return "cut at %d: did not end" % n
        if s != 0:
            return "cut at %d: exit status %d" % (n, s)
        if not complet.startswith(sortie):
            i = next(i for i in range(len(sortie)) if sortie[i] != complet[i])
            return "cut at %d: output departs at byte %d: %r" % (n, i, sortie[max(0, i - 40):i + 40])
        return None

    with concurrent.futures.ThreadPoolExecutor(max_workers=os.cpu_count() or 2) as ex:
        for r in ex.map(essai, range(len(SESSION))):
            if r:
                echecs.append(r)
    for e in echecs[:10]:
        print("FAIL " + e)
    print("%d passed, %d failed" % (len(SESSION) - len(echecs), len(echecs)))
    return 1 if echecs else 0


if __name__ == "__main__":
    sys.exit(main())
