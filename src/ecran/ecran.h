// The full-screen game at a terminal (plateau --ecran [FICHIER]), a front end over the session.
#pragma once

#include "defis/defis.h"

// The whole of `plateau --ecran`: `fichier` (or nullptr) is the saved state to start from. The
// exit status: 0 once the player quits, 1 when the file is refused, 2 without a full-screen
// terminal.
int jouer_a_l_ecran(const char *fichier);

// `plateau --defi [DEFI]`: what choisir_les_defis made of DEFI, played full screen: a challenge
// alone, or a pack (the one that comes with the game, a folder of challenges, a pack file) with
// its list, its next challenge and its progress; a number of the pack that comes with the game
// opens that pack at its challenge. The exit status: 0 once the player quits, 2 without a
// full-screen terminal.
int jouer_des_defis_a_l_ecran(const t_defis_choisis &choix);
