// Sets of board cells, and the cells that pieces cover, as the challenges count them.
#pragma once

#include "state/state.h"

#include <array>
#include <cstdint>

// A set of board cells, bit 6 * ligne + colonne.
using t_cases = std::uint64_t;
constexpr t_cases case_seule(std::int32_t ligne, std::int32_t colonne) {
    return t_cases{1} << (6 * ligne + colonne);
}

// The pieces of play, which a challenge's player lays: the cube and the three staircases.
inline constexpr std::array<std::int32_t, 4> PIECES_DE_JEU = {
    ID_CUBE, ID_PETIT_ESCALIER_1, ID_PETIT_ESCALIER_2, ID_GRAND_ESCALIER};

// The cells that the pieces of play of `j` cover.
t_cases cases_de_jeu(const t_jeu &j);
// The cells that piece `p` covers; 0 when it is off the board.
t_cases cases_de_piece(const t_piece &p);
