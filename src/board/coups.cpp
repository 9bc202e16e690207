// What each answer of a turn, and so each move, writes into the record.
#include "coups.h"

#include "board.h"
#include "state/state.h"

// Stores the answers of one turn in `j.action` and carries them into the mode, the level and the
// chosen piece's record. Later answers read earlier ones: the rotation looks up the chosen piece,
// the footprint needs both, and the column sends all three to poser_piece. The coup_ functions run
// the same steps for a caller that has the whole move in hand; a removal ends in retirer_piece
// instead.
static_assert(ETAT_JEU_CHOIX_PIECE == 0 && ETAT_JEU_EN_JEU == 1 && ETAT_JEU_REINITIALISATION == 2,
              "the menu's answers are the modes they lead to");

void repondre_menu(t_jeu &j, std::int32_t choix) {
    j.action.choix_mode_de_jeu = choix;
    if (choix < ETAT_JEU_CHOIX_PIECE || choix > ETAT_JEU_REINITIALISATION) {
        return; // reading or saving a file leaves the mode as it is
    }
    j.etat_jeu = choix;
    if (choix == ETAT_JEU_REINITIALISATION) {
        remettre_a_neuf(j);
    }
}

void repondre_niveau(t_jeu &j, std::int32_t niveau) { j.niveau = niveau; }

void repondre_action(t_jeu &j, std::int32_t choix) {
    j.action.choix_enlever_ou_ajouter_piece = choix;
}

void repondre_piece(t_jeu &j, std::int32_t piece) { j.action.choix_piece = piece; }

void repondre_rotation(t_jeu &j, std::int32_t rotation) {
    // A piece that does not turn gets R_AUCUNE whatever was answered, so `choix_piece` must
    // already be set.
    j.action.choix_rotation =
        j.piece[j.action.choix_piece].rotation_possible == OUI ? rotation : R_AUCUNE;
}

t_empreinte preparer_colonne(t_jeu &j) {
    t_piece &p = j.piece[j.action.choix_piece];
    const t_empreinte e = empreinte(j.action.choix_piece, j.action.choix_rotation);
    p.largeur = e.largeur;
    p.hauteur = e.hauteur;
    return e;
}

t_pose repondre_colonne(t_jeu &j, std::int32_t colonne) {
    j.action.choix_position_colonne = colonne;
    t_piece &p = j.piece[j.action.choix_piece];
    // Written before the drop is decided: a refused attempt still leaves its rotation and column
    // in the record, while poser_piece sets `ligne` and `dans_le_jeu` only on success.
    p.rotation = j.action.choix_rotation;
    p.colonne = colonne;
    return poser_piece(j, j.action.choix_piece, j.action.choix_rotation, colonne);
}

t_pose coup_poser(t_jeu &j, std::int32_t piece, std::int32_t rotation, std::int32_t colonne) {
    repondre_menu(j, j.etat_jeu);
    repondre_action(j, AJOUTER_PIECE);
    repondre_piece(j, piece);
    repondre_rotation(j, rotation);
    preparer_colonne(j);
    return repondre_colonne(j, colonne);
}

t_refus_retrait coup_retirer(t_jeu &j, std::int32_t piece) {
    repondre_menu(j, j.etat_jeu);
    repondre_action(j, ENLEVER_PIECE);
    repondre_piece(j, piece);
    return retirer_piece(j, piece);
}

void coup_mode_jeu(t_jeu &j) { repondre_menu(j, ETAT_JEU_EN_JEU); }

void coup_reinitialiser(t_jeu &j) { repondre_menu(j, ETAT_JEU_REINITIALISATION); }

void coup_enregistrer(t_jeu &j, std::int32_t niveau) {
    const bool en_jeu = j.etat_jeu == ETAT_JEU_EN_JEU;
    repondre_menu(j, ETAT_JEU_GENERER_FICHIER);
    // A save made in game keeps the level already stored and ignores `niveau`.
    if (!en_jeu) {
        repondre_niveau(j, niveau);
    }
}
