// The terminal taken full screen and given back as it was: its checks, its modes, the mouse, the
// signals; and the two flags that those signals set, which the reading of keys looks at.
#pragma once

#include "etat_ecran.h"

#include <csignal>
#include <string>
#include <string_view>

// SIGTERM ends the game at once (the signal's number); SIGINT, which the terminal sends for
// Ctrl-C where it still does, comes as a key.
extern volatile std::sig_atomic_t fin_demandee;
extern volatile std::sig_atomic_t interruption;

// One line on standard error, in the terminal's character set.
void dire_sur_erreur(const std::string &texte);

// Whether standard input and output are a terminal that can be taken full screen (TERM neither
// empty nor dumb); said on standard error when not, naming `option`.
bool terminal_plein_ecran(std::string_view option);

// The terminal taken full screen, the signals' handlers set, the mouse asked for, the looks
// prepared into `e`; false, said on standard error, when it cannot be.
bool ouvrir_l_ecran(t_ecran &e);

// The terminal given back as it was; the exit status: 128 + the signal after SIGTERM, 1 when
// the terminal could not be written to the end, else 0.
int fermer_l_ecran(const t_ecran &e);
