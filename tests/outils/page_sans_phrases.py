#!/usr/bin/env python3
"""The page's scripts hold no sentence for the player: every word shown, aria-labels and titles
included, comes from the program's table through the module. A string of a script outside its
comments is refused when it has a French letter (an accent, « »), a French little word between
spaces, or the shape of a phrase ("Partie libre.").

Usage: page_sans_phrases.py SITE_FOLDER...
"""

import glob
import os
import re
import sys

from constats import conclure, verifier

ACCENTS = re.compile("[À-ÖØ-öø-ÿŒœ«»]")
PETITS_MOTS = {"le", "la", "les", "un", "une", "des", "du", "de", "et", "est", "pas", "ne", "au",
               "aux", "ce", "cette", "pour", "sur", "dans", "avec", "plus", "que", "qui",
               "il", "elle", "vous", "votre", "en"}
PHRASE = re.compile(r"^[A-Z][a-z]+( [a-z]+)+[.!?:]?$")

# What may come before a regular expression's opening slash rather than a division's.
AVANT_UNE_EXPRESSION = set("(,=:[!&|?{};+-*%<>~^") | {""}


def chaines(source):
    """The script's string literals (template literals' text included), outside comments and
    regular expressions, with their line numbers."""
    trouvees = []
    i, ligne, n = 0, 1, len(source)
    dernier = ""  # the last character that is not white space, outside strings and comments
    while i < n:
        c = source[i]
        if c == "\n":
            ligne += 1
        if source.startswith("//", i):
            fin = source.find("\n", i)
            i = n if fin < 0 else fin
            continue
        if source.startswith("/*", i):
            fin = source.find("*/", i + 2)
            fin = n if fin < 0 else fin + 2
            ligne += source.count("\n", i, fin)
            i = fin
            continue
        if c == "/" and dernier in AVANT_UNE_EXPRESSION:
            # A regular expression: to its closing slash, past escapes and classes.
            i += 1
            dans_classe = False
            while i < n and source[i] != "\n":
                if source[i] == "\\":
                    i += 2
                    continue
                if source[i] == "[":
                    dans_classe = True
                elif source[i] == "]":
                    dans_classe = False
                elif source[i] == "/" and not dans_classe:
                    break
                i += 1
            i += 1
            dernier = "x"
            continue
        if c in "'\"`":
            debut, texte = ligne, []
            i += 1
            while i < n and source[i] != c:
                if source[i] == "\\":
                    texte.append(source[i:i + 2])
                    i += 2
                    continue
                if c == "`" and source.startswith("${", i):
                    fin = source.find("}", i)
                    i = n if fin < 0 else fin + 1
                    texte.append(" ")
                    continue
                if source[i] == "\n":
                    ligne += 1
                texte.append(source[i])
                i += 1
            trouvees.append((debut, "".join(texte)))
            i += 1
            dernier = "x"
            continue
        if not c.isspace():
            dernier = c
        i += 1
    return trouvees


def phrase_francaise(texte):
    if ACCENTS.search(texte):
        return True
    mots = texte.lower().split()
    if len(mots) > 1 and PETITS_MOTS & set(mots):
        return True
    return bool(PHRASE.match(texte.strip()))


def main():
    fichiers = sorted(f for d in sys.argv[1:] for f in glob.glob(os.path.join(d, "*.js")))
    verifier(fichiers, "no script in %s" % sys.argv[1:])
    # The scan itself: sentences in strings are found, those in comments and expressions are not.
    essai = chaines('const a = "Partie libre."; // un défi\nb.replace(/é/g, "x"); c = `Défi ${n}`;\n'
                    "d = 'le cube est posé'; e = \"vue-jeu\"; f = x / 2 / y; g = \"ligne 0\";")
    verifier([t for _, t in essai if phrase_francaise(t)] == ["Partie libre.", "Défi  ",
                                                              "le cube est posé"],
             "the scan itself finds %r" % essai)
    for fichier in fichiers:
        with open(fichier, encoding="utf-8") as f:
            source = f.read()
        for ligne, texte in chaines(source):
            verifier(not phrase_francaise(texte), "%s:%d: a player's words in the script: %r"
                     % (os.path.basename(fichier), ligne, texte))
    return conclure("the page's scripts without sentences")


if __name__ == "__main__":
    sys.exit(main())
