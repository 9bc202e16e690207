// The full-screen game at a terminal (plateau --ecran [FICHIER]), a front end over the session.
#pragma once

// The whole of `plateau --ecran`: `fichier` (or nullptr) is the saved state to start from. The
// exit status: 0 once the player quits, 1 when the file is refused, 2 without a full-screen
// terminal.
int jouer_a_l_ecran(const char *fichier);
