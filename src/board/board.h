// Dropping pieces onto the board and taking them off: pure decisions that say why, the
// operations that lay and lift a piece in a record, and rebuilding a board from its pieces.
#pragma once

#include "state/state.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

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

// One cell that a piece fills, with the code that it gets.
struct t_case {
    std::int32_t ligne;
    std::int32_t colonne;
    std::int32_t code;
};

// The cells of a piece lying in `rotation` from (`ligne`, `colonne`): its footprint, each cell
// with its code; a staircase's end cell carries the code that bears the rotation's name.
struct t_cellules {
    std::int32_t nombre = 0;
    std::array<t_case, 3> cases{};
    std::int32_t bout = -1; // index of a staircase's end cell in `cases`; -1 for other pieces
};
t_cellules cellules(std::int32_t piece, std::int32_t rotation, std::int32_t colonne,
                    std::int32_t ligne);

// Why a drop is refused.
enum class t_refus_pose : std::int32_t {
    aucun = 0,
    hors_plateau,      // the column or the rotation is impossible for the piece
    colonne_pleine,    // a column it covers has its top cell occupied
    sur_chevalier,     // it would lie on the knight
    sur_princesse,     // it would lie on the princess
    trop_haut,         // it would reach above the top row
    equilibre,         // a lying small staircase would rest on its end cell alone
    grand_sur_un_bord, // the lying large staircase would rest on one outer column alone
    deja_pose,         // the piece is on the board already
    pas_dans_ce_mode,  // the mode does not lay this kind of piece
};

// What a drop would do: where the piece comes to rest and the cells that it fills, or why not.
struct t_pose {
    t_refus_pose refus = t_refus_pose::aucun;
    std::int32_t ligne = -1; // the resting row
    t_cellules cellules;
};

// Landing row of a column of `matrice`: 0..5, -1 when its top cell is occupied, -2 when the
// topmost occupied cell holds the knight or the princess.
std::int32_t ligne_d_arrivee(const t_matrice &matrice, std::int32_t colonne);

// Drops `piece` in `rotation` with its leftmost cell in column `c` onto `matrice`, as the rules
// have it. Reads the board alone; changes and prints nothing.
t_pose decider_pose(const t_matrice &matrice, std::int32_t piece, std::int32_t rotation,
                    std::int32_t c);

// Why taking a piece off is refused; the refusals keep the codes that test_retrait_piece gives.
enum class t_refus_retrait : std::int32_t {
    aucun = 0,
    piece_de_depart_en_jeu = -1,
    pas_sur_le_plateau = -2,
    piece_dessus = -3,
};

// Whether `p` may come off `matrice` in mode `etat_jeu`. Changes and prints nothing.
t_refus_retrait decider_retrait(const t_matrice &matrice, const t_piece &p, std::int32_t etat_jeu);

// Whether the piece prompt offers `p` for adding (`ajout`) or removing in mode `etat_jeu`: pieces
// off the board to add, on it to remove, starting pieces in piece-choice mode, the others in game.
constexpr bool piece_offerte(const t_piece &p, std::int32_t etat_jeu, bool ajout) {
    const std::int32_t dans_le_jeu = ajout ? NON : OUI;
    const std::int32_t depart = etat_jeu == ETAT_JEU_CHOIX_PIECE ? OUI : NON;
    // Both compares, without a branch: the prompt asks this of every piece at every turn.
    return (p.dans_le_jeu == dans_le_jeu) & (p.piece_de_depart == depart);
}

// One short French sentence (UTF-8) for each refusal, for the front ends; empty for `aucun`.
std::string_view phrase(t_refus_pose refus);
std::string_view phrase(t_refus_retrait refus);

// The row in which `piece`, dropped in `rotation` with its leftmost cell in column `c`, comes to
// rest on `matrice`; a negative number when it is refused. Changes nothing.
std::int32_t ligne_de_repos(const t_matrice &matrice, std::int32_t piece, std::int32_t rotation,
                            std::int32_t c);

// Writes into `matrice` the codes of the piece lying in `rotation` from (`ligne`, `c`); the
// cells must be free.
void ecrire_cellules(t_matrice &matrice, std::int32_t piece, std::int32_t rotation, std::int32_t c,
                     std::int32_t ligne);

// Empties the cells of a piece on the board, as its position fields give them.
void effacer_cellules(t_matrice &matrice, const t_piece &p);

// Drops `piece` in `rotation` with its leftmost cell in column `c` onto `j`'s board as the rules
// have it, or refuses it; says which. Laid, the piece is on the board at its resting row, in that
// rotation and column.
t_pose poser_piece(t_jeu &j, std::int32_t piece, std::int32_t rotation, std::int32_t c);

// Empties the cells of `piece` on `j`'s board and forgets its position.
void lever_piece(t_jeu &j, std::int32_t piece);

// Takes `piece` off `j`'s board when the rules allow it, and says why not otherwise.
t_refus_retrait retirer_piece(t_jeu &j, std::int32_t piece);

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
// exactly where its record says. Reads `j.piece`, writes `j.matrice_etat`.
t_reconstruction reconstruire_plateau(t_jeu &j);
