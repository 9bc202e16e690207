// Dropping pieces onto the board and taking them off, and the footprint that both go by.
#pragma once

#include "state/jeu.h"

#include <cstdint>
#include <string>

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

// Why a drop is refused: most refusals are silent; a lying small staircase that would rest on
// its end cell alone is refused with the balance message.
inline constexpr std::int32_t REFUS_SILENCIEUX = -1;
inline constexpr std::int32_t REFUS_EQUILIBRE = -2;

// The row in which `piece`, dropped in `rotation` with its leftmost cell in column `c`, comes to
// rest on the board as it is, or REFUS_SILENCIEUX or REFUS_EQUILIBRE. Changes and prints nothing.
std::int32_t ligne_de_repos(std::int32_t piece, std::int32_t rotation, std::int32_t c);

// Writes the codes of the piece lying in `rotation` from (`ligne`, `c`); the cells must be free.
void ecrire_cellules(std::int32_t piece, std::int32_t rotation, std::int32_t c, std::int32_t ligne);

// Lays jeu.action.choix_piece in choix_rotation at choix_position_colonne, or refuses it.
void update_matrice();

// Whether jeu.action.choix_piece may come off: 1, or -1 (starting piece in game), -2 (not on the
// board), -3 (something lies directly above it).
std::int32_t test_retrait_piece();

// Empties the chosen piece's cells and forgets its position.
void update_matrice_retrait_piece();

// One removal attempt for the chosen piece: takes it off or prints why not.
void retrait_piece();

// What rebuilding the board from the piece records found.
struct t_reconstruction {
    std::int32_t resultat;        // 1 rebuilt, -1 refused
    std::int32_t piece;           // the piece at fault
    std::int32_t t_piece::*champ; // the field of its record that cannot be
    std::string raison;           // why, in French
};

// Checks that the position fields of every piece are what the dialogue could have left, fills
// the board from the records of the pieces on it, each cell with the code that placement writes,
// and checks that placements alone could have built it: starting pieces first, each landing
// exactly where its record says. Reads `jeu.piece`, writes `jeu.matrice_etat`.
t_reconstruction reconstruire_plateau();
