#!/usr/bin/env python3
"""The keys that the manual page and `plateau --help` list are the program's own table of
commands (`plateau --commandes`), row for row: each shows the same keys and the same help line.

Usage: manuel.py PROGRAM MANUAL_PAGE
"""

import json
import os
import re
import subprocess
import sys

from constats import conclure, verifier

# The roff escapes that the manual page writes its accented letters with.
ECHAPPEMENTS = {r"\(`a": "à", r"\('e": "é", r"\(`e": "è", r"\(^e": "ê", r"\('E": "É",
                r"\(,c": "ç", r"\-": "-", r"\ ": " "}


def sans_echappements(texte):
    for e, c in ECHAPPEMENTS.items():
        texte = texte.replace(e, c)
    return texte


def attendues(table):
    """The rows as both list them: the keys ("0 à 9" for a run of more than three), then the
    help line."""
    lignes = []
    for c in table["commandes"]:
        if not c["ecran"]:
            continue
        k = c["touches"]
        touches = "%s à %s" % (k[0], k[-1]) if len(k) > 3 else ", ".join(k)
        lignes.append((touches, c["aide"] + ("" if c["page"] else " (écran seul)")))
    return lignes


def main():
    programme, manuel = sys.argv[1], sys.argv[2]
    table = json.loads(subprocess.run([programme, "--commandes"], capture_output=True,
                                      check=True).stdout)
    voulu = attendues(table)
    verifier(len(voulu) >= 10, "the table has only %d rows" % len(voulu))

    with open(manuel, encoding="utf-8") as f:
        texte = f.read()
    debut = texte.find("plateau --commandes")
    bloc = re.search(r"\.TS\nl lx\.\n(.*?)\n\.TE", texte[debut:], re.S) if debut >= 0 else None
    verifier(bloc is not None, "the manual page has no table of keys after its note")
    if bloc:
        # A row: the keys, a tab, then the help as a text block (T{ ... T}) that wraps.
        lignes = bloc.group(1).replace("\tT{\n", "\t").replace("\nT}", "").split("\n")
        lues = [tuple(sans_echappements(l).split("\t")) for l in lignes]
        verifier(lues == voulu, "the manual page's keys differ from the table:\n%s\n%s"
                 % ("\n".join(map(str, lues)), "\n".join(map(str, voulu))))

    # --help through a pipe, in the locale's character set: UTF-8, or Windows-1252 under C.
    for langue, codage in (("C.UTF-8", "utf-8"), ("C", "cp1252")):
        aide = subprocess.run([programme, "--help"], capture_output=True, check=True,
                              env=dict(os.environ, LC_ALL=langue)).stdout
        lignes = aide.decode(codage).split("\n")
        i = next((k for k, l in enumerate(lignes) if l.startswith("Touches de --ecran")), None)
        verifier(i is not None, "--help lists no keys under %s" % langue)
        if i is not None:
            lues = [tuple(re.split(r"\s{2,}", l.strip(), maxsplit=1))
                    for l in lignes[i + 1:i + 1 + len(voulu)]]
            verifier(lues == voulu, "--help's keys under %s differ from the table:\n%s"
                     % (langue, "\n".join(map(str, lues))))
    return conclure("the keys of the manual and of --help")


if __name__ == "__main__":
    sys.exit(main())
