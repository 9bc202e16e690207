// The kinds' table, and what the solver, the pilot and the pictures ask of a challenge through it.
#include "sortes.h"

#include "board/board.h"
#include "defis.h"
#include "state/state.h"

#include <array>
#include <string>

namespace {

// Indexed by t_sorte: a third kind is one more row here and one more file.
constexpr std::array<const t_ligne_sorte *, 2> TABLE = {&SORTE_SIMPLE, &SORTE_DEUX_TEMPS};
// Ties the table's length to the last kind, but not the rows' order: each row must sit at the
// index of its own `sorte`, since ligne_de looks it up by position.
static_assert(static_cast<std::size_t>(t_sorte::deux_temps) + 1 == TABLE.size());

} // namespace

// A value outside the table gets the first row, the simple kind. The cast to an unsigned type
// turns a negative value into a huge one, so the one comparison covers both ends.
const t_ligne_sorte &ligne_de(t_sorte sorte) {
    const auto k = static_cast<std::size_t>(sorte);
    return *TABLE[k < TABLE.size() ? k : 0];
}

std::span<const t_ligne_sorte *const> sortes() { return TABLE; }

// `sorte` is written only on a match; an unknown name leaves it as it was.
bool sorte_du_nom(std::string_view nom, t_sorte &sorte) {
    for (const t_ligne_sorte *l : TABLE) {
        if (l->nom == nom) {
            sorte = l->sorte;
            return true;
        }
    }
    return false;
}

t_cases cases_des_marques(const t_but &but) {
    t_cases c = 0;
    for (std::int32_t m = 0; m < but.nombre_de_marques; ++m) {
        c |= but.marques[m].cases;
    }
    return c;
}

bool reussi_selon_le_but(const t_but &but, const t_jeu &j) {
    t_cases couvertes = 0;
    t_cases layout = 0;
    for (const t_piece &p : j.piece) {
        const t_cases c = cases_de_piece(p);
        if (c == 0) {
            continue;
        }
        // A piece that the challenge does not play has a negative `temps`. Its cells are gathered
        // apart, so a layout piece that moved or went missing shows up in the last comparison.
        if (but.temps[p.id] < 0) {
            layout |= c;
            continue;
        }
        if (but.marquee[p.id]) {
            bool a_sa_marque = false;
            for (std::int32_t m = 0; m < but.nombre_de_marques; ++m) {
                // Compared by kind and not by id, so either tower may stand on the other's mark.
                a_sa_marque |=
                    but.marques[m].cases == c && espece_de(but.marques[m].piece) == espece_de(p.id);
            }
            if (!a_sa_marque) {
                return false;
            }
        } else if ((c & ~but.silhouette) != 0) {
            return false;
        }
        couvertes |= c;
    }
    // The loop turns down only pieces out of place; this equality also catches a gap in the
    // silhouette or an empty mark.
    return layout == but.fixes && couvertes == (but.silhouette | cases_des_marques(but));
}

// Built anew at each call from the challenge's saved board, not from the board being played.
t_but but_du_defi(const t_defi &d) { return ligne_de(d.sorte).but(d.etat); }

std::array<bool, NOMBRE_PIECES> pieces_du_defi(const t_defi &d, std::int32_t etat_jeu) {
    const t_but but = but_du_defi(d);
    std::array<bool, NOMBRE_PIECES> r{};
    for (std::int32_t k = 0; k < NOMBRE_PIECES; ++k) {
        r[k] = but.temps[k] == etat_jeu;
    }
    return r;
}

// An empty result means no objection from the challenge. The bounds test comes first because
// `piece` then indexes `temps`.
t_permission pose_permise(const t_defi &d, const t_jeu &j, std::int32_t piece,
                          std::int32_t rotation, std::int32_t colonne) {
    if (piece < 0 || piece >= NOMBRE_PIECES) {
        return {t_refus_defi::pas_dans_ce_mode, -1};
    }
    const t_but but = but_du_defi(d);
    if (but.temps[piece] != j.etat_jeu) {
        return {t_refus_defi::pas_dans_ce_mode, -1};
    }
    const t_pose pose = decider_pose(j.matrice_etat, piece, rotation, colonne);
    if (pose.refus != t_refus_pose::aucun) {
        return {}; // the rules' own refusal, which decider_pose tells
    }
    t_cases c = 0;
    for (std::int32_t n = 0; n < pose.cellules.nombre; ++n) {
        c |= case_seule(pose.cellules.cases[n].ligne, pose.cellules.cases[n].colonne);
    }
    if (but.marquee[piece]) {
        std::int32_t sienne = -1;
        std::int32_t prise = -1;
        std::int32_t a_cote = -1;
        std::int32_t dessous = -1;
        for (std::int32_t m = 0; m < but.nombre_de_marques; ++m) {
            const t_marque &marque = but.marques[m];
            if (espece_de(marque.piece) != espece_de(piece)) {
                prise = (marque.cases & c) != 0 && prise < 0 ? marque.piece : prise;
                continue;
            }
            if (marque.cases == c) {
                return {};
            }
            // The first mark of its kind, named when no closer reason is found.
            sienne = sienne < 0 ? marque.piece : sienne;
            // Its mark's very cells some rows up or down: only the height is wrong.
            for (std::int32_t k = 1; k < TAILLE_PLATEAU && dessous < 0; ++k) {
                // A row is six bits, so a shift by 6 * k moves the shape k rows within its
                // columns: with k = 1, bit 8 (row 1, column 2) becomes bit 14 (row 2, column 2).
                // If shifting up reaches the mark, the piece lies below it and `dessous` is 1.
                if ((c << (6 * k)) == marque.cases || (c >> (6 * k)) == marque.cases) {
                    a_cote = marque.piece;
                    dessous = (c << (6 * k)) == marque.cases ? 1 : 0;
                }
            }
        }
        // Covering another kind's mark outranks a wrong height, which outranks merely missing its
        // own mark.
        if (prise >= 0) {
            return {t_refus_defi::hors_de_sa_marque, prise};
        }
        if (a_cote >= 0) {
            return {t_refus_defi::a_cote_de_sa_marque, a_cote, dessous};
        }
        return {t_refus_defi::hors_de_sa_marque, sienne};
    }
    // For an unmarked piece only the marks are barred: cells outside the silhouette are let
    // through here, and reussi_selon_le_but then withholds success.
    for (std::int32_t m = 0; m < but.nombre_de_marques; ++m) {
        if ((but.marques[m].cases & c) != 0) {
            return {t_refus_defi::sur_une_marque, but.marques[m].piece};
        }
    }
    return {};
}

bool defi_reussi(const t_defi &d, const t_jeu &j) {
    const t_ligne_sorte &l = ligne_de(d.sorte);
    return l.reussi(l.but(d.etat), j);
}
