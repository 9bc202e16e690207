#!/usr/bin/env python3
"""Pictures of saved states: `plateau --image FILE`.

Usage: image.py PROGRAM DATA_DIR

For each DATA_DIR/image_*.xml: the SVG is well-formed, is the same bytes as
DATA_DIR/image_*.svg (the golden picture) and the same when made twice; rendered by a real
renderer (rsvg-convert) to PNG, the centre of every cell has the colour of the piece that fills
it on the board that `plateau FILE` shows, white where nothing does. Different boards make
different pictures; a refused file makes none (status 1, a message).
"""

import os
import shutil
import struct
import subprocess
import sys
import tempfile
import xml.etree.ElementTree as ET
import zlib

from constats import FAUTES, conclure, verifier


# The colour of each piece, by id; the legend of the picture.
COULEURS = ["#0072B2", "#CC79A7", "#F0E442", "#E69F00", "#56B4E9", "#009E73", "#D55E00",
            "#882255", "#999933", "#332288"]
CASE, GAUCHE, HAUT = 60, 44, 64


def piece_du_code(code):
    if code == 0:
        return None
    if code <= 7:
        return code - 1
    return 7 if code <= 14 else 8 if code <= 21 else 9


def lire_png(octets):
    """(width, height, rows of (r, g, b, a)) of an 8-bit RGBA or RGB PNG, as rsvg-convert writes."""
    assert octets[:8] == b"\x89PNG\r\n\x1a\n"
    i, donnees = 8, b""
    while i < len(octets):
        n, sorte = struct.unpack(">I4s", octets[i:i + 8])
        corps = octets[i + 8:i + 8 + n]
        if sorte == b"IHDR":
            largeur, hauteur, profondeur, couleur = struct.unpack(">IIBB", corps[:10])
            assert profondeur == 8 and couleur in (2, 6)
        elif sorte == b"IDAT":
            donnees += corps
        i += 12 + n
    brut = zlib.decompress(donnees)
    pas = 4 if couleur == 6 else 3
    ligne_octets = largeur * pas
    lignes, avant = [], bytearray(ligne_octets)
    for y in range(hauteur):
        debut = y * (ligne_octets + 1)
        filtre, l = brut[debut], bytearray(brut[debut + 1:debut + 1 + ligne_octets])
        for x in range(ligne_octets):
            a = l[x - pas] if x >= pas else 0
            b = avant[x]
            c = avant[x - pas] if x >= pas else 0
            if filtre == 1:
                l[x] = (l[x] + a) & 255
            elif filtre == 2:
                l[x] = (l[x] + b) & 255
            elif filtre == 3:
                l[x] = (l[x] + (a + b) // 2) & 255
            elif filtre == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                l[x] = (l[x] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        lignes.append(bytes(l))
        avant = l
    return largeur, hauteur, lignes, pas


def couleur_en(png, x, y):
    _, _, lignes, pas = png
    return tuple(lignes[y][x * pas:x * pas + 3])


def rvb(texte):
    return tuple(int(texte[i:i + 2], 16) for i in (1, 3, 5))



def main():
    programme, donnees = os.path.abspath(sys.argv[1]), os.path.abspath(sys.argv[2])
    rendu = shutil.which("rsvg-convert")
    verifier(rendu is not None, "rsvg-convert is missing (Debian: librsvg2-bin)")
    verifier(len(set(COULEURS)) == 10, "two pieces share a colour")
    images = {}
    with tempfile.TemporaryDirectory(prefix="plateau-image-") as d:
        for nom in sorted(os.listdir(donnees)):
            if not (nom.startswith("image_") and nom.endswith(".xml")):
                continue
            fichier = os.path.join(donnees, nom)
            r = subprocess.run([programme, "--image", fichier], capture_output=True, timeout=20)
            verifier(r.returncode == 0 and not r.stderr, "%s: status %d, %r"
                     % (nom, r.returncode, r.stderr[:200]))
            svg = r.stdout
            images[nom] = svg
            encore = subprocess.run([programme, "--image", fichier], capture_output=True).stdout
            verifier(encore == svg, "%s: not the same bytes when made twice" % nom)
            with open(fichier[:-4] + ".svg", "rb") as f:
                verifier(f.read() == svg, "%s: not the golden picture" % nom)
            try:
                ET.fromstring(svg)
            except ET.ParseError as e:
                FAUTES.append("%s: not well-formed: %s" % (nom, e))
            if rendu is None:
                continue
            # The board as the display shows it, top row first.
            affichage = subprocess.run([programme, fichier], stdin=subprocess.DEVNULL,
                                       capture_output=True).stdout.split(b"\n")[:6]
            chemin_svg, chemin_png = os.path.join(d, "i.svg"), os.path.join(d, "i.png")
            with open(chemin_svg, "wb") as f:
                f.write(svg)
            subprocess.run([rendu, chemin_svg, "-o", chemin_png], check=True)
            with open(chemin_png, "rb") as f:
                png = lire_png(f.read())
            vues = set()
            for i, ligne in enumerate(affichage):
                for colonne, code in enumerate(int(c) for c in ligne.split()):
                    piece = piece_du_code(code)
                    voulu = rvb(COULEURS[piece]) if piece is not None else (255, 255, 255)
                    x, y = GAUCHE + CASE * colonne + CASE // 2, HAUT + CASE * i + CASE // 2
                    vu = couleur_en(png, x, y)
                    if max(abs(a - b) for a, b in zip(vu, voulu)) > 3:
                        FAUTES.append("%s: row %d column %d shows %r, not %r (piece %r)"
                                      % (nom, 5 - i, colonne, vu, voulu, piece))
                    if piece is not None:
                        vues.add(piece)
            verifier(len(vues) >= 4, "%s: too few pieces on the board to tell" % nom)

        verifier(len(set(images.values())) == len(images), "two boards gave the same picture")

        # A refused file: the message of opening it, status 1, no picture.
        abime = os.path.join(d, "abime.xml")
        with open(os.path.join(donnees, "image_rotations_paires.xml"), "rb") as f:
            texte = f.read()
        with open(abime, "wb") as f:
            f.write(texte.replace(b"<ligne>0</ligne>", b"<ligne>4</ligne>", 1))
        r = subprocess.run([programme, "--image", abime], capture_output=True, timeout=20)
        verifier(r.returncode == 1 and not r.stdout and b"ligne 11:" in r.stderr,
                 "refused file: status %d, %d bytes out, %r" % (r.returncode, len(r.stdout),
                                                              r.stderr))
        r = subprocess.run([programme, "--image"], capture_output=True, timeout=20)
        verifier(r.returncode == 2 and not r.stdout, "--image without a file: status %d"
                 % r.returncode)

    verifier(len(images) >= 3, "fewer than three pictures to check")
    return conclure("%d picture(s)" % len(images))


if __name__ == "__main__":
    sys.exit(main())
