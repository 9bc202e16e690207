// The state display: the board as cell codes, top row first, then every piece's attributes.
#include "dialogue.h"

#include "console/console.h"
#include "state/jeu.h"

void affich_etat_jeu() {
    for (std::int32_t ligne = TAILLE_PLATEAU - 1; ligne >= 0; --ligne) {
        for (std::int32_t colonne = 0; colonne < TAILLE_PLATEAU; ++colonne) {
            ecrire_nombre(jeu.matrice_etat[ligne][colonne]);
            ecrire(" ");
        }
        ecrire("\n");
    }
    ecrire("0-1-2-3-4-5 ( colonne )\n");
    for (const t_piece &p : jeu.piece) {
        ecrire("NOM : ");
        ecrire(p.nom);
        ecrire("\nID : ");
        ecrire_nombre(p.id);
        ecrire("\nDANS LE JEU : ");
        ecrire_nombre(p.dans_le_jeu);
        ecrire("\nROTATION POSSIBLE : ");
        ecrire_nombre(p.rotation_possible);
        ecrire("\nROTATION : ");
        ecrire_nombre(p.rotation);
        ecrire("\nLIGNE : ");
        ecrire_nombre(p.ligne);
        ecrire("\nCOLONNE : ");
        ecrire_nombre(p.colonne);
        ecrire("\nHAUTEUR : ");
        ecrire_nombre(p.hauteur);
        ecrire("\nLARGEUR : ");
        ecrire_nombre(p.largeur);
        ecrire("\nPIECE SOLUTION : ");
        ecrire_nombre(p.piece_solution);
        ecrire("\nPRIORITE_SOLUTION : ");
        ecrire_nombre(p.priorite_solution);
        ecrire("\n\n");
    }
}
