// The dialogue's record and its operations without parameters: the one global game `jeu`, which
// the prompts read and write, and the described operations, each the core's own on `jeu`.
#include "dialogue.h"

#include "board/board.h"
#include "state/state.h"
#include "statefile/statefile.h"

t_jeu jeu{};

void init() { remettre_a_neuf(jeu); }

std::int32_t test_ligne_vide(std::int32_t colonne_a_tester) {
    return ligne_d_arrivee(jeu.matrice_etat, colonne_a_tester);
}

t_pose update_matrice() {
    return poser_piece(jeu, jeu.action.choix_piece, jeu.action.choix_rotation,
                       jeu.action.choix_position_colonne);
}

std::int32_t test_retrait_piece() {
    const t_refus_retrait r =
        decider_retrait(jeu.matrice_etat, jeu.piece[jeu.action.choix_piece], jeu.etat_jeu);
    return r == t_refus_retrait::aucun ? 1 : static_cast<std::int32_t>(r);
}

void update_matrice_retrait_piece() { lever_piece(jeu, jeu.action.choix_piece); }

std::int32_t retrait_piece() {
    const t_refus_retrait r = retirer_piece(jeu, jeu.action.choix_piece);
    return r == t_refus_retrait::aucun ? 1 : static_cast<std::int32_t>(r);
}

std::int32_t ouvrir_etat(std::string_view nom_fichier, t_refus &refus) {
    return ouvrir_etat_fichier(nom_fichier, jeu, refus) ? 1 : -1;
}
