// The game loop: a turn is a chain of prompts, and the state is shown after every one.
#include "dialogue.h"

#include "state/jeu.h"

void tour_de_jeu() {
    if (action_choix_etat_jeu() == 1 && action_choix_enlever_ou_ajouter_piece() == 1 &&
        action_choix_piece() == 1 && action_choix_rotation() == 1) {
        action_choix_position();
    }
    affich_etat_jeu();
}

void partie() {
    init();
    affich_etat_jeu();
    for (;;) {
        tour_de_jeu(); // the console ends the program when input ends
    }
}
