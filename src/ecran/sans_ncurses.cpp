// The screen's two ways in, in a build without ncurses: each says that it is not there.
#include "ecran.h"

#include "console/console.h"

int jouer_a_l_ecran(const char *) {
    ecrire_erreur(texte_local("plateau: --ecran n'existe pas dans cette version (sans ncurses) ; "
                              "le dialogue, sans option, reste le meme\n"));
    return 2;
}

int jouer_des_defis_a_l_ecran(const t_defis_choisis &) {
    ecrire_erreur(texte_local("plateau: --defi n'existe pas dans cette version (sans ncurses) ; "
                              "les defis se jouent dans la page\n"));
    return 2;
}

int jouer_le_defi_du_jour_a_l_ecran(const t_date &) {
    return jouer_des_defis_a_l_ecran(t_defis_choisis{});
}

int creer_a_l_ecran(const char *) {
    ecrire_erreur(texte_local("plateau: --creer n'existe pas dans cette version (sans ncurses) ; "
                              "l'atelier est dans la page\n"));
    return 2;
}
