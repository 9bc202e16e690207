// The kind in one stage: the saved board's starting pieces are the layout, laid out from the
// start; the player fills the silhouette of its pieces of play with pieces of play, in game mode.
#include "board/board.h"
#include "defis.h"
#include "sortes.h"
#include "state/state.h"

namespace {

t_but but_simple(const t_jeu &etat) {
    t_but b;
    b.temps.fill(-1);
    for (const t_piece &p : etat.piece) {
        if (est_piece_de_depart(p.id)) {
            b.fixes |= cases_de_piece(p);
            if (p.id == ID_CHEVALIER || p.id == ID_PRINCESSE) {
                b.sommets |= cases_de_piece(p);
            }
        }
    }
    for (const std::int32_t k : PIECES_DE_JEU) {
        b.temps[k] = ETAT_JEU_EN_JEU;
    }
    b.silhouette = cases_de_jeu(etat);
    return b;
}

// The layout alone, in game mode, no piece of play on the board.
t_jeu depart_simple(const t_jeu &etat, const t_but &) {
    t_jeu j = etat;
    for (const std::int32_t k : PIECES_DE_JEU) {
        if (j.piece[k].dans_le_jeu == OUI) {
            effacer_cellules(j.matrice_etat, j.piece[k]);
        }
        j.piece[k] = piece_initiale(k);
    }
    j.etat_jeu = ETAT_JEU_EN_JEU;
    j.action = t_action{-1, -1, -1, ETAT_JEU_EN_JEU, -1};
    return j;
}

// The pieces of play can always be taken off again: only a challenge with no solution at all
// leaves no way.
t_indice impasse_simple(const t_but &, const t_jeu &) { return {}; }

} // namespace

// Tried with one to five starting pieces; one piece of play gives easy challenges, four the
// hardest this kind has (it seldom reaches tier 4, never tier 5: that row is never used).
const t_ligne_sorte SORTE_SIMPLE = {t_sorte::simple,
                                    "simple",
                                    but_simple,
                                    depart_simple,
                                    reussi_selon_le_but,
                                    impasse_simple,
                                    {1, 5},
                                    {{{1, 1}, {2, 3}, {3, 4}, {4, 4}, {4, 4}}}};
