"""What a folder holds, for comparing the files a run leaves behind."""

import os


def arbre(racine):
    """{path relative to racine: the file's bytes, or None for a folder or a link}."""
    contenu = {}
    for dossier, sous, fichiers in os.walk(racine):
        for nom in sous + fichiers:
            chemin = os.path.join(dossier, nom)
            cle = os.path.relpath(chemin, racine)
            if os.path.islink(chemin) or os.path.isdir(chemin):
                contenu[cle] = None
            else:
                with open(chemin, "rb") as f:
                    contenu[cle] = f.read()
    return contenu
