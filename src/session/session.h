// One game over the global record, as the front ends drive it: the moves that the dialogue's
// answers make, each with the reason when the rules refuse it, undo and redo, saving and opening.
#pragma once

#include "board/plateau.h"
#include "state/jeu.h"
#include "statefile/fichier_xml.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

// Starts a game from the start state, with nothing to undo and nothing to save (the level kept).
void session_commencer();

// The pieces that the piece prompt offers now for adding (`ajout`) or removing, by id.
std::array<bool, NOMBRE_PIECES> session_pieces_offertes(bool ajout);

// Where `piece` dropped in `rotation` at column `colonne` would rest, and its cells, or why it
// cannot be: what session_poser would do. A piece that cannot turn ignores `rotation`.
t_pose session_apercu(std::int32_t piece, std::int32_t rotation, std::int32_t colonne);

// The moves. Each changes the record exactly as the dialogue's answers for it do, and becomes a
// step to undo; a refused move changes nothing.
// A drop: the menu's answer that keeps the mode, 1 for add, the piece, its rotation for a
// staircase, the column.
t_pose session_poser(std::int32_t piece, std::int32_t rotation, std::int32_t colonne);
// A removal: the menu's answer that keeps the mode, 0 for remove, the piece.
t_refus_retrait session_retirer(std::int32_t piece);
// The menu's 1 from piece-choice mode; false (nothing done) in game mode already.
bool session_mode_jeu();
// The menu's 2: the start state, the level kept.
void session_reinitialiser();

// Undo gives back the whole record as it was before the last step; redo takes the step again.
// False when there is nothing to undo or redo. The last 1,024 steps can be undone.
bool session_annuler();
bool session_retablir();
bool session_peut_annuler();
bool session_peut_retablir();

// Whether the record changed since the game started, or was last saved or opened.
bool session_modifiee();

// The menu's 4: the name, then in piece-choice mode the level (`niveau`, ignored in game mode),
// through the writer that never loses the old file. Done once the file is written; the record
// keeps the answers either
// way, as the dialogue's does.
t_resultat_ecriture session_enregistrer(std::string_view nom_fichier, std::int32_t niveau);

// Takes a saved state as the game's: the strict loader's rules and refusals, the board rebuilt
// from the pieces, in-game mode when a piece of play lies on it. A step to undo. On refusal,
// `refus` says at which line and why, and the record stays as it was.
bool session_ouvrir_fichier(std::string_view nom_fichier, t_refus &refus);
bool session_ouvrir_octets(std::string_view octets, t_refus &refus);

// Opening a record that a front end kept for itself (the page, between visits): the saved state
// as for opening it, then the mode (game mode stays game mode even with no piece of play on the
// board) and the menu's last answer as they were. A step to undo, not a change to save.
bool session_reprendre(std::string_view octets, std::int32_t etat_jeu, std::int32_t choix_mode,
                       t_refus &refus);

// The state file's text for the record as it is: what a save would write.
std::string_view session_texte_etat();

// The pictures of the record as it is.
std::string session_image_svg();
std::string session_dessin(bool en_couleur);
