// The whole screen, drawn again from the state after every key: the game, the help or the pack's
// list, the message line and the key lines under it; in too small a window only its notice.
#pragma once

#include "etat_ecran.h"

#include <string>
#include <vector>

// Draws the screen for `e` and shows it; a terminal that cannot be written sets `e.perdu`.
void dessiner(t_ecran &e);

// The message as its two lines show it: cut to the width, a line break in it starting the second.
std::vector<std::string> lignes_du_message(const t_ecran &e);

// Whether the message takes the preview's line: a long one, at the smallest sizes.
bool message_sur_l_apercu(const t_ecran &e);
