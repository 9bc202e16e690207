// The board's invariant, for the tests and the fuzz targets: what every reachable state satisfies.
#pragma once

#include "state/state.h"

#include <cstdint>

// 1 when the board and the piece records of `jeu` agree, else the code of the first breach:
// -1 a wrong id or solution field, -2 a piece off the board with a row, -3 a `dans_le_jeu` that
// is neither 0 nor 1, -4 a rotation or footprint that is not the piece's own, -5 a position off
// the board, -6 two pieces in one cell, -7 a cell without its piece's code, -8 a code that no
// piece on the board accounts for.
std::int32_t verifier_plateau(const t_jeu &jeu);

// The cells of the board that hold something, bit 6 * ligne + colonne: what two boards of one
// challenge share whichever of two alike pieces lies where.
std::uint64_t cases_occupees(const t_jeu &jeu);
