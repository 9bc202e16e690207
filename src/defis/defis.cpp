// A challenge from a saved state, the record it is played from as its kind has it, and how a code looks.
#include "defis.h"
#include "sortes.h"

#include "board/board.h"
#include "state/state.h"
#include "statefile/statefile.h"

#include <string>

t_jeu disposition(const t_defi &d) {
    const t_ligne_sorte &l = ligne_de(d.sorte);
    return l.depart(d.etat, l.but(d.etat));
}

bool defi_de_l_etat(const t_jeu &j, t_defi &d, std::string &raison, t_sorte sorte) {
    if (cases_de_jeu(j) == 0) {
        raison = "ce n'est pas un défi : aucune pièce de jeu n'est sur le plateau. Pour en faire "
                 "un, posez les pièces de départ, passez en jeu, posez les pièces de jeu (le "
                 "cube, les escaliers) qui dessinent la silhouette, puis enregistrez";
        return false;
    }
    if (j.etat_jeu != ETAT_JEU_EN_JEU) {
        // Pieces of play are laid in game mode only: a record in another mode with some on its
        // board is none that the rules made.
        raison = "ce n'est pas un défi : des pièces de jeu sont posées hors du mode en jeu";
        return false;
    }
    d = {j, 0, sorte};
    changer_de_sorte(d, sorte);
    return true;
}

void changer_de_sorte(t_defi &d, t_sorte sorte) {
    d.sorte = sorte;
    d.silhouette = ligne_de(sorte).but(d.etat).silhouette;
}

bool ressemble_a_un_code(std::string_view texte) {
    if (texte.empty()) {
        return false;
    }
    for (const char c : texte) {
        const bool lettre = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
        if (!lettre && !(c >= '0' && c <= '9') && c != '-' && c != '_') {
            return false;
        }
    }
    return true;
}
