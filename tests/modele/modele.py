"""Independent model of the program's console behaviour, written from its documented rules.

simuler(entree: bytes, dossier: str) -> bytes runs a whole session with `entree` as standard
input, inside `dossier` for the files it saves and reads, and returns the exact standard output.
It shares nothing with the C++ code: it is the yardstick the program is measured against.
"""

import os
import re

BLANCS = b" \t\n\v\f\r"
NOMBRE = re.compile(rb"[+-]?[0-9]+\Z")

NOMS = [b"CHEVALIER", b"PRINCESSE", b"CUBE", b"CUBE_AVEC_APENDICE_1", b"CUBE_AVEC_APENDICE_2",
        b"TOUR_1", b"TOUR_2", b"PETIT_ESCALIER_1", b"PETIT_ESCALIER_2", b"GRAND_ESCALIER"]
DEPART = {0, 1, 3, 4, 5, 6}
ESCALIERS = {7, 8, 9}
PLEIN = {7: 8, 8: 15, 9: 22}
# End cell code minus full code, by rotation (1..6).
FIN = {1: 1, 2: 2, 3: 5, 4: 6, 5: 3, 6: 4}
CODE_SIMPLE = {0: 1, 1: 2, 2: 3, 3: 4, 4: 5, 5: 6, 6: 7}

EQUILIBRE = (b"Erreur la pi\xe8ce \xe0 n'a pas pu \xeatre poser a cause d'un probl\xe8me "
             b"d'\xe9quilibre\n\n")


class Fin(Exception):
    """Input has ended: the program stops at once."""


class Entree:
    def __init__(self, octets):
        self.o = octets
        self.i = 0

    def _mot(self):
        while self.i < len(self.o) and self.o[self.i] in BLANCS:
            self.i += 1
        if self.i >= len(self.o):
            raise Fin()
        debut = self.i
        while self.i < len(self.o) and self.o[self.i] not in BLANCS:
            self.i += 1
        return self.o[debut:self.i]

    def nombre(self):
        """The number, or None for a word that is not one (its line is then dropped)."""
        mot = self._mot()
        if NOMBRE.match(mot):
            v = int(mot)
            if -2**31 <= v < 2**31:
                return v
        fin_ligne = self.o.find(b"\n", self.i)
        self.i = len(self.o) if fin_ligne < 0 else fin_ligne + 1
        return None

    def mot(self):
        return self._mot()


class Modele:
    def __init__(self, entree, dossier, etat=None):
        self.e = Entree(entree)
        self.dossier = dossier
        self.sortie = bytearray()
        self.niveau = 0
        self.reinitialiser()
        if etat is not None:
            self.ouvrir(etat)

    def ouvrir(self, texte):
        """Starts from a saved state that the program accepts: its values, and the board laid
        again piece by piece, starting pieces first, lower pieces before higher ones."""
        valeurs = re.findall(rb"<(\w+)>([^<]*)</\1>", texte)
        self.niveau = int(valeurs[0][1])
        champs = [(c.decode(), v) for c, v in valeurs if c != b"niveau"]
        for k in range(10):
            for champ, v in champs[12 * k:12 * k + 12]:
                self.pieces[k][champ] = v if champ == "nom" else int(v)
        for (champ, v), cle in zip(champs[120:], ("piece", "rotation", "colonne", "mode",
                                                   "action")):
            self.choix[cle] = int(v)
        poses = sorted((p for p in self.pieces if p["dans_le_jeu"] == 1),
                       key=lambda p: (1 - p["piece_de_depart"], p["ligne"]))
        for p in poses:
            attendu = dict(p)
            p["dans_le_jeu"] = 0
            self.poser(p["id"], p["rotation"], p["colonne"])
            assert p == attendu, "the state cannot be laid again: %r" % attendu
        self.mode = 1 if any(p["piece_de_depart"] == 0 for p in poses) else 0

    def ecrire(self, o):
        self.sortie += o

    def reinitialiser(self):
        self.plateau = [[0] * 6 for _ in range(6)]  # [ligne][colonne], ligne 0 at the bottom
        self.pieces = []
        for k in range(10):
            esc = k in ESCALIERS
            self.pieces.append(dict(id=k, nom=NOMS[k], rotation=1 if esc else 0,
                                    rotation_possible=1 if esc else 0, dans_le_jeu=0,
                                    piece_de_depart=1 if k in DEPART else 0, colonne=-1, ligne=-1,
                                    largeur=-1, hauteur=-1, piece_solution=-1,
                                    priorite_solution=-1))
        self.mode = 0
        self.choix = dict(piece=-1, rotation=-1, colonne=-1, mode=-1, action=-1)

    # --- display -------------------------------------------------------------------------
    def afficher(self):
        for ligne in range(5, -1, -1):
            self.ecrire(b"".join(b"%d " % v for v in self.plateau[ligne]) + b"\n")
        self.ecrire(b"0-1-2-3-4-5 ( colonne )\n")
        for p in self.pieces:
            self.ecrire(b"NOM : " + p["nom"] + b"\n")
            for titre, champ in ((b"ID", "id"), (b"DANS LE JEU", "dans_le_jeu"),
                                 (b"ROTATION POSSIBLE", "rotation_possible"),
                                 (b"ROTATION", "rotation"), (b"LIGNE", "ligne"),
                                 (b"COLONNE", "colonne"), (b"HAUTEUR", "hauteur"),
                                 (b"LARGEUR", "largeur"), (b"PIECE SOLUTION", "piece_solution"),
                                 (b"PRIORITE_SOLUTION", "priorite_solution")):
                self.ecrire(b"%s : %d\n" % (titre, p[champ]))
            self.ecrire(b"\n")

    # --- files ---------------------------------------------------------------------------
    def chemin(self, nom):
        if b"\0" in nom:
            return None
        return nom if nom.startswith(b"/") else os.path.join(self.dossier.encode(), nom)

    def xml(self):
        t = [b"<jeu>\n"]
        for i, p in enumerate(self.pieces):
            t.append(b"\t<niveau>%d</niveau>\n\t<piece%d>\n" % (self.niveau, i))
            for champ in ("id", "nom", "rotation", "rotation_possible", "dans_le_jeu",
                          "piece_de_depart", "colonne", "ligne", "largeur", "hauteur",
                          "piece_solution", "priorite_solution"):
                v = p[champ] if champ == "nom" else b"%d" % p[champ]
                t.append(b"\t\t<%s>%s</%s>\n" % (champ.encode(), v, champ.encode()))
            t.append(b"\t</piece%d>\n" % i)
        t.append(b"\t<action>\n")
        for champ, cle in (("choix_piece", "piece"), ("choix_rotation", "rotation"),
                           ("choix_position_colonne", "colonne"), ("choix_mode_de_jeu", "mode"),
                           ("choix_enlever_ou_ajouter_piece", "action")):
            t.append(b"\t\t<%s>%d</%s>\n" % (champ.encode(), self.choix[cle], champ.encode()))
        t.append(b"\t</action>\n</jeu>")
        return b"".join(t)

    def generer(self, nom):
        c = self.chemin(nom)
        try:
            if c is None:
                raise OSError()
            with open(c, "wb") as f:
                f.write(self.xml())
            return True
        except OSError:
            self.ecrire(b"Erreur lors de la generation fichier " + nom + b"\n\n")
            return False

    def charger(self, nom):
        c = self.chemin(nom)
        try:
            if c is None:
                raise OSError()
            with open(c, "rb") as f:
                contenu = f.read()
        except OSError:
            self.ecrire(b"Erreur lors de la lecture du fichier " + nom + b"\n")
            return False
        for mot in re.split(rb"[ \t\n\v\f\r]+", contenu):
            if mot:
                self.ecrire(mot + b"\n")
        return True

    # --- the turn ------------------------------------------------------------------------
    def session(self):
        try:
            self.afficher()
            while True:
                self.tour()
                self.afficher()
        except Fin:
            pass
        return bytes(self.sortie)

    def tour(self):
        if not self.menu():
            return
        if not self.enlever_ou_ajouter():
            return
        if not self.choisir_piece():
            return
        if not self.choisir_rotation():
            return
        self.position()

    def menu(self):
        en_jeu = self.mode == 1
        if en_jeu:
            self.ecrire(b"Vous etes actuellement en mode << en jeu >> veuillez choisir l'une des "
                        b"actions suivantes : \n - Rester en mode jeu (1)\n")
        else:
            self.ecrire(b"Vous etes actuellement en mode << choix de piece >> veuillez choisir "
                        b"l'une des actions suivantes : \n - Rester dans l'etat choix piece de "
                        b"depart (0)\n - Passer en mode jeu (1)\n")
        self.ecrire(b" - Reinitialiser le jeu (2)\n - Charger l'etat du jeu a partir d'un "
                    b"fichier xml (3)\n - Generer un fichier xml (4)\n\n")
        v = self.e.nombre()
        valides = {1, 2, 3, 4} if en_jeu else {0, 1, 2, 3, 4}
        if v not in valides:
            self.ecrire(b"Vous avez fait une erreur dans le choix du mode de jeu \n\n")
            self.choix["mode"] = -1
            return False
        self.choix["mode"] = v
        if v == 4:
            self.ecrire(b"Veuillez entrer le nom du fichier xml a generer : ")
            nom = self.e.mot()
            if not en_jeu:
                self.ecrire(b"Choisir le niveau du jeu :\n")
                n = self.e.nombre()
                if n is None:
                    self.ecrire(b"Vous avez fait une erreur dans le choix du niveau\n\n")
                    return False
                self.niveau = n
            if self.generer(nom):
                self.ecrire(b"Generation fichier xml (" + nom + b") effectue ...\n\n")
            return False
        if v == 3:
            self.ecrire(b"Veuillez entrer le nom du fichier xml a charger : ")
            nom = self.e.mot()
            if self.charger(nom):
                self.ecrire(b"Chargement du fichier xml (" + nom + b") effectue ...\n\n")
            return False
        if v == 2:
            self.reinitialiser()
            return False
        self.mode = v
        return True

    def enlever_ou_ajouter(self):
        self.ecrire(b"Veuillez indiquer si vous voulez : \n - Enlever une piece (0)\n"
                    b" - Ajouter une piece (1)\n\n")
        v = self.e.nombre()
        if v in (0, 1):
            self.choix["action"] = v
            return True
        self.ecrire(b"Vous avez fait une erreur dans le choix Ajouter/Enlever une piece\n\n")
        self.choix["action"] = -1
        return False

    def filtre(self):
        ajout = self.choix["action"] == 1
        depart = self.mode == 0
        return (0 if ajout else 1), (1 if depart else 0)

    def choisir_piece(self):
        ajout = self.choix["action"] == 1
        if self.mode == 0:
            self.ecrire(b"Vous etes dans l'etat << choix piece de depart >> et vous avez choisis "
                        b"<< " + (b"ajouter" if ajout else b"enlever") + b" >> une piece\n")
        else:
            self.ecrire(b"Vous etes dans l'etat << en jeu >> et vous avez choisis << " +
                        (b"ajouter" if ajout else b"enlever") + b" >> une piece\n")
        self.ecrire(b"Veuillez choisir une piece parmis la piece ci-dessous : \n")
        dans, depart = self.filtre()
        offertes = [p["id"] for p in self.pieces
                    if p["dans_le_jeu"] == dans and p["piece_de_depart"] == depart]
        for k in offertes:
            self.ecrire(b" - %s (%d)\n" % (self.pieces[k]["nom"], k))
        self.ecrire(b"\n")
        if not offertes:
            if self.mode == 0:
                self.ecrire(b"Il n'y a pas de pi\xe8ce de d\xe9part " +
                            (b"disponible" if ajout else b"a enlever") + b"\n\n")
            else:
                self.ecrire(b"Il n'y a aucune piece " + (b"disponible" if ajout else b"a enlever")
                            + b"\n\n")
            return False
        v = self.e.nombre()
        if v is not None:
            self.choix["piece"] = v
        if v in offertes:
            return True
        self.ecrire(b"Vous avez fait une erreur dans le choix de votre piece\n\n")
        return False

    def choisir_rotation(self):
        if self.choix["action"] == 0:
            return True
        if self.pieces[self.choix["piece"]]["rotation_possible"] != 1:
            self.choix["rotation"] = 0
            return True
        self.ecrire(b"Veuillez choisir une rotation parmis la liste suivante : \n")
        for i, n in enumerate((b"haut_gauche", b"haut_droite", b"droite_gauche",
                               b"droite_droite", b"gauche_gauche", b"gauche_droite")):
            self.ecrire(b"rotation %s (%d)\n" % (n, i + 1))
        v = self.e.nombre()
        if v is not None and 1 <= v <= 6:
            self.choix["rotation"] = v
            return True
        self.choix["rotation"] = -1
        self.ecrire(b"Vous avez fait une erreur dans le choix de rotation \n\n")
        return False

    def empreinte(self, k, r):
        if k in (2, 3, 4):
            return 1, 1
        if k in (7, 8):
            return (1, 2) if r in (1, 2) else (2, 1)
        if k == 9:
            return (1, 3) if r in (1, 2) else (3, 1)
        return 1, 2

    def position(self):
        k = self.choix["piece"]
        p = self.pieces[k]
        if self.choix["action"] == 0:
            self.retirer(p)
            return
        self.ecrire(b"Veuillez choisir le numero de colonne de votre piece :\n")
        largeur, hauteur = self.empreinte(k, self.choix["rotation"])
        p["largeur"], p["hauteur"] = largeur, hauteur
        self.ecrire(b"Numero de colonne ( entre 0 et %d compris ) :\n" % (6 - largeur))
        v = self.e.nombre()
        if v is not None:
            self.choix["colonne"] = v
        if v is None or not 0 <= v <= 6 - largeur:
            self.ecrire(b"Vous avez fait une erreur dans le choix de colonne\n\n")
            return
        p["rotation"] = self.choix["rotation"]
        p["colonne"] = v
        self.poser(k, self.choix["rotation"], v)

    # --- board ---------------------------------------------------------------------------
    def arrivee(self, c):
        colonne = [self.plateau[l][c] for l in range(6)]
        if colonne[5]:
            return -1
        for l in range(5, -1, -1):
            if colonne[l]:
                return -2 if colonne[l] in (1, 2) else l + 1
        return 0

    def poser(self, k, r, c):
        cellules = None  # {(ligne, colonne): code}
        if k not in ESCALIERS or r in (1, 2):
            h = self.empreinte(k, r)[1]
            l = self.arrivee(c)
            if 0 <= l and l + h <= 6:
                if k in ESCALIERS:
                    cellules = {(l + i, c): PLEIN[k] for i in range(h - 1)}
                    cellules[(l + h - 1, c)] = PLEIN[k] + FIN[r]
                else:
                    cellules = {(l + i, c): CODE_SIMPLE[k] for i in range(h)}
                repos = l
        elif k in (7, 8):
            l1, l2 = self.arrivee(c), self.arrivee(c + 1)
            if l1 >= 0 and l2 >= 0:
                if r in (3, 4):
                    if l1 < l2:
                        self.ecrire(EQUILIBRE)
                    else:
                        repos = l1
                        cellules = {(l1, c): PLEIN[k], (l1, c + 1): PLEIN[k] + FIN[r]}
                else:
                    if l1 > l2:
                        self.ecrire(EQUILIBRE)
                    else:
                        repos = l2
                        cellules = {(l2, c): PLEIN[k] + FIN[r], (l2, c + 1): PLEIN[k]}
        else:
            l1, l2, l3 = self.arrivee(c), self.arrivee(c + 1), self.arrivee(c + 2)
            repos = None
            if min(l1, l2, l3) >= 0:
                if l2 >= l1 and l2 >= l3:
                    repos = l2
                elif l1 == l3 and l2 < l3:
                    repos = l1
            if repos is not None:
                codes = [22, 22, 22]
                codes[2 if r in (3, 4) else 0] = 22 + FIN[r]
                cellules = {(repos, c + j): codes[j] for j in range(3)}
        if cellules is None:
            return
        for (l, col), code in cellules.items():
            assert self.plateau[l][col] == 0
            self.plateau[l][col] = code
        p = self.pieces[k]
        p["dans_le_jeu"], p["colonne"], p["ligne"], p["rotation"] = 1, c, repos, r

    def retirer(self, p):
        if self.mode == 1 and p["piece_de_depart"] == 1:
            self.ecrire(b"Vous avez essayer de retirer une piece de depart alors qu'on est en dans "
                        b"l'etat << en jeu >>\n\n")
            return
        if p["dans_le_jeu"] == 0:
            self.ecrire(b"Vous avez essayer de retirer une piece qui n'est pas en jeu\n\n")
            return
        dessus = p["ligne"] + p["hauteur"]
        if dessus <= 5:
            for j in range(p["largeur"]):
                if self.plateau[dessus][p["colonne"] + j]:
                    self.ecrire(b"Vous ne pouvez pas retirer cette piece car il y a une autre "
                                b"piece au dessus\n\n")
                    return
        p["dans_le_jeu"] = 0
        for i in range(p["hauteur"]):
            for j in range(p["largeur"]):
                self.plateau[p["ligne"] + i][p["colonne"] + j] = 0
        p["ligne"] = p["colonne"] = p["largeur"] = p["hauteur"] = -1


def simuler(entree, dossier, etat=None):
    """`etat`: the bytes of a saved state to start from, as `plateau FILE` does."""
    return Modele(entree, dossier, etat).session()


if __name__ == "__main__":
    import sys
    sys.stdout.buffer.write(simuler(sys.stdin.buffer.read(), os.getcwd()))
