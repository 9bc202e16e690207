// The piece catalogue and the reset of a record.
#include "state.h"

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

// This bound is what the memcpy in piece_initiale relies on: a 21-character name stops the build
// instead of running past the 20-byte field.
static_assert([] {
    for (const std::string_view n : nom_piece) {
        if (n.size() > LARGEUR_NOM) {
            return false;
        }
    }
    return true;
}());

} // namespace

// The view points at a string literal, so it outlives any record; `k` is not checked.
std::string_view nom_du_catalogue(std::int32_t k) { return nom_piece[k]; }

t_piece piece_initiale(std::int32_t k) {
    // Zeroing supplies the name's terminator: CUBE copies 4 bytes and the other 16 stay zero.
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
    std::memcpy(p.nom.data(), nom_piece[k].data(), nom_piece[k].size());
    if (est_piece_de_depart(k)) {
        p.piece_de_depart = OUI;
    }
    if (est_escalier(k)) {
        // Staircases replace the R_AUCUNE set above, which stays only on pieces that cannot turn.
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

void remettre_a_neuf(t_jeu &j) {
    for (std::int32_t k = 0; k < NOMBRE_PIECES; ++k) {
        // Pieces and board are reset together, or positions and cells would disagree.
        j.piece[k] = piece_initiale(k);
    }
    vider_plateau(j.matrice_etat);
    j.etat_jeu = ETAT_JEU_CHOIX_PIECE;
    // Here -1 means no choice, since 0 is a real one: ID_CHEVALIER or ENLEVER_PIECE.
    j.action = t_action{-1, -1, -1, -1, -1};
}
