// Dropping pieces onto the board and taking them off, and the footprint that both go by.
#pragma once

#include "state/jeu.h"

#include <cstdint>

struct t_empreinte {
    std::int32_t largeur; // columns
    std::int32_t hauteur; // rows
};

constexpr bool est_debout(std::int32_t rotation) {
    return rotation == R_HAUT_GAUCHE || rotation == R_HAUT_DROITE;
}

// The rectangle that a piece covers in a rotation. A staircase in any rotation but the two
// upright ones lies flat; the other pieces do not look at the rotation.
constexpr t_empreinte empreinte(std::int32_t piece, std::int32_t rotation) {
    switch (piece) {
    case ID_CUBE:
    case ID_CUBE_AVEC_APPENDICE_1:
    case ID_CUBE_AVEC_APPENDICE_2:
        return {1, 1};
    case ID_PETIT_ESCALIER_1:
    case ID_PETIT_ESCALIER_2:
        return est_debout(rotation) ? t_empreinte{1, 2} : t_empreinte{2, 1};
    case ID_GRAND_ESCALIER:
        return est_debout(rotation) ? t_empreinte{1, 3} : t_empreinte{3, 1};
    default:
        return {1, 2};
    }
}

// Landing row of a column: 0..5, -1 when its top cell is occupied, -2 when the topmost occupied
// cell holds the knight or the princess.
std::int32_t test_ligne_vide(std::int32_t colonne_a_tester);

// Lays jeu.action.choix_piece in choix_rotation at choix_position_colonne, or refuses it.
void update_matrice();

// Whether jeu.action.choix_piece may come off: 1, or -1 (starting piece in game), -2 (not on the
// board), -3 (something lies directly above it).
std::int32_t test_retrait_piece();

// Empties the chosen piece's cells and forgets its position.
void update_matrice_retrait_piece();

// One removal attempt for the chosen piece: takes it off or prints why not.
void retrait_piece();
