// The full-screen game at a terminal (plateau --ecran [FICHIER]), a front end over the session.
#pragma once

// The whole of `plateau --ecran`: `fichier` (or nullptr) is the saved state to start from. The
// exit status: 0 once the player quits, 1 when the file is refused, 2 without a full-screen
// terminal.
int jouer_a_l_ecran(const char *fichier);

// `plateau --defi [DEFI]`: the challenge named (a file or a code) played full screen, or without
// one the list of the challenges that come with the game. The exit status, as above.
int jouer_un_defi_a_l_ecran(const char *defi);
