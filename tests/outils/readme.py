#!/usr/bin/env python3
"""Every command that the README shows works as written, pasted in its order at the root of a
clone: the program's own lines of its code blocks (`./build/plateau ...`), run in a folder that
holds what a clone holds that they name (`defis/`). Those that play at the screen (`--defi`,
`--ecran`, `--creer` without a tool's option) are started in a pseudo-terminal, must draw their
first screen without a refusal, and leave by `q`; the others must end with status 0.

Usage: readme.py PROGRAM README
"""

import os
import re
import shlex
import shutil
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from constats import conclure, verifier  # noqa: E402
from ecran_pty import Terminal  # noqa: E402

OUTILS = {"--code", "--resoudre", "--image", "--generer", "--progres", "--partager", "--help",
          "--version", "--commandes"}
A_L_ECRAN = {"--defi", "--ecran", "--creer"}


def commandes(readme):
    """The program's lines of the README's code blocks, in order: indented by four blanks, the
    comment after `#` dropped."""
    lignes = []
    for ligne in readme.split("\n"):
        if not ligne.startswith("    ") or "./build/plateau" not in ligne:
            continue
        texte = ligne.strip()
        if texte.startswith("cmake ") or texte.startswith("./build/plateau") or "| ./build/plateau" in texte:
            lignes.append(re.sub(r"\s+#\s.*$", "", texte))
    return lignes


def a_l_ecran(commande):
    mots = shlex.split(commande)
    return (mots[0] == "./build/plateau" and A_L_ECRAN & set(mots) and not OUTILS & set(mots))


def main():
    programme, readme = os.path.abspath(sys.argv[1]), sys.argv[2]
    racine = os.path.dirname(os.path.abspath(readme))
    with open(readme, encoding="utf-8") as f:
        lues = commandes(f.read())
    verifier(len(lues) >= 10, "the README shows only %d commands of the program" % len(lues))
    with tempfile.TemporaryDirectory(prefix="plateau-readme-") as d:
        clone = os.path.join(d, "clone")
        os.mkdir(clone)
        shutil.copytree(os.path.join(racine, "defis"), os.path.join(clone, "defis"))
        os.mkdir(os.path.join(clone, "build"))
        os.symlink(programme, os.path.join(clone, "build", "plateau"))
        etat = os.path.join(d, "etat")
        os.mkdir(etat)
        env = dict(os.environ, XDG_STATE_HOME=etat, HOME=etat, LANG="C.UTF-8")
        env.pop("LC_ALL", None)
        for commande in lues:
            if commande.startswith("cmake "):
                continue  # the build that made PROGRAM
            if a_l_ecran(commande):
                t = Terminal(programme, shlex.split(commande)[1:], clone, etat)
                vu = t.attendre(lambda: any(l.strip() for l in t.lignes()), au_plus=20)
                texte = t.texte()
                verifier(vu and t.p.poll() is None and "refus" not in texte,
                         "%s: no first screen (%r)" % (commande, texte.strip()[:200]))
                t.touches("q")
                if t.p.poll() is None:
                    t.touches("o")  # quitting may ask first
                t.finir()
                continue
            r = subprocess.run(["bash", "-c", commande], cwd=clone, env=env, timeout=120,
                               stdin=subprocess.DEVNULL, capture_output=True)
            # In a fresh clone nothing is won yet: sharing says so, as its line says it would.
            pas_encore = "--partager" in commande and r.returncode == 1 and \
                "pas encore réussi".encode() in r.stderr
            verifier(r.returncode == 0 or pas_encore,
                     "%s: status %d, %r" % (commande, r.returncode, r.stderr[:200]))
    return conclure("the README's commands")


if __name__ == "__main__":
    sys.exit(main())
