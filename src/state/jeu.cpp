// The global game record and its reset.
#include "jeu.h"

// Static storage starts the record at all zeros, which is not the reset state: each piece would
// have id 0 and column 0 instead of -1 until init() fills it from piece_initiale. `niveau` starts
// at 0 and init() leaves it alone.
t_jeu jeu{};

namespace {

// Names as the user sees them: ids 3 and 4 are spelled with one P and are 20 characters long.
constexpr std::array<std::string_view, NOMBRE_PIECES> nom_piece = {
    "CHEVALIER",
    "PRINCESSE",
    "CUBE",
    "CUBE_AVEC_APENDICE_1",
    "CUBE_AVEC_APENDICE_2",
    "TOUR_1",
    "TOUR_2",
    "PETIT_ESCALIER_1",
    "PETIT_ESCALIER_2",
    "GRAND_ESCALIER",
};

constexpr bool est_piece_de_depart(std::int32_t k) {
    return k == ID_CHEVALIER || k == ID_PRINCESSE || k == ID_CUBE_AVEC_APPENDICE_1 ||
           k == ID_CUBE_AVEC_APPENDICE_2 || k == ID_TOUR_1 || k == ID_TOUR_2;
}

constexpr bool est_escalier(std::int32_t k) {
    return k == ID_PETIT_ESCALIER_1 || k == ID_PETIT_ESCALIER_2 || k == ID_GRAND_ESCALIER;
}

} // namespace

// `k` indexes the name table unchecked, so it must be 0 to 9. The strict reader compares saved
// states with these values, so changing one changes which files it accepts.
t_piece piece_initiale(std::int32_t k) {
    t_piece p{};
    p.id = k;
    p.rotation = R_AUCUNE;
    p.rotation_possible = NON;
    p.piece_de_depart = NON;
    p.colonne = -1;
    p.ligne = -1;
    p.largeur = -1;
    p.hauteur = -1;
    p.priorite_solution = -1;
    p.piece_solution = -1;
    p.nom = nom_piece[k];
    if (est_piece_de_depart(k)) {
        p.piece_de_depart = OUI;
    }
    // A staircase starts at rotation 1; 0 is kept for the pieces that cannot turn.
    if (est_escalier(k)) {
        p.rotation = R_HAUT_GAUCHE;
        p.rotation_possible = OUI;
    }
    p.dans_le_jeu = NON;
    return p;
}

void vider_plateau(t_matrice &matrice) {
    for (auto &ligne : matrice) {
        ligne.fill(M_VIDE);
    }
}

void init() {
    for (std::int32_t k = 0; k < NOMBRE_PIECES; ++k) {
        jeu.piece[k] = piece_initiale(k);
    }
    vider_plateau(jeu.matrice_etat);
    jeu.etat_jeu = ETAT_JEU_CHOIX_PIECE;
    jeu.action = t_action{-1, -1, -1, -1, -1};
}
