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

// `plateau --defi --jour [DATE]`: the challenge of the day `jour`, played alone. The exit
// status, as above.
int jouer_le_defi_du_jour_a_l_ecran(const t_date &jour);

// `plateau --creer [FICHIER]`: the workshop, where a player makes a challenge, from the state
// saved in `fichier` (or nullptr: the start state). The exit status, as for --ecran.
int creer_a_l_ecran(const char *fichier);
