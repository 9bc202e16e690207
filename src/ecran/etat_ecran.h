// The screen's state: what the game, the prompts and the pack's list share from one key to the
// next. A value that the entry point owns and hands to everything that works on it.
#pragma once

#include "progres.h"
#include "session/pilote.h"
#include "state/state.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include <ncurses.h>

// How a piece looks at this terminal.
struct t_allure {
    attr_t fond = A_REVERSE;         // its cells' fill
    std::string_view motif = " ";    // the fill's character
    attr_t nom = A_REVERSE | A_BOLD; // its short name, and the lines where another piece touches
    attr_t trait = A_NORMAL;         // its colour alone: a staircase's slope
    attr_t fantome = A_DIM;          // its ghost
};

struct t_ecran {
    t_pilote pilote;
    std::string message = "Bienvenue : ? affiche l'aide.";
    std::array<t_allure, NOMBRE_PIECES> allures{};
    attr_t silhouette = A_BOLD;
    bool aide = false;
    bool question = false;   // a question waits for o or n: shown even in too small a window
    bool saisie = false;     // a line is being typed on the message line
    bool interrompu = false; // Ctrl-C came during a prompt: quitting follows
    bool perdu = false;      // the terminal could not be written
    std::size_t debut_saisie = std::string::npos; // in a prompt with an answer offered: where
    std::size_t fin_saisie = 0;                   // the offer lies in the message, to show it
    std::string nom_fichier; // the file opened or last saved: what a save offers
    int clic_y = -1, clic_x = -1;
    // The challenges.
    t_progres progres;
    std::vector<std::string> codes_du_pack; // by number less one
    bool liste = false;                     // the pack's list is on the screen
    std::int32_t choisi = 1;                // the challenge under the list's cursor
    std::string chiffres;                   // a number being typed in the list
};

// The game as it is now.
inline const t_jeu &jeu_affiche(const t_ecran &e) { return e.pilote.session.jeu(); }
