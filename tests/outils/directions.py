#!/usr/bin/env python3
"""The modules' includes keep to the one-way arrows: state and console include nothing of the
project, board and statefile only state and console, dialogue anything.

Usage: directions.py SRC_DIR
"""

import os
import re
import sys

PERMIS = {
    "state": {"state"},
    "console": {"console"},
    "board": {"board", "state", "console"},
    "statefile": {"statefile", "state", "console"},
    "dialogue": {"dialogue", "board", "statefile", "state", "console"},
}
INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"', re.M)


def main():
    racine = sys.argv[1]
    fautes = []
    for module in sorted(os.listdir(racine)):
        dossier = os.path.join(racine, module)
        if not os.path.isdir(dossier):
            continue
        if module not in PERMIS:
            fautes.append("%s: a module with no declared direction" % module)
            continue
        for nom in sorted(os.listdir(dossier)):
            with open(os.path.join(dossier, nom), encoding="utf-8") as f:
                texte = f.read()
            for inclus in INCLUDE.findall(texte):
                # A bare name is a file of the same module.
                cible = inclus.split("/")[0] if "/" in inclus else module
                if cible not in PERMIS[module]:
                    fautes.append("%s/%s includes %s, against the arrows" % (module, nom, inclus))
    for f in fautes:
        print(f)
    print("%d include(s) against the arrows" % len(fautes))
    return 1 if fautes else 0


if __name__ == "__main__":
    sys.exit(main())
