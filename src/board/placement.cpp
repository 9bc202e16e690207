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
    ecrire("Erreur la pi\xE8"
           "ce \xE0 n'a pas pu \xEA"
           "tre poser a cause d'un probl\xE8"
           "me d'\xE9"
           "quilibre\n\n");
}

void noter_pose(std::int32_t piece, std::int32_t colonne, std::int32_t ligne) {
    t_piece &p = jeu.piece[piece];
    p.dans_le_jeu = OUI;
    p.colonne = colonne;
    p.ligne = ligne;
    p.rotation = jeu.action.choix_rotation;
}

// A piece in one column: `hauteur` cells from the landing row up, the top one carrying `code_haut`.
void poser_colonne(std::int32_t piece, std::int32_t c, std::int32_t hauteur, std::int32_t code,
                   std::int32_t code_haut) {
    const std::int32_t l1 = test_ligne_vide(c);
    if (l1 < 0 || l1 + hauteur > TAILLE_PLATEAU) {
        return;
    }
    for (std::int32_t i = 0; i < hauteur - 1; ++i) {
        jeu.matrice_etat[l1 + i][c] = code;
    }
    jeu.matrice_etat[l1 + hauteur - 1][c] = code_haut;
    noter_pose(piece, c, l1);
}

void poser_petit_couche(std::int32_t piece, std::int32_t c, std::int32_t rotation) {
    const std::int32_t l1 = test_ligne_vide(c);
    const std::int32_t l2 = test_ligne_vide(c + 1);
    if (l1 < 0 || l2 < 0) {
        return;
    }
    const std::int32_t plein = code_plein(piece);
    const std::int32_t bout = plein + decalage_fin[rotation];
    if (fin_a_droite(rotation)) {
        if (l1 < l2) {
            message_equilibre();
            return;
        }
        jeu.matrice_etat[l1][c] = plein;
        jeu.matrice_etat[l1][c + 1] = bout;
        noter_pose(piece, c, l1);
    } else {
        if (l1 > l2) {
            message_equilibre();
            return;
        }
        jeu.matrice_etat[l2][c] = bout;
        jeu.matrice_etat[l2][c + 1] = plein;
        noter_pose(piece, c, l2);
    }
}

void poser_grand_couche(std::int32_t c, std::int32_t rotation) {
    const std::int32_t l1 = test_ligne_vide(c);
    const std::int32_t l2 = test_ligne_vide(c + 1);
    const std::int32_t l3 = test_ligne_vide(c + 2);
    // A full column, or one topped by the knight or the princess, takes no cell: laying over it
    // could share a cell or cover one of them.
    if (l1 < 0 || l2 < 0 || l3 < 0) {
        return;
    }
    std::int32_t repos = 0;
    if (l2 >= l1 && l2 >= l3) {
        repos = l2; // on the middle column
    } else if (l1 == l3 && l2 < l3) {
        repos = l1; // bridging the two level outer columns
    } else {
        return; // it would rest on one outer column alone
    }
    const std::int32_t bout = M_GRAND_ESCALIER_PLEIN + decalage_fin[rotation];
    auto &ligne = jeu.matrice_etat[repos];
    if (fin_a_droite(rotation)) {
        ligne[c] = M_GRAND_ESCALIER_PLEIN;
        ligne[c + 1] = M_GRAND_ESCALIER_PLEIN;
        ligne[c + 2] = bout;
    } else {
        ligne[c] = bout;
        ligne[c + 1] = M_GRAND_ESCALIER_PLEIN;
        ligne[c + 2] = M_GRAND_ESCALIER_PLEIN;
    }
    noter_pose(ID_GRAND_ESCALIER, c, repos);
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

void update_matrice() {
    const std::int32_t piece = jeu.action.choix_piece;
    const std::int32_t rotation = jeu.action.choix_rotation;
    const std::int32_t c = jeu.action.choix_position_colonne;
    if (piece < 0 || piece >= NOMBRE_PIECES) {
        return;
    }
    const t_empreinte e = empreinte(piece, rotation);
    // The callers give a column that keeps the piece inside the board, and a staircase a rotation
    // from 1 to 6; anything else is left alone rather than written outside it.
    if (c < 0 || c + e.largeur > TAILLE_PLATEAU) {
        return;
    }
    if (piece < ID_PETIT_ESCALIER_1) {
        poser_colonne(piece, c, e.hauteur, code_fixe[piece], code_fixe[piece]);
        return;
    }
    if (rotation < R_HAUT_GAUCHE || rotation > R_GAUCHE_DROITE) {
        return;
    }
    const std::int32_t plein = code_plein(piece);
    if (est_debout(rotation)) {
        poser_colonne(piece, c, e.hauteur, plein, plein + decalage_fin[rotation]);
    } else if (piece == ID_GRAND_ESCALIER) {
        poser_grand_couche(c, rotation);
    } else {
        poser_petit_couche(piece, c, rotation);
    }
}
