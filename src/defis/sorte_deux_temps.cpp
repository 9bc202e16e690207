// The kind in two stages: the saved board's knight, princess and towers are marks, each taken
// only by its piece (either tower at either tower's); the cells of its cubes with an appendage and
// of its pieces of play are one silhouette. The board starts empty, in piece-choice mode: the
// marked pieces and the cubes with an appendage are laid before game mode, the pieces of play
// after it, which the rules make one way.
#include "board/board.h"
#include "defis.h"
#include "sortes.h"
#include "state/state.h"

namespace {

constexpr std::int32_t MARQUEES[] = {ID_CHEVALIER, ID_PRINCESSE, ID_TOUR_1, ID_TOUR_2};

t_but but_en_deux_temps(const t_jeu &etat) {
    t_but b;
    b.temps.fill(-1);
    for (const std::int32_t k : MARQUEES) {
        b.marquee[k] = true;
        const t_cases c = cases_de_piece(etat.piece[k]);
        if (c != 0) {
            b.marques[b.nombre_de_marques++] = {k, c};
        }
    }
    // A tower goes to either tower's mark: both are played when either mark is there.
    for (std::int32_t m = 0; m < b.nombre_de_marques; ++m) {
        for (const std::int32_t k : MARQUEES) {
            if (espece_de(k) == espece_de(b.marques[m].piece)) {
                b.temps[k] = ETAT_JEU_CHOIX_PIECE;
            }
        }
    }
    for (const std::int32_t k : {ID_CUBE_AVEC_APPENDICE_1, ID_CUBE_AVEC_APPENDICE_2}) {
        b.temps[k] = ETAT_JEU_CHOIX_PIECE;
        b.silhouette |= cases_de_piece(etat.piece[k]);
    }
    for (const std::int32_t k : PIECES_DE_JEU) {
        b.temps[k] = ETAT_JEU_EN_JEU;
    }
    b.silhouette |= cases_de_jeu(etat);
    return b;
}

// The empty board in piece-choice mode, the level kept.
t_jeu depart_en_deux_temps(const t_jeu &etat, const t_but &) {
    t_jeu j{};
    remettre_a_neuf(j);
    j.niveau = etat.niveau;
    return j;
}

// Once in game mode the starting pieces stay as they are: say what of them forbids success.
t_indice impasse_en_deux_temps(const t_but &b, const t_jeu &j) {
    if (j.etat_jeu != ETAT_JEU_EN_JEU) {
        return {};
    }
    t_indice i;
    i.sorte = t_indice::sans_issue;
    for (std::int32_t m = 0; m < b.nombre_de_marques; ++m) {
        bool tenue = false;
        for (const t_piece &p : j.piece) {
            tenue |= espece_de(p.id) == espece_de(b.marques[m].piece) &&
                     cases_de_piece(p) == b.marques[m].cases;
        }
        if (!tenue) {
            i.impasse = t_impasse::marque_vide;
            i.piece = b.marques[m].piece;
            return i;
        }
    }
    for (const std::int32_t k : {ID_CUBE_AVEC_APPENDICE_1, ID_CUBE_AVEC_APPENDICE_2}) {
        if ((cases_de_piece(j.piece[k]) & ~b.silhouette) != 0) {
            i.impasse = t_impasse::hors_silhouette;
            i.piece = k;
            return i;
        }
    }
    i.impasse = t_impasse::reste;
    return i;
}

} // namespace

// Tried with all six starting pieces, whose places are the marks and part of the silhouette; one
// piece of play gives the easier tiers, three or four the deepest.
const t_ligne_sorte SORTE_DEUX_TEMPS = {t_sorte::deux_temps,
                                        "deux-temps",
                                        but_en_deux_temps,
                                        depart_en_deux_temps,
                                        reussi_selon_le_but,
                                        impasse_en_deux_temps,
                                        {6, 6},
                                        {{{1, 1}, {1, 1}, {1, 2}, {3, 3}, {3, 4}}}};
