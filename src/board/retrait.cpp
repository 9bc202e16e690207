// Whether a piece may come off the board, and taking it off.
#include "plateau.h"

#include "console/console.h"
#include "state/jeu.h"

namespace {

bool dans_le_plateau(std::int32_t ligne, std::int32_t colonne) {
    return ligne >= 0 && ligne < TAILLE_PLATEAU && colonne >= 0 && colonne < TAILLE_PLATEAU;
}

bool case_occupee(std::int32_t ligne, std::int32_t colonne) {
    return dans_le_plateau(ligne, colonne) && jeu.matrice_etat[ligne][colonne] != M_VIDE;
}

} // namespace

std::int32_t test_retrait_piece() {
    const t_piece &p = jeu.piece[jeu.action.choix_piece];
    if (jeu.etat_jeu == ETAT_JEU_EN_JEU && p.piece_de_depart == OUI) {
        return -1;
    }
    if (p.dans_le_jeu == NON) {
        return -2;
    }
    const std::int32_t ligne_1_a_tester = p.ligne + p.hauteur;
    const std::int32_t ligne_2_a_tester = p.ligne + 1;
    const std::int32_t ligne_3_a_tester = p.ligne + 1;
    const std::int32_t colonne_1_a_tester = p.colonne;
    const std::int32_t colonne_2_a_tester = p.colonne + 1;
    const std::int32_t colonne_3_a_tester = p.colonne + 2;
    if (ligne_1_a_tester > TAILLE_PLATEAU - 1) {
        return 1;
    }
    bool dessus = case_occupee(ligne_1_a_tester, colonne_1_a_tester);
    if (p.largeur >= 2) {
        dessus = dessus || case_occupee(ligne_2_a_tester, colonne_2_a_tester);
    }
    if (p.largeur >= 3) {
        dessus = dessus || case_occupee(ligne_3_a_tester, colonne_3_a_tester);
    }
    return dessus ? -3 : 1;
}

void update_matrice_retrait_piece() {
    t_piece &p = jeu.piece[jeu.action.choix_piece];
    const std::int32_t position_ligne_piece = p.ligne;
    const std::int32_t position_colonne_piece = p.colonne;
    const std::int32_t largeur_piece = p.largeur;
    const std::int32_t hauteur_piece = p.hauteur;
    for (std::int32_t i = position_ligne_piece; i < position_ligne_piece + hauteur_piece; ++i) {
        for (std::int32_t j = position_colonne_piece; j < position_colonne_piece + largeur_piece;
             ++j) {
            if (dans_le_plateau(i, j)) {
                jeu.matrice_etat[i][j] = M_VIDE;
            }
        }
    }
    p.ligne = -1;
    p.colonne = -1;
    p.largeur = -1;
    p.hauteur = -1;
}

void retrait_piece() {
    switch (test_retrait_piece()) {
    case 1:
        jeu.piece[jeu.action.choix_piece].dans_le_jeu = NON;
        update_matrice_retrait_piece();
        break;
    case -1:
        ecrire("Vous avez essayer de retirer une piece de depart alors qu'on est en dans l'etat << "
               "en jeu >>\n\n");
        break;
    case -2:
        ecrire("Vous avez essayer de retirer une piece qui n'est pas en jeu\n\n");
        break;
    default:
        ecrire("Vous ne pouvez pas retirer cette piece car il y a une autre piece au dessus\n\n");
        break;
    }
}
