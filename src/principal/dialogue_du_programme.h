// The described dialogue as the program starts it, from the start state or a saved state, and
// the status a run ends with: what the command line and the page's console view share.
#pragma once

// The dialogue from `fichier` (nullptr: the start state), or with `image` the picture of that
// state on standard output; the exit status.
int lancer_le_dialogue(const char *fichier, bool image);

// Output that could not be written is a failure of the whole run, told on standard error: the
// status to end with.
int statut_final(int statut);
