// The rotation prompt and the column step, which drops the piece or takes it off.
#include "dialogue.h"

#include "board/plateau.h"
#include "console/console.h"
#include "state/jeu.h"

namespace {

struct t_empreinte {
    std::int32_t largeur;
    std::int32_t hauteur;
};

constexpr t_empreinte empreinte(std::int32_t piece, std::int32_t rotation) {
    const bool debout = rotation == R_HAUT_GAUCHE || rotation == R_HAUT_DROITE;
    switch (piece) {
    case ID_CUBE:
    case ID_CUBE_AVEC_APPENDICE_1:
    case ID_CUBE_AVEC_APPENDICE_2:
        return {1, 1};
    case ID_PETIT_ESCALIER_1:
    case ID_PETIT_ESCALIER_2:
        return debout ? t_empreinte{1, 2} : t_empreinte{2, 1};
    case ID_GRAND_ESCALIER:
        return debout ? t_empreinte{1, 3} : t_empreinte{3, 1};
    default:
        return {1, 2};
    }
}

} // namespace

std::int32_t action_choix_rotation() {
    if (jeu.action.choix_enlever_ou_ajouter_piece == ENLEVER_PIECE) {
        return 1;
    }
    std::int32_t &choix = jeu.action.choix_rotation;
    if (jeu.piece[jeu.action.choix_piece].rotation_possible != OUI) {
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
    if (lire_nombre(choix) && choix >= R_HAUT_GAUCHE && choix <= R_GAUCHE_DROITE) {
        return 1;
    }
    choix = -1;
    ecrire("Vous avez fait une erreur dans le choix de rotation \n\n");
    return 0;
}

std::int32_t action_choix_position() {
    if (jeu.action.choix_enlever_ou_ajouter_piece == ENLEVER_PIECE) {
        retrait_piece();
        return 1;
    }
    ecrire("Veuillez choisir le numero de colonne de votre piece :\n");
    t_piece &p = jeu.piece[jeu.action.choix_piece];
    const t_empreinte e = empreinte(jeu.action.choix_piece, jeu.action.choix_rotation);
    p.largeur = e.largeur;
    p.hauteur = e.hauteur;
    const std::int32_t derniere = TAILLE_PLATEAU - e.largeur;
    ecrire("Numero de colonne ( entre 0 et ");
    ecrire_nombre(derniere);
    ecrire(" compris ) :\n");
    std::int32_t &colonne = jeu.action.choix_position_colonne;
    if (!lire_nombre(colonne) || colonne < 0 || colonne > derniere) {
        ecrire("Vous avez fait une erreur dans le choix de colonne\n\n");
        return 0;
    }
    p.rotation = jeu.action.choix_rotation;
    p.colonne = colonne;
    update_matrice();
    return 1;
}
