// Where everything goes on the screen, from the terminal's size.
#include "geometrie.h"

#include "state/state.h"

#include <ncurses.h>

namespace {

// Works out positions from ncurses' current COLS and LINES at each call, storing nothing.
constexpr int COLONNES_MIN = 80;
constexpr int LIGNES_MIN = 24;

} // namespace

bool assez_grand() { return COLS >= COLONNES_MIN && LINES >= LIGNES_MIN; }

t_geometrie geometrie() {
    t_geometrie g;
    if (COLS >= 110 && LINES >= 36) {
        g.lc = 6;
        g.hc = 3; // more room: larger cells
    }
    g.y_main = 1;
    // Three cell heights hold the chosen piece: the board starts at row 7, or 10 with large cells.
    g.y_plateau = g.y_main + 3 * g.hc;
    g.x_panneau = g.x_plateau + TAILLE_PLATEAU * g.lc + 4;
    return g;
}

int y_liste_des_pieces(const t_geometrie &g) { return g.y_main + 5; }

int y_de_ligne(const t_geometrie &g, std::int32_t ligne) {
    // Row 0 is drawn lowest, so rows are flipped.
    return g.y_plateau + (TAILLE_PLATEAU - 1 - ligne) * g.hc;
}

int x_de_colonne(const t_geometrie &g, std::int32_t colonne) {
    return g.x_plateau + colonne * g.lc;
}

// 24 lines give 16 entries; a tiny window still gives 1.
int rangs_de_la_liste() { return LINES - Y_LISTE - 4 > 1 ? LINES - Y_LISTE - 4 : 1; }
