// The cells that pieces cover, as the challenges count them: below every other file of the
// challenges, which all ask it.
#include "cases.h"

#include "board/board.h"
#include "state/state.h"

// Expands pieces into cells through cellules and gathers them as bits of one 64-bit mask, for a
// single piece or for the pieces of play of a whole state, so a cell covered twice counts once.
t_cases cases_de_piece(const t_piece &p) {
    if (p.dans_le_jeu != OUI) {
        return 0;
    }
    t_cases c = 0;
    // The stored rotation counts only when rotation_possible is OUI; otherwise R_AUCUNE is passed,
    // whatever the field holds.
    const t_cellules cs =
        cellules(p.id, p.rotation_possible == OUI ? p.rotation : R_AUCUNE, p.colonne, p.ligne);
    for (std::int32_t n = 0; n < cs.nombre; ++n) {
        const t_case &x = cs.cases[n];
        // A cell past the edge would alias another's bit: row 0, column 6 gives bit 6, which is
        // row 1, column 0. A negative shift would be undefined.
        if (x.ligne >= 0 && x.ligne < TAILLE_PLATEAU && x.colonne >= 0 &&
            x.colonne < TAILLE_PLATEAU) {
            c |= case_seule(x.ligne, x.colonne);
        }
    }
    return c;
}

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
    // Stays 0 when no piece of play is on the board, which defi_de_l_etat takes as "not a
    // challenge".
    return c;
}

