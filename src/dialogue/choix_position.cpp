// The rotation prompt and the column step, which drops the piece or takes it off.
#include "dialogue.h"

#include "board/board.h"
#include "board/coups.h"
#include "console/console.h"
#include "state/state.h"
#include "texte/texte.h"

#include <array>
#include <cstddef>
#include <string_view>

namespace {

// A hex escape takes in every hex digit after it, so "\xE8ce" would be read as one oversized
// character: the literal is cut after such an escape, and the compiler joins the pieces again.
constexpr std::string_view MESSAGE_EQUILIBRE = "Erreur la pi\xE8"
                                               "ce \xE0 n'a pas pu \xEA"
                                               "tre poser a cause d'un probl\xE8"
                                               "me d'\xE9"
                                               "quilibre\n\n";
static_assert(accents_connus(MESSAGE_EQUILIBRE));

// The column prompt for each last column there can be, put together at compile time: it follows
// nearly every drop.
constexpr auto invites_colonne = [] {
    std::array<t_texte_fixe<128>, TAILLE_PLATEAU> t{};
    for (std::size_t d = 0; d < t.size(); ++d) {
        const char chiffre[1] = {static_cast<char>('0' + d)};
        t[d] += "Veuillez choisir le numero de colonne de votre piece :\n";
        t[d] += "Numero de colonne ( entre 0 et ";
        t[d] += std::string_view(chiffre, 1);
        t[d] += " compris ) :\n";
    }
    return t;
}();

} // namespace

void etape_retrait() {
    switch (retrait_piece()) {
    case 1:
        break;
    case static_cast<std::int32_t>(t_refus_retrait::piece_de_depart_en_jeu):
        ecrire("Vous avez essayer de retirer une piece de depart alors qu'on est en dans l'etat << "
               "en jeu >>\n\n");
        break;
    case static_cast<std::int32_t>(t_refus_retrait::pas_sur_le_plateau):
        ecrire("Vous avez essayer de retirer une piece qui n'est pas en jeu\n\n");
        break;
    default:
        ecrire("Vous ne pouvez pas retirer cette piece car il y a une autre piece au dessus\n\n");
        break;
    }
}

std::int32_t action_choix_rotation() {
    if (jeu.action.choix_enlever_ou_ajouter_piece == ENLEVER_PIECE) {
        return 1;
    }
    if (jeu.piece[jeu.action.choix_piece].rotation_possible != OUI) {
        repondre_rotation(jeu, R_AUCUNE); // asked nothing
        return 1;
    }
    ecrire("Veuillez choisir une rotation parmis la liste suivante : \n"
           "rotation haut_gauche (1)\n"
           "rotation haut_droite (2)\n"
           "rotation droite_gauche (3)\n"
           "rotation droite_droite (4)\n"
           "rotation gauche_gauche (5)\n"
           "rotation gauche_droite (6)\n");
    std::int32_t choix = 0;
    const std::int32_t lu = lire_nombre(choix);
    if (lu == LECTURE_FIN) {
        return FIN_ENTREE;
    }
    if (lu == LECTURE_NOMBRE && choix >= R_HAUT_GAUCHE && choix <= R_GAUCHE_DROITE) {
        repondre_rotation(jeu, choix);
        return 1;
    }
    repondre_rotation(jeu, -1);
    ecrire("Vous avez fait une erreur dans le choix de rotation \n\n");
    return 0;
}

std::int32_t action_choix_position() {
    if (jeu.action.choix_enlever_ou_ajouter_piece == ENLEVER_PIECE) {
        etape_retrait();
        return 1;
    }
    // A footprint is 1 to 3 columns wide, so the last column is 3 to 5.
    const std::int32_t derniere = TAILLE_PLATEAU - preparer_colonne(jeu).largeur;
    ecrire(invites_colonne[static_cast<std::size_t>(derniere)].vue());
    std::int32_t colonne = 0;
    const std::int32_t lu = lire_nombre(colonne);
    if (lu == LECTURE_FIN) {
        return FIN_ENTREE;
    }
    if (lu != LECTURE_NOMBRE || colonne < 0 || colonne > derniere) {
        if (lu == LECTURE_NOMBRE) {
            jeu.action.choix_position_colonne = colonne; // a refused column stays as typed
        }
        ecrire("Vous avez fait une erreur dans le choix de colonne\n\n");
        return 0;
    }
    // Of the rules' refusals only the balance of a lying small staircase is told.
    if (repondre_colonne(jeu, colonne).refus == t_refus_pose::equilibre) {
        ecrire_message(MESSAGE_EQUILIBRE);
    }
    return 1;
}
