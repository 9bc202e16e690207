// How each piece looks wherever it is shown: its short name and its colour, one table for the
// drawing at a terminal, the SVG picture, the full-screen game and the page.
#pragma once

#include "state/state.h"

#include <array>
#include <cstdint>
#include <string_view>

struct t_apparence {
    std::string_view court;    // two characters at most: the name on the piece
    std::string_view fond;     // its colour, "#RRGGBB"
    std::string_view encre;    // the name's colour on it: dark on light colours, light on dark
    std::string_view familier; // what the piece is called in plain French (UTF-8)
    bool feminin;              // how words agree with it: "la tour", "le cube"
};

// Okabe and Ito's colours, which readers with the common colour-vision deficiencies tell apart,
// and three of Paul Tol's for the staircases. Pieces that often lie side by side differ in
// lightness too, and the two cubes with an appendage and the two towers lie far apart in hue.
inline constexpr std::array<t_apparence, NOMBRE_PIECES> APPARENCES = {{
    {"Ch", "#0072B2", "#FFFFFF", "chevalier", false},
    {"Pr", "#CC79A7", "#000000", "princesse", true},
    {"Cu", "#F0E442", "#000000", "cube", false},
    {"A1", "#E69F00", "#000000", "cube à appendice 1", false},
    {"A2", "#56B4E9", "#000000", "cube à appendice 2", false},
    {"T1", "#009E73", "#FFFFFF", "tour 1", true},
    {"T2", "#D55E00", "#FFFFFF", "tour 2", true},
    {"e1", "#882255", "#FFFFFF", "petit escalier 1", false},
    {"e2", "#999933", "#000000", "petit escalier 2", false},
    {"E", "#332288", "#FFFFFF", "grand escalier", false},
}};

// The rotations' names as the player reads them, by rotation number less one: where the end cell
// lies, then which way its steps rise.
inline constexpr std::array<std::string_view, 6> NOMS_ROTATIONS = {
    "haut gauche",   "haut droite",   "droite gauche",
    "droite droite", "gauche gauche", "gauche droite",
};

// The piece whose cells carry `code`; -1 for an empty cell or a code that is none.
constexpr std::int32_t piece_du_code(std::int32_t code) {
    if (code >= M_CHEVALIER && code <= M_TOUR_2) {
        return code - 1;
    }
    if (code >= M_PETIT_ESCALIER_1_PLEIN && code < M_PETIT_ESCALIER_2_PLEIN) {
        return ID_PETIT_ESCALIER_1;
    }
    if (code >= M_PETIT_ESCALIER_2_PLEIN && code < M_GRAND_ESCALIER_PLEIN) {
        return ID_PETIT_ESCALIER_2;
    }
    if (code >= M_GRAND_ESCALIER_PLEIN && code <= M_GRAND_ESCALIER_DROITE_DROITE) {
        return ID_GRAND_ESCALIER;
    }
    return -1;
}

// A "#RRGGBB" colour as its three components.
struct t_rvb {
    std::int32_t r, v, b;
};
constexpr t_rvb rvb(std::string_view hex) {
    auto chiffre = [](char c) { return c <= '9' ? c - '0' : (c | 0x20) - 'a' + 10; };
    auto octet = [&](std::size_t i) { return chiffre(hex[i]) * 16 + chiffre(hex[i + 1]); };
    return {octet(1), octet(3), octet(5)};
}

// The nearest colour of the 256-colour terminals' 6 x 6 x 6 cube, for terminals that have no
// colours of their own choosing.
constexpr std::int32_t couleur_256(std::string_view hex) {
    const t_rvb c = rvb(hex);
    auto niveau = [](std::int32_t x) {
        // The cube's levels are 0, 95, 135, 175, 215, 255.
        return x < 48 ? 0 : x < 115 ? 1 : (x - 35) / 40;
    };
    return 16 + 36 * niveau(c.r) + 6 * niveau(c.v) + niveau(c.b);
}
static_assert(couleur_256("#000000") == 16 && couleur_256("#FFFFFF") == 231);

// Whether a staircase's end cell in `rotation` slopes up to the left: the rotations whose second
// word is GAUCHE (1, 3 and 5) do, the others (2, 4, 6) up to the right.
constexpr bool monte_a_gauche(std::int32_t rotation) { return rotation % 2 == 1; }
