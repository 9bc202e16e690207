// The console dialogue: its record, the turn and its five prompts, the messages of the rules and
// of the file operations, the pictures on standard output.
#pragma once

#include "board/board.h"
#include "state/state.h"
#include "statefile/statefile.h"

#include <cstdint>
#include <string_view>

// The dialogue's game: the one record that its prompts read and write, all zeros until init.
extern t_jeu jeu;

// The operations of the dialogue's turn on `jeu`, each the core's own on that record.
// Resets `jeu`, its level kept.
void init();
// Landing row of a column of the board: 0..5, -1 (top cell occupied), -2 (knight or princess on
// top).
std::int32_t test_ligne_vide(std::int32_t colonne_a_tester);
// Lays jeu.action.choix_piece in choix_rotation at choix_position_colonne, or refuses it; says
// which, so that the column step can tell the user.
t_pose update_matrice();
// Whether jeu.action.choix_piece may come off: 1, or -1 (starting piece in game), -2 (not on the
// board), -3 (something lies directly above it).
std::int32_t test_retrait_piece();
// Empties the chosen piece's cells and forgets its position.
void update_matrice_retrait_piece();
// One removal attempt for the chosen piece: takes it off when the test allows it. The test's
// result, for the caller to tell the user.
std::int32_t retrait_piece();

// What a link returns when input has ended: the turn stops there, before its display.
inline constexpr std::int32_t FIN_ENTREE = -1;

// The links of a turn, in order. Each returns 1 to let the turn go on; anything else ends it.
std::int32_t action_choix_etat_jeu();
std::int32_t action_choix_enlever_ou_ajouter_piece();
std::int32_t action_choix_piece();
std::int32_t action_choix_rotation();
std::int32_t action_choix_position();

// The removal step: takes the chosen piece off, or prints why it may not come off.
void etape_retrait();

// Writes the state to the file named as typed: 1, or -1 after the message when it failed.
std::int32_t generation_fichier_xml(std::string_view nom_fichier);

// Prints every word of the file on a line of its own; `jeu` is not touched. 1 once the file is
// read to its end; -1 (after the message) when it cannot be opened or read.
std::int32_t chargement_fichier_xml(std::string_view nom_fichier);

// Prints the board, top row first, and the ten pieces: always 127 lines.
void affich_etat_jeu();

// Writes an SVG picture of the state to the output: the board from the side, the pieces on it
// drawn and named, those off it listed beside it, the level and the mode as the title.
void affich_image_svg();

// Whether each mode menu comes after a drawing of the board (--dessin).
extern bool dessin_actif;
// The drawing: six lines of two characters a cell, top row first, then the column numbers.
void affich_dessin_plateau(bool en_couleur);

// One turn: the chain of links, then the display. 0 when input ended during the turn, which then
// shows nothing more; else 1.
std::int32_t tour_de_jeu();

// Shows the state, then plays turns until input ends.
void jouer();

// Resets, then plays.
void partie();

// Takes the state saved in the file as the one to start from: the level, the pieces and the
// choices from the file, the board rebuilt from the pieces on it, in-game mode when a piece of
// play is on it. 1, or -1 with the line at fault and why the file cannot be that state.
std::int32_t ouvrir_etat(std::string_view nom_fichier, t_refus &refus);
