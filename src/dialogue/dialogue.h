// The console dialogue: the turn and its five prompts, the messages of the rules and of the file
// operations, the pictures on standard output, and the command line that starts it all.
#pragma once

#include "statefile/fichier_xml.h"

#include <cstdint>
#include <string_view>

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

// The whole program: the options, then the dialogue. The exit status.
int programme(int argc, const char *const *argv);

// A command line that is wrong: the reason, a blank line and the usage on standard error; the
// exit status, 2.
int erreur_de_commande(std::string_view pourquoi);
