// The rotation prompt and the column step, which drops the piece or takes it off.
#include "dialogue.h"

#include "board/plateau.h"
#include "console/console.h"
#include "state/jeu.h"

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

constexpr std::string_view INVITE_COLONNE =
    "Veuillez choisir le numero de colonne de votre piece :\n";
constexpr std::string_view DEBUT_BORNES = "Numero de colonne ( entre 0 et ";
constexpr std::string_view FIN_BORNES = " compris ) :\n";

// The column prompt for each last column there can be, put together at compile time: it follows
// nearly every drop.
constexpr auto invites_colonne = [] {
    // The two lines take 55 + 31 + 1 + 13 = 100 bytes of the 128; a longer wording that ran past
    // the room would stop the compilation.
    std::array<t_texte_fixe<128>, TAILLE_PLATEAU> t{};
    for (std::size_t d = 0; d < t.size(); ++d) {
        // One character holds the bound only while it stays below 10. The array has no terminating
        // zero, hence the explicit length given to the view.
        const char chiffre[1] = {static_cast<char>('0' + d)};
        t[d] += INVITE_COLONNE;
        t[d] += DEBUT_BORNES;
        t[d] += std::string_view(chiffre, 1);
        t[d] += FIN_BORNES;
    }
    return t;
}();

} // namespace

// Success is silent; any code other than 1, -1 and -2 is told as a piece lying on top.
void etape_retrait() {
    switch (retrait_piece()) {
    case 1:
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

std::int32_t action_choix_rotation() {
    if (jeu.action.choix_enlever_ou_ajouter_piece == ENLEVER_PIECE) {
        return 1;
    }
    std::int32_t &choix = jeu.action.choix_rotation;
    if (jeu.piece[jeu.action.choix_piece].rotation_possible != OUI) {
        // Replaces the rotation left by an earlier turn, which action_choix_position would
        // otherwise use for the footprint.
        choix = R_AUCUNE;
        return 1;
    }
    ecrire("Veuillez choisir une rotation parmis la liste suivante : \n"
           "rotation haut_gauche (1)\n"
           "rotation haut_droite (2)\n"
           "rotation droite_gauche (3)\n"
           "rotation droite_droite (4)\n"
           "rotation gauche_gauche (5)\n"
           "rotation gauche_droite (6)\n");
    const std::int32_t lu = lire_nombre(choix);
    if (lu == LECTURE_FIN) {
        return FIN_ENTREE;
    }
    if (lu == LECTURE_NOMBRE && choix >= R_HAUT_GAUCHE && choix <= R_GAUCHE_DROITE) {
        return 1;
    }
    // lire_nombre writes straight into the state, so a number out of range, such as 9, is already
    // there and has to be cleared.
    choix = -1;
    ecrire("Vous avez fait une erreur dans le choix de rotation \n\n");
    return 0;
}

// Relies on the piece and rotation settled by the links before it. A removal asks for no column.
std::int32_t action_choix_position() {
    if (jeu.action.choix_enlever_ou_ajouter_piece == ENLEVER_PIECE) {
        etape_retrait();
        return 1;
    }
    t_piece &p = jeu.piece[jeu.action.choix_piece];
    const t_empreinte e = empreinte(jeu.action.choix_piece, jeu.action.choix_rotation);
    // The size follows the chosen rotation and is stored before the column is read, so it stays
    // even when that column is refused.
    p.largeur = e.largeur;
    p.hauteur = e.hauteur;
    // The last column where the whole width still fits: on six columns, a piece 2 wide may start
    // at 0 to 4.
    const std::int32_t derniere = TAILLE_PLATEAU - e.largeur;
    if (derniere >= 0 && derniere < TAILLE_PLATEAU) {
        ecrire(invites_colonne[static_cast<std::size_t>(derniere)].vue());
    } else {
        ecrire(INVITE_COLONNE);
        ecrire(DEBUT_BORNES);
        ecrire_nombre(derniere);
        ecrire(FIN_BORNES);
    }
    std::int32_t &colonne = jeu.action.choix_position_colonne;
    const std::int32_t lu = lire_nombre(colonne);
    if (lu == LECTURE_FIN) {
        return FIN_ENTREE;
    }
    if (lu != LECTURE_NOMBRE || colonne < 0 || colonne > derniere) {
        ecrire("Vous avez fait une erreur dans le choix de colonne\n\n");
        return 0;
    }
    // Set only once the column is accepted, and before update_matrice, which is handed no argument
    // and must find them in the state.
    p.rotation = jeu.action.choix_rotation;
    p.colonne = colonne;
    // Of the rules' refusals only the balance of a lying small staircase is told.
    if (update_matrice().refus == t_refus_pose::equilibre) {
        ecrire_message(MESSAGE_EQUILIBRE);
    }
    // A drop refused by the rules still lets the turn go on to its display.
    return 1;
}
