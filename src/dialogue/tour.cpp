// The game loop: a turn is a chain of prompts, and the state is shown after every one.
#include "dialogue.h"

#include "console/console.h"
#include "state/state.h"

std::int32_t tour_de_jeu() {
    if (action_choix_etat_jeu() == 1 && action_choix_enlever_ou_ajouter_piece() == 1 &&
        action_choix_piece() == 1 && action_choix_rotation() == 1) {
        action_choix_position();
    }
    if (entree_finie()) {
        return 0;
    }
    affich_etat_jeu();
    return 1;
}

void jouer() {
    affich_etat_jeu();
    while (tour_de_jeu() == 1) {
    }
}

void partie() {
    init();
    jouer();
}
