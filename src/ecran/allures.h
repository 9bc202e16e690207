// How the pieces and the silhouette look at this terminal: each piece its colours where the
// terminal has 256 or 8, else a texture of its own in reverse video.
#pragma once

#include "etat_ecran.h"

#include <string_view>

// The silhouette's hatching, in the cells still to fill.
inline constexpr std::string_view HACHURE = "╱";

// The looks for this terminal, once ncurses has started, into `e`: colours unless it has too few
// or NO_COLOR is set.
void preparer_allures(t_ecran &e);
