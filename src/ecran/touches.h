// Reading keys and the mouse: the next key as one code, whether ncurses knew its sequence or
// not, Ctrl-C and clicks among them; and the names that the table of commands gives keys.
#pragma once

#include "etat_ecran.h"

#include <string>

#include <ncurses.h>

// Keys apart from characters come after the characters' range; so do the program's own events.
constexpr wint_t code_de(int touche_ncurses) {
    return static_cast<wint_t>(0x110000 + touche_ncurses);
}
inline constexpr wint_t CTRL_C = 3;
inline constexpr wint_t ECHAP = 27;
inline constexpr wint_t CLIC = code_de(KEY_MOUSE);              // its cell in t_ecran::clic_*
inline constexpr wint_t TOUCHE_INCONNUE = code_de(KEY_MAX + 1); // a sequence that names no key

// The next key; false once SIGTERM asks to stop or the terminal is lost (`e.perdu`). Ctrl-C
// comes as the key CTRL_C, whether the terminal sends it as a signal or as its byte; a click as
// CLIC, its cell in e.clic_*. A resize draws the screen again.
bool touche(t_ecran &e, wint_t &t);

// Enter, whichever of its codes the terminal sends.
bool est_entree(wint_t t);

// A key as the table of commands names it; empty for one that it has no name for.
std::string nom_de_touche(wint_t t);
