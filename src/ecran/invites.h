// The prompts on the message line: a line typed (a file's name, a level), a question answered
// by o or n, or the pilot's with its own answers; and what asks them: leaving, saving, opening.
#pragma once

#include "etat_ecran.h"

#include <string>
#include <string_view>

enum class t_choix { oui, non, interrompu };
enum class t_reponse { donnee, annulee, interrompue };

// A line typed on the message line after `question`, starting from `reponse`, which is offered:
// Enter keeps it, typing replaces it, Backspace or → edits it. Escape cancels; Ctrl-C cancels
// and asks to quit (`e.interrompu`).
t_reponse demander(t_ecran &e, std::string_view question, std::string &reponse);

// A question answered by o or n (or Escape); Ctrl-C, which asks to quit, answers too.
t_choix confirmer(t_ecran &e, std::string_view question);

// A question of the pilot's, asked in its own words: Entrée (or o) gives the answer that goes on,
// Escape the one that keeps things as they are; Ctrl-C, which asks to quit, answers too.
t_choix poser_la_question(t_ecran &e, t_question q);

// Whether the player may go now: at once when nothing would be lost, else once confirmed, by o
// or by a second Ctrl-C.
bool partir(t_ecran &e);

// The save: the file's name (the last one offered, never a challenge's own), the level in
// piece-choice mode, then the pilot's save; what became of it on the message line.
void demander_l_enregistrement(t_ecran &e);

// A saved state opened by its name; what became of it on the message line.
void demander_l_ouverture(t_ecran &e);
