// Inside the challenges: the rows of the kinds' table, and what the rows share.
#pragma once

#include "defis.h"

#include "state/state.h"

// The rows, one a file (sorte_simple.cpp, sorte_deux_temps.cpp).
extern const t_ligne_sorte SORTE_SIMPLE;
extern const t_ligne_sorte SORTE_DEUX_TEMPS;

// Whether `j` holds what `but` asks: the layout as it is, each marked piece at a mark of its kind,
// the other pieces that the challenge plays inside the silhouette, and together the silhouette
// and the marks covered exactly.
bool reussi_selon_le_but(const t_but &but, const t_jeu &j);

// The cells of every mark of `but`.
t_cases cases_des_marques(const t_but &but);
