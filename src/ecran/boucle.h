// The game's loop: each key run through the pilot, a click on the board or the panel, the
// success of a challenge and what it leaves on the message line, until the player goes.
#pragma once

#include "etat_ecran.h"

// How a game at the screen ended: the player went, or goes back to the list of challenges.
enum class t_fin_de_partie { partir, liste };

// Draws, reads a key and runs it, until the player goes, goes back to the list, SIGTERM comes or
// the terminal is lost.
t_fin_de_partie jouer_la_partie(t_ecran &e);
