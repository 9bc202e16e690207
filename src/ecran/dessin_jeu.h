// The game's screen: the board large, the chosen piece above it and its ghost where it would
// rest, the challenge's silhouette hatched and its marks outlined, the panel of the pieces; the
// challenge drawn small for the list; and the help.
#pragma once

#include "defis/defis.h"
#include "etat_ecran.h"
#include "geometrie.h"
#include "session/pilote.h"

#include <cstdint>
#include <vector>

// The title, the board and the panel, laid out by `g`; the preview of the move under the board
// when `apercu_visible` (a long message takes its line at the smallest sizes).
void dessiner_jeu(const t_ecran &e, const t_geometrie &g, bool apercu_visible);

// The pieces that the panel lists, in the order of its rows: those of the player's context.
std::vector<std::int32_t> pieces_du_panneau(const t_pilote &p);

// The record that challenge `d` starts from, its silhouette and its marks, drawn small (cells of
// 4 x 2) with its top left corner at (y, x): the list's picture of the chosen challenge.
void dessiner_defi_en_petit(const t_ecran &e, const t_defi &d, int y, int x);

// The help: each piece's footprint and mode, the rules, a staircase's six rotations drawn.
void dessiner_aide(const t_ecran &e);
