// Taking the terminal full screen and giving it back.
#include "terminal.h"

#include "allures.h"
#include "console/console.h"

#include <cstdio>
#include <cstdlib>

#include <ncurses.h>
#include <termios.h>
#include <unistd.h>

volatile std::sig_atomic_t fin_demandee = 0;
volatile std::sig_atomic_t interruption = 0;

namespace {

void noter_fin(int s) { fin_demandee = s; }
void noter_interruption(int) { interruption = 1; }

// A sequence for the terminal that ncurses has no call for, written at once: putp goes through
// the C library's buffer, which ncurses does not flush.
bool envoyer(const char *sequence) { return putp(sequence) != ERR && std::fflush(stdout) == 0; }

// Ctrl-C read as its byte, in its place among the keys: as a signal it may be seen only after
// the keys typed behind it (a quick Ctrl-C then o would open a file, then ask to quit), and the
// terminal throws away what was typed before it. Ctrl-Z and the quit key keep their signals.
// Saved as the program's mode, so that coming back from a suspension keeps it; endwin gives back
// the user's own. Where it cannot be done, the signal still comes as the key.
void sans_signal_pour_ctrl_c() {
    termios modes{};
    if (tcgetattr(0, &modes) != 0) {
        return;
    }
    modes.c_cc[VINTR] = _POSIX_VDISABLE;
    if (tcsetattr(0, TCSANOW, &modes) == 0) {
        def_prog_mode();
    }
}

} // namespace

void dire_sur_erreur(const std::string &texte) { ecrire_erreur(texte_local(texte)); }

bool terminal_plein_ecran(std::string_view option) {
    const char *sorte = std::getenv("TERM");
    if (isatty(0) == 1 && isatty(1) == 1 && sorte != nullptr && *sorte != '\0' &&
        std::string_view(sorte) != "dumb") {
        return true;
    }
    ecrire_erreur(texte_du_programme("plateau: " + std::string(option) +
                                     " demande un terminal plein écran sur l'entrée et la sortie "
                                     "standard (TERM ni vide ni dumb)\n"));
    return false;
}

bool ouvrir_l_ecran(t_ecran &e) {
    struct sigaction fin {};
    fin.sa_handler = &noter_fin;
    sigemptyset(&fin.sa_mask);
    struct sigaction interrompre = fin;
    interrompre.sa_handler = &noter_interruption;
    if (sigaction(SIGTERM, &fin, nullptr) != 0 || sigaction(SIGINT, &interrompre, nullptr) != 0 ||
        initscr() == nullptr) {
        ecrire_erreur(texte_du_programme("plateau: le terminal ne permet pas le plein écran\n"));
        return false;
    }
    cbreak();
    noecho();
    nonl();
    sans_signal_pour_ctrl_c();
    keypad(stdscr, TRUE);
    set_escdelay(25);
    timeout(200);
    curs_set(0);
    // Every button's events, those passed over too: ncurses would otherwise wait on, reading,
    // after one it was not asked for.
    if (mousemask(ALL_MOUSE_EVENTS, nullptr) != 0) {
        mouseinterval(0); // a press is a click at once: no wait to tell it from a double click
        // Reports in SGR's encoding, which every column can be told in, whatever the terminal's
        // description asks for; both encodings are read.
        if (!envoyer("\033[?1006h")) {
            e.message = "La souris ne pourra peut-être pas servir.";
        }
    }
    preparer_allures(e);
    return true;
}

int fermer_l_ecran(const t_ecran &e) {
    const bool souris_rendue = envoyer("\033[?1006l");
    const bool rendu = endwin() != ERR && souris_rendue;
    if (fin_demandee != 0) {
        return 128 + fin_demandee;
    }
    if (!rendu || e.perdu) {
        dire_sur_erreur("plateau: le terminal n'a pas pu etre ecrit jusqu'au bout\n");
        return 1;
    }
    return 0;
}
