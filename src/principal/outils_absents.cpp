// The page's console view runs the dialogue alone: the tools of the challenges stay out of the
// page, which plays the challenges itself.
#include "commande.h"

int outil_des_defis(const t_commande_lue &) {
    dire_erreur("plateau: les outils des défis ne sont pas dans la page");
    return 2;
}

int jouer_les_defis(const t_commande_lue &c) { return outil_des_defis(c); }
