// Where everything goes on the screen, worked out from the terminal's size: the board's cells,
// the room for the chosen piece above it, the panel, the pack's list.
#pragma once

#include <cstdint>

struct t_geometrie {
    int lc = 4, hc = 2; // a cell's width and height
    int x_plateau = 4;  // the board's left edge
    int y_main = 1;     // the top of the room for the chosen piece above the board
    int y_plateau = 7;  // the board's top row
    int x_panneau = 32; // the side panel
};

// Whether the window is large enough to play in (80 x 24).
bool assez_grand();

// The layout at the terminal's present size: larger cells where there is room.
t_geometrie geometrie();

// The panel's row of piece 0; the others follow.
int y_liste_des_pieces(const t_geometrie &g);

// The screen's row of the top of board row `ligne`, and its column of board column `colonne`.
int y_de_ligne(const t_geometrie &g, std::int32_t ligne);
int x_de_colonne(const t_geometrie &g, std::int32_t colonne);

// The pack's list: the row of its first entry (below the title, the record's two lines and the
// heads), an entry's width, where the chosen challenge is drawn beside the entries, and how many
// entries show at once (the list scrolls).
inline constexpr int Y_LISTE = 4;
inline constexpr int LARGEUR_ENTREE = 48;
inline constexpr int X_DESSIN_DE_LA_LISTE = LARGEUR_ENTREE + 2;
int rangs_de_la_liste();
