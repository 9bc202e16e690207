// The game's screen: the board large, the chosen piece above it and its ghost where it would
// rest, the challenge's silhouette hatched, the panel of the pieces; and the help.
#pragma once

#include "etat_ecran.h"
#include "geometrie.h"

// The title, the board and the panel, laid out by `g`; the preview of the move under the board
// when `apercu_visible` (a long message takes its line at the smallest sizes).
void dessiner_jeu(const t_ecran &e, const t_geometrie &g, bool apercu_visible);

// The help: each piece's footprint and mode, the rules, a staircase's six rotations drawn.
void dessiner_aide(const t_ecran &e);
