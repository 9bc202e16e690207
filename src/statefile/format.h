// The layout of the state file, which the writer and the reader of saved states both follow.
#pragma once

#include "state/state.h"

#include <array>
#include <cstdint>
#include <string_view>

// One element of a piece block: its tag and the field it holds (nullptr for the name, the only
// field that is text).
struct t_element_piece {
    std::string_view balise;
    std::int32_t t_piece::*champ;
};

// In the order of the fields of t_piece.
inline constexpr std::array<t_element_piece, 12> elements_piece = {{
    {"id", &t_piece::id},
    {"nom", nullptr},
    {"rotation", &t_piece::rotation},
    {"rotation_possible", &t_piece::rotation_possible},
    {"dans_le_jeu", &t_piece::dans_le_jeu},
    {"piece_de_depart", &t_piece::piece_de_depart},
    {"colonne", &t_piece::colonne},
    {"ligne", &t_piece::ligne},
    {"largeur", &t_piece::largeur},
    {"hauteur", &t_piece::hauteur},
    {"piece_solution", &t_piece::piece_solution},
    {"priorite_solution", &t_piece::priorite_solution},
}};

struct t_element_action {
    std::string_view balise;
    std::int32_t t_action::*champ;
};

// In the order of the fields of t_action.
inline constexpr std::array<t_element_action, 5> elements_action = {{
    {"choix_piece", &t_action::choix_piece},
    {"choix_rotation", &t_action::choix_rotation},
    {"choix_position_colonne", &t_action::choix_position_colonne},
    {"choix_mode_de_jeu", &t_action::choix_mode_de_jeu},
    {"choix_enlever_ou_ajouter_piece", &t_action::choix_enlever_ou_ajouter_piece},
}};

// "<jeu>"; for each piece its level line, its opening tag, its elements and its closing tag;
// "<action>", its elements, "</action>"; "</jeu>" without a line end after it.
inline constexpr std::int32_t LIGNES_PAR_PIECE =
    3 + static_cast<std::int32_t>(elements_piece.size());
inline constexpr std::int32_t PREMIERE_LIGNE_ACTION = 2 + NOMBRE_PIECES * LIGNES_PAR_PIECE;
inline constexpr std::int32_t NOMBRE_LIGNES =
    PREMIERE_LIGNE_ACTION + 2 + static_cast<std::int32_t>(elements_action.size());
static_assert(NOMBRE_LIGNES == 159);

// Line numbers, from 1, of the level before piece i and of element e of piece i.
constexpr std::int32_t ligne_niveau(std::int32_t i) { return 2 + i * LIGNES_PAR_PIECE; }
constexpr std::int32_t ligne_element_piece(std::int32_t i, std::int32_t e) {
    return ligne_niveau(i) + 2 + e;
}
constexpr std::int32_t ligne_element_action(std::int32_t e) {
    return PREMIERE_LIGNE_ACTION + 1 + e;
}

// Index of an element by its field, for naming the line of a rule broken by that field.
constexpr std::int32_t element_de(std::int32_t t_piece::*champ) {
    for (std::size_t e = 0; e < elements_piece.size(); ++e) {
        if (elements_piece[e].champ == champ) {
            return static_cast<std::int32_t>(e);
        }
    }
    return -1;
}
constexpr std::int32_t element_de(std::int32_t t_action::*champ) {
    for (std::size_t e = 0; e < elements_action.size(); ++e) {
        if (elements_action[e].champ == champ) {
            return static_cast<std::int32_t>(e);
        }
    }
    return -1;
}
// The one element of a piece that is text.
inline constexpr std::int32_t ELEMENT_NOM =
    element_de(static_cast<std::int32_t t_piece::*>(nullptr));
