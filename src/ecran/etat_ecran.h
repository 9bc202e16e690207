// The screen's state: what the game, the prompts and the pack's list share from one key to the
// next. A value that the entry point owns and hands to everything that works on it.
#pragma once

#include "defis/defis.h"
#include "mon_pack.h"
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

// What the list shows of a challenge besides what the player did: what the search says of it.
struct t_fiche {
    std::int32_t palier = 0; // its tier, 1..5
    std::int32_t par = 0;    // its fewest drops
};

struct t_ecran {
    t_pilote pilote;
    std::string message = "Bienvenue : ? affiche l'aide.";
    std::array<t_allure, NOMBRE_PIECES> allures{};
    attr_t silhouette = A_BOLD;
    // What the list shows of the player's wins: still to do, solved, at the par, without fault.
    std::array<attr_t, 4> mentions{A_DIM, A_NORMAL, A_BOLD, A_BOLD | A_UNDERLINE};
    // The help's page in sight: 0 none, 1 the keys that serve here, 2 the pieces and the rules.
    std::int32_t aide = 0;
    bool question = false;   // a question waits for o or n: shown even in too small a window
    bool saisie = false;     // a line is being typed on the message line
    bool interrompu = false; // Ctrl-C came during a prompt: quitting follows
    bool perdu = false;      // the terminal could not be written
    std::size_t debut_saisie = std::string::npos; // in a prompt with an answer offered: where
    std::size_t fin_saisie = 0;                   // the offer lies in the message, to show it
    std::string nom_fichier; // the file opened or last saved: what a save offers
    int clic_y = -1, clic_x = -1;
    // The challenges: the pack whose list the screen shows (empty for a challenge played alone),
    // what the search says of each of its challenges, and the list's cursor.
    t_progres progres;
    t_fichier_mon_pack mon_pack;
    t_pack pack;
    std::vector<t_fiche> fiches; // by number less one
    bool liste = false;          // the pack's list is on the screen
    t_liste curseur_liste;
    std::int32_t haut_de_liste = 1; // the first entry the list shows: it scrolls
};

// The game as it is now.
inline const t_jeu &jeu_affiche(const t_ecran &e) { return e.pilote.session.jeu(); }
