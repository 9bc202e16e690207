// Dropping pieces onto the board, taking them off, and the board's invariant.
#pragma once

#include <cstdint>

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

// 1 when the board and the piece records agree, else a negative code naming the first breach.
std::int32_t verifier_plateau();
