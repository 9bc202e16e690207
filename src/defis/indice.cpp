// The hint: from the board as it is, the first move of a shortest way to success (a drop, a
// piece to take off first, game mode), or what the kind says of a board that no move can lead
// there any more.
#include "defis.h"
#include "recherche.h"

#include "board/board.h"
#include "state/state.h"

#include <vector>

using namespace recherche;

namespace {

bool reussi(const t_plateau &p) { return p.reussi(); }

// So that a hint always comes quickly: far more boards than a challenge's moves reach.
constexpr std::size_t BOARDS_MAX_D_UN_INDICE = 2000000;

} // namespace

t_indice indice(const t_defi &d, const t_jeu &j) {
    const t_ligne_sorte &ligne = ligne_de(d.sorte);
    const t_but but = ligne.but(d.etat);
    if (ligne.reussi(but, j)) {
        return {t_indice::reussi};
    }
    const t_terrain t = terrain(but, false);
    t_etat depart;
    if (!etat_du_jeu(t, j, depart) || (!t.deux_temps && depart.temps != t.temps_de_depart)) {
        return {}; // a board that this challenge's moves never make
    }
    std::vector<t_noeud> noeuds;
    const std::int32_t n = au_plus_court(t, depart, noeuds, reussi, BOARDS_MAX_D_UN_INDICE);
    if (n < 0) {
        return ligne.impasse(but, j);
    }
    const t_coup premier = chemin(noeuds, n).front();
    t_indice i;
    if (premier.sorte == t_coup::passer) {
        i.sorte = t_indice::passer_en_jeu;
        return i;
    }
    if (premier.sorte == t_coup::poser) {
        i.sorte = t_indice::poser;
        i.placement = placement_de(premier.piece, premier.forme, premier.rotation);
        // The search drops the first of a kind's two: the one off the board, the first if both.
        const std::int32_t k = premier.piece;
        if (j.piece[k].dans_le_jeu == OUI) {
            for (std::int32_t autre = 0; autre < NOMBRE_PIECES; ++autre) {
                if (autre != k && espece_de(autre) == espece_de(k) &&
                    j.piece[autre].dans_le_jeu != OUI) {
                    i.placement.piece = autre;
                }
            }
        }
        return i;
    }
    // The piece to take off is the one that lies in the way the search took off.
    const std::uint8_t forme = depart.f[premier.piece];
    std::int32_t piece = premier.piece;
    for (std::int32_t k = 0; k < NOMBRE_PIECES; ++k) {
        const t_piece &p = j.piece[k];
        if (espece_de(k) != espece_de(premier.piece) || p.dans_le_jeu != OUI) {
            continue;
        }
        const std::int32_t classe = p.rotation_possible == OUI && !est_debout(p.rotation) ? 1 : 0;
        if (formes().numero[k][classe][p.colonne][p.ligne] == forme) {
            piece = k;
            break;
        }
    }
    const t_piece &record = j.piece[piece];
    i.sorte = t_indice::retirer;
    i.placement = {piece, record.rotation, record.colonne, record.ligne};
    return i;
}
