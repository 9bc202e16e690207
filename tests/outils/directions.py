#!/usr/bin/env python3
"""The modules' includes keep to the one-way arrows: state and console include nothing of the
project, board and statefile only state and console, the pictures state and board, the session
those and statefile, a front end anything below it but never another front end. The build's
include paths enforce the same; this also catches a path that climbs out of its folder.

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
    "images": {"images", "state", "board"},
    "session": {"session", "state", "board", "statefile", "images"},
    "dialogue": {"dialogue", "state", "console", "board", "statefile", "images", "session"},
    "ecran": {"ecran", "state", "console", "board", "statefile", "images", "session"},
    "page": {"page", "state", "console", "board", "statefile", "images", "session"},
    "principal": {"principal", "dialogue", "ecran", "state", "console", "board", "statefile",
                  "images", "session"},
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
                if ".." in inclus.split("/"):
                    fautes.append("%s/%s includes %s, climbing out of its folder"
                                  % (module, nom, inclus))
                    continue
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
