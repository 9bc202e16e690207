// The bookkeeping of a move: what each answer of a turn writes into the record. The dialogue's
// prompts and the session's moves both go through it, so that a move leaves the same record
// whichever front end made it.
#pragma once

#include "board/board.h"
#include "state/state.h"

#include <cstdint>

// The answers one by one, each as its prompt stores it. None checks its answer: the caller has
// decided what to do with a refused one.

// The mode menu's answer, stored; 0 and 1 become the mode, 2 resets the game (the level kept),
// 3 and 4 (read or save a file) change nothing else.
void repondre_menu(t_jeu &j, std::int32_t choix);
// The level typed before a save in piece-choice mode.
void repondre_niveau(t_jeu &j, std::int32_t niveau);
// Remove (0) or add (1).
void repondre_action(t_jeu &j, std::int32_t choix);
void repondre_piece(t_jeu &j, std::int32_t piece);
// The chosen piece's rotation: the one answered for a staircase; the others are asked nothing
// and get R_AUCUNE.
void repondre_rotation(t_jeu &j, std::int32_t rotation);
// Before the column is asked: the chosen piece's footprint in the chosen rotation, kept in its
// record whatever the answer.
t_empreinte preparer_colonne(t_jeu &j);
// The column accepted: the piece takes the attempt's rotation and column, and is laid or refused.
t_pose repondre_colonne(t_jeu &j, std::int32_t colonne);

// Whole moves, as the answers of the one turn that makes each: the menu's answer that keeps the
// mode, then what the move asks. Each does exactly what those answers do, refusal included.
t_pose coup_poser(t_jeu &j, std::int32_t piece, std::int32_t rotation, std::int32_t colonne);
t_refus_retrait coup_retirer(t_jeu &j, std::int32_t piece);
// The menu's 1 from piece-choice mode, and its 2.
void coup_mode_jeu(t_jeu &j);
void coup_reinitialiser(t_jeu &j);
// The menu's 4, and in piece-choice mode the level, as a save stores them before writing.
void coup_enregistrer(t_jeu &j, std::int32_t niveau);
