// Whether a piece may come off the board, and taking it off.
#include "board.h"

#include "state/state.h"

namespace {

bool dans_le_plateau(std::int32_t ligne, std::int32_t colonne) {
    return ligne >= 0 && ligne < TAILLE_PLATEAU && colonne >= 0 && colonne < TAILLE_PLATEAU;
}

// A cell outside the board counts as free, so callers may probe past an edge without reading
// outside the matrix.
bool case_occupee(const t_matrice &m, std::int32_t ligne, std::int32_t colonne) {
    return dans_le_plateau(ligne, colonne) && m[ligne][colonne] != M_VIDE;
}

} // namespace

t_refus_retrait decider_retrait(const t_matrice &m, const t_piece &p, std::int32_t etat_jeu) {
    // Tested before presence on the board: during play a starting piece gets this refusal even
    // when its dans_le_jeu is NON.
    if (etat_jeu == ETAT_JEU_EN_JEU && p.piece_de_depart == OUI) {
        return t_refus_retrait::piece_de_depart_en_jeu;
    }
    if (p.dans_le_jeu == NON) {
        return t_refus_retrait::pas_sur_le_plateau;
    }
    // The row just above the piece, one cell over each of its columns; a piece two or three
    // columns wide is one row high, so p.ligne + 1 is that row too.
    const std::int32_t ligne_1_a_tester = p.ligne + p.hauteur;
    const std::int32_t ligne_2_a_tester = p.ligne + 1;
    const std::int32_t ligne_3_a_tester = p.ligne + 1;
    const std::int32_t colonne_1_a_tester = p.colonne;
    const std::int32_t colonne_2_a_tester = p.colonne + 1;
    const std::int32_t colonne_3_a_tester = p.colonne + 2;
    // A piece at row 2 with height 3 fills rows 2 to 4 and is tested at row 5; when that row would
    // be past the last one, nothing can lie on top.
    if (ligne_1_a_tester > TAILLE_PLATEAU - 1) {
        return t_refus_retrait::aucun;
    }
    bool dessus = case_occupee(m, ligne_1_a_tester, colonne_1_a_tester);
    if (p.largeur >= 2) {
        dessus = dessus || case_occupee(m, ligne_2_a_tester, colonne_2_a_tester);
    }
    if (p.largeur >= 3) {
        dessus = dessus || case_occupee(m, ligne_3_a_tester, colonne_3_a_tester);
    }
    return dessus ? t_refus_retrait::piece_dessus : t_refus_retrait::aucun;
}

void effacer_cellules(t_matrice &m, const t_piece &p) {
    for (std::int32_t i = p.ligne; i < p.ligne + p.hauteur; ++i) {
        for (std::int32_t j = p.colonne; j < p.colonne + p.largeur; ++j) {
            if (dans_le_plateau(i, j)) {
                m[i][j] = M_VIDE;
            }
        }
    }
}

// Leaves dans_le_jeu to the caller and checks nothing about pieces above.
void lever_piece(t_jeu &j, std::int32_t piece) {
    t_piece &p = j.piece[piece];
    // Must come before the resets, since the cells to empty are found from the position and size.
    // Afterwards, with -1 everywhere, a second call loops over no cell.
    effacer_cellules(j.matrice_etat, p);
    p.ligne = -1;
    p.colonne = -1;
    p.largeur = -1;
    p.hauteur = -1;
}

// A refusal leaves the game unchanged, and its reason goes back to the caller.
t_refus_retrait retirer_piece(t_jeu &j, std::int32_t piece) {
    const t_refus_retrait r = decider_retrait(j.matrice_etat, j.piece[piece], j.etat_jeu);
    if (r == t_refus_retrait::aucun) {
        j.piece[piece].dans_le_jeu = NON;
        lever_piece(j, piece);
    }
    return r;
}
