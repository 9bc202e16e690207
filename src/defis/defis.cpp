// A challenge from a saved state, the record it is played from, and the pack's challenges.
#include "defis.h"
#include "sortes.h"

#include "board/board.h"
#include "state/state.h"
#include "statefile/statefile.h"

#include <string>

t_cases cases_de_jeu(const t_jeu &j) {
    t_cases c = 0;
    for (const std::int32_t k : PIECES_DE_JEU) {
        const t_piece &p = j.piece[k];
        if (p.dans_le_jeu != OUI) {
            continue;
        }
        const t_cellules cs =
            cellules(k, p.rotation_possible == OUI ? p.rotation : R_AUCUNE, p.colonne, p.ligne);
        for (std::int32_t n = 0; n < cs.nombre; ++n) {
            c |= case_seule(cs.cases[n].ligne, cs.cases[n].colonne);
        }
    }
    return c;
}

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

bool defi_du_pack(std::int32_t numero, t_defi &d) {
    const auto pack = pack_de_defis();
    if (numero < 1 || numero > static_cast<std::int32_t>(pack.size())) {
        return false;
    }
    const t_defi_du_pack &p = pack[static_cast<std::size_t>(numero - 1)];
    t_sorte sorte = t_sorte::simple;
    std::string raison;
    if (!sorte_du_nom(p.sorte, sorte) || !defi_du_code(p.code, d, raison)) {
        return false;
    }
    d.etat.niveau = numero;
    changer_de_sorte(d, sorte);
    return true;
}
