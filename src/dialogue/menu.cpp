// The mode menu: stay, go into the game, reset, read a file back or save the state.
#include "dialogue.h"

#include "board/coups.h"
#include "console/console.h"
#include "state/state.h"
#include "statefile/statefile.h"

#include <string>
#include <string_view>

namespace {

// Asks the first question of a turn and acts on the answer. action_choix_etat_jeu reads a number
// into jeu.action.choix_mode_de_jeu and hands it to a helper, whose result steers tour_de_jeu: 1
// goes on to the pieces, anything else ends the chain there. The first three answers become
// jeu.etat_jeu as they are, while the two file answers leave the mode alone.
constexpr std::string_view menu_choix_piece =
    "Vous etes actuellement en mode << choix de piece >> veuillez choisir l'une des actions "
    "suivantes : \n"
    " - Rester dans l'etat choix piece de depart (0)\n"
    " - Passer en mode jeu (1)\n"
    " - Reinitialiser le jeu (2)\n"
    " - Charger l'etat du jeu a partir d'un fichier xml (3)\n"
    " - Generer un fichier xml (4)\n\n";

constexpr std::string_view menu_en_jeu =
    "Vous etes actuellement en mode << en jeu >> veuillez choisir l'une des actions suivantes : \n"
    " - Rester en mode jeu (1)\n"
    " - Reinitialiser le jeu (2)\n"
    " - Charger l'etat du jeu a partir d'un fichier xml (3)\n"
    " - Generer un fichier xml (4)\n\n";

// A refused answer leaves -1 as the menu's answer.
std::int32_t erreur_mode() {
    ecrire("Vous avez fait une erreur dans le choix du mode de jeu \n\n");
    repondre_menu(jeu, -1);
    return 0;
}

// Stay, go into the game (the turn goes on) or reset (it ends there).
std::int32_t changer_de_mode(std::int32_t choix) {
    repondre_menu(jeu, choix);
    return choix == ETAT_JEU_REINITIALISATION ? 0 : 1;
}

// The name outlives the level's read, which may refill the input under a view; kept between
// saves so that its room is reused.
std::string nom_sauvegarde;

std::int32_t generer(bool en_jeu) {
    ecrire("Veuillez entrer le nom du fichier xml a generer : ");
    std::string_view mot;
    if (!lire_mot(mot)) {
        return FIN_ENTREE;
    }
    nom_sauvegarde.assign(mot);
    const std::string_view nom = nom_sauvegarde;
    if (!en_jeu) {
        ecrire("Choisir le niveau du jeu :\n");
        std::int32_t niveau = 0;
        const std::int32_t lu = lire_nombre(niveau);
        if (lu == LECTURE_FIN) {
            return FIN_ENTREE;
        }
        if (lu != LECTURE_NOMBRE) {
            // Nothing is written: an unusable level must not empty a file.
            ecrire("Vous avez fait une erreur dans le choix du niveau\n\n");
            return 0;
        }
        repondre_niveau(jeu, niveau);
    }
    if (generation_fichier_xml(nom) == 1) {
        ecrire("Generation fichier xml (");
        ecrire(nom);
        ecrire(") effectue ...\n\n");
    }
    return 0;
}

// The input is not read again before the last use of nom, so the view needs no copy, unlike in
// generer.
std::int32_t charger() {
    ecrire("Veuillez entrer le nom du fichier xml a charger : ");
    std::string_view nom;
    if (!lire_mot(nom)) {
        return FIN_ENTREE;
    }
    if (chargement_fichier_xml(nom) == 1) {
        ecrire("Chargement du fichier xml (");
        ecrire(nom);
        ecrire(") effectue ...\n\n");
    }
    return 0;
}

} // namespace

std::int32_t action_choix_etat_jeu() {
    const bool en_jeu = jeu.etat_jeu == ETAT_JEU_EN_JEU;
    if (dessin_actif) {
        affich_dessin_plateau(console_couleurs());
    }
    ecrire(en_jeu ? menu_en_jeu : menu_choix_piece);
    std::int32_t choix = 0;
    const std::int32_t lu = lire_nombre(choix);
    if (lu == LECTURE_FIN) {
        return FIN_ENTREE;
    }
    if (lu != LECTURE_NOMBRE) {
        return erreur_mode();
    }
    switch (choix) {
    case ETAT_JEU_CHOIX_PIECE:
        return en_jeu ? erreur_mode() : changer_de_mode(choix);
    case ETAT_JEU_EN_JEU:
    case ETAT_JEU_REINITIALISATION:
        return changer_de_mode(choix);
    case ETAT_JEU_CHARGER_FICHIER:
        repondre_menu(jeu, choix);
        return charger();
    case ETAT_JEU_GENERER_FICHIER:
        repondre_menu(jeu, choix);
        return generer(en_jeu);
    default:
        return erreur_mode();
    }
}
