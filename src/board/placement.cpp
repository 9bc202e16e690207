// Where a dropped piece comes to rest, and which codes it leaves in the board.
#include "plateau.h"

#include "console/console.h"
#include "state/jeu.h"

#include <iterator>

namespace {

// Offset from a staircase's full code to the code of its end cell, indexed by rotation.
constexpr std::int32_t decalage_fin[] = {0, 1, 2, 5, 6, 3, 4};
static_assert(R_AUCUNE == 0 && R_GAUCHE_DROITE == 6, "decalage_fin is indexed by rotation");
static_assert(M_PETIT_ESCALIER_1_PLEIN + 1 == M_PETIT_ESCALIER_1_HAUT_GAUCHE &&
                  M_PETIT_ESCALIER_1_PLEIN + 3 == M_PETIT_ESCALIER_1_GAUCHE_GAUCHE &&
                  M_PETIT_ESCALIER_1_PLEIN + 5 == M_PETIT_ESCALIER_1_DROITE_GAUCHE &&
                  M_PETIT_ESCALIER_2_PLEIN + 6 == M_PETIT_ESCALIER_2_DROITE_DROITE &&
                  M_GRAND_ESCALIER_PLEIN + 4 == M_GRAND_ESCALIER_GAUCHE_DROITE,
              "each staircase's end codes follow its full code in the same order");

constexpr std::int32_t code_plein(std::int32_t piece) {
    switch (piece) {
    case ID_PETIT_ESCALIER_1:
        return M_PETIT_ESCALIER_1_PLEIN;
    case ID_PETIT_ESCALIER_2:
        return M_PETIT_ESCALIER_2_PLEIN;
    default:
        return M_GRAND_ESCALIER_PLEIN;
    }
}

// The code of every cell of a piece that does not turn, indexed by piece id.
constexpr std::int32_t code_fixe[] = {
    M_CHEVALIER, M_PRINCESSE, M_CUBE, M_CUBE_AVEC_APPENDICE_1, M_CUBE_AVEC_APPENDICE_2,
    M_TOUR_1,    M_TOUR_2};
static_assert(std::size(code_fixe) == ID_PETIT_ESCALIER_1,
              "the pieces that do not turn are the ids below the first staircase");

constexpr bool fin_a_droite(std::int32_t rotation) {
    return rotation == R_DROITE_GAUCHE || rotation == R_DROITE_DROITE;
}

void message_equilibre() {
    ecrire_message("Erreur la pi\xE8"
                   "ce \xE0 n'a pas pu \xEA"
                   "tre poser a cause d'un probl\xE8"
                   "me d'\xE9"
                   "quilibre\n\n");
}

// A piece in one column rests on its landing row, if its top cell stays inside the board.
std::int32_t repos_colonne(std::int32_t c, std::int32_t hauteur) {
    const std::int32_t l1 = test_ligne_vide(c);
    return l1 < 0 || l1 + hauteur > TAILLE_PLATEAU ? REFUS_SILENCIEUX : l1;
}

// A lying small staircase rests on the column under its full cell; its end cell may hang.
std::int32_t repos_petit_couche(std::int32_t c, std::int32_t rotation) {
    const std::int32_t l1 = test_ligne_vide(c);
    const std::int32_t l2 = test_ligne_vide(c + 1);
    if (l1 < 0 || l2 < 0) {
        return REFUS_SILENCIEUX;
    }
    if (fin_a_droite(rotation)) {
        return l1 < l2 ? REFUS_EQUILIBRE : l1;
    }
    return l1 > l2 ? REFUS_EQUILIBRE : l2;
}

// The lying large staircase rests on its middle column or bridges two level outer ones.
std::int32_t repos_grand_couche(std::int32_t c) {
    const std::int32_t l1 = test_ligne_vide(c);
    const std::int32_t l2 = test_ligne_vide(c + 1);
    const std::int32_t l3 = test_ligne_vide(c + 2);
    // A full column, or one topped by the knight or the princess, takes no cell: laying over it
    // could share a cell or cover one of them.
    if (l1 < 0 || l2 < 0 || l3 < 0) {
        return REFUS_SILENCIEUX;
    }
    if (l2 >= l1 && l2 >= l3) {
        return l2;
    }
    if (l1 == l3 && l2 < l3) {
        return l1;
    }
    return REFUS_SILENCIEUX; // it would rest on one outer column alone
}

} // namespace

std::int32_t test_ligne_vide(std::int32_t colonne_a_tester) {
    if (jeu.matrice_etat[TAILLE_PLATEAU - 1][colonne_a_tester] != M_VIDE) {
        return -1;
    }
    for (std::int32_t ligne = TAILLE_PLATEAU - 1; ligne >= 0; --ligne) {
        const std::int32_t code = jeu.matrice_etat[ligne][colonne_a_tester];
        if (code != M_VIDE) {
            return code == M_CHEVALIER || code == M_PRINCESSE ? -2 : ligne + 1;
        }
    }
    return 0;
}

std::int32_t ligne_de_repos(std::int32_t piece, std::int32_t rotation, std::int32_t c) {
    if (piece < 0 || piece >= NOMBRE_PIECES) {
        return REFUS_SILENCIEUX;
    }
    const t_empreinte e = empreinte(piece, rotation);
    // The callers give a column that keeps the piece inside the board, and a staircase a rotation
    // from 1 to 6; anything else is left alone rather than written outside it.
    if (c < 0 || c + e.largeur > TAILLE_PLATEAU) {
        return REFUS_SILENCIEUX;
    }
    if (piece >= ID_PETIT_ESCALIER_1 && (rotation < R_HAUT_GAUCHE || rotation > R_GAUCHE_DROITE)) {
        return REFUS_SILENCIEUX;
    }
    if (piece < ID_PETIT_ESCALIER_1 || est_debout(rotation)) {
        return repos_colonne(c, e.hauteur);
    }
    return piece == ID_GRAND_ESCALIER ? repos_grand_couche(c) : repos_petit_couche(c, rotation);
}

void ecrire_cellules(std::int32_t piece, std::int32_t rotation, std::int32_t c,
                     std::int32_t ligne) {
    const t_empreinte e = empreinte(piece, rotation);
    if (piece < ID_PETIT_ESCALIER_1) {
        for (std::int32_t i = 0; i < e.hauteur; ++i) {
            jeu.matrice_etat[ligne + i][c] = code_fixe[piece];
        }
        return;
    }
    const std::int32_t plein = code_plein(piece);
    const std::int32_t bout = plein + decalage_fin[rotation];
    for (std::int32_t i = 0; i < e.hauteur; ++i) {
        for (std::int32_t j = 0; j < e.largeur; ++j) {
            jeu.matrice_etat[ligne + i][c + j] = plein;
        }
    }
    if (est_debout(rotation)) {
        jeu.matrice_etat[ligne + e.hauteur - 1][c] = bout;
    } else if (fin_a_droite(rotation)) {
        jeu.matrice_etat[ligne][c + e.largeur - 1] = bout;
    } else {
        jeu.matrice_etat[ligne][c] = bout;
    }
}

void update_matrice() {
    const std::int32_t piece = jeu.action.choix_piece;
    const std::int32_t rotation = jeu.action.choix_rotation;
    const std::int32_t c = jeu.action.choix_position_colonne;
    const std::int32_t repos = ligne_de_repos(piece, rotation, c);
    if (repos == REFUS_EQUILIBRE) {
        message_equilibre();
    }
    if (repos < 0) {
        return;
    }
    ecrire_cellules(piece, rotation, c, repos);
    t_piece &p = jeu.piece[piece];
    p.dans_le_jeu = OUI;
    p.colonne = c;
    p.ligne = repos;
    p.rotation = rotation;
}
