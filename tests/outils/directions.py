#!/usr/bin/env python3
"""The modules' includes keep to the one-way arrows of the build's table (cmake/modules.cmake):
the record and the text helpers include nothing of the project, the rules, the file layer, the
state file and the pictures only what lies under them, the session those, a front end anything below it but never another
front end. The build's include paths enforce the same; this also reads every file, and catches a
path that climbs out of its folder.

Usage: directions.py SRC_DIR
"""

import os
import re
import sys

# The arrows as the build has them: each module's `set(PLATEAU_VOIT_module ...)` line of the
# CMake table, which lists the modules it may use, itself included.
TABLE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "cmake",
                     "modules.cmake")


def permis():
    with open(TABLE, encoding="utf-8") as f:
        texte = f.read()
    return {m.group(1): set(m.group(2).split())
            for m in re.finditer(r"^set\(PLATEAU_VOIT_(\w+)\s+([^)]*)\)", texte, re.M)}


INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"', re.M)


def main():
    racine = sys.argv[1]
    PERMIS = permis()
    fautes = []
    if not PERMIS:
        fautes.append("no arrows found in %s" % TABLE)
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
