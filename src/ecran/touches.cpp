// The keys and the mouse's reports, read through ncurses and past what it does not decode.
#include "touches.h"

#include "dessin.h"
#include "terminal.h"

#include <array>
#include <cwchar>

#include <poll.h>

namespace {

// A click as ncurses decoded it: a press of the first button.
bool clic_de_ncurses(t_ecran &e) {
    MEVENT m;
    if (getmouse(&m) != OK || (m.bstate & (BUTTON1_PRESSED | BUTTON1_CLICKED)) == 0) {
        return false;
    }
    e.clic_y = m.y;
    e.clic_x = m.x;
    return true;
}

// A mouse report's button byte: a press of the first button, no motion, no wheel.
bool appui_premier_bouton(int b) { return (b & 0x63) == 0; }

// After ESC [ <: a report in the SGR encoding, "b;x;y" then M for a press or m for a release.
// False for what is passed over (a release, another button, a motion).
bool souris_sgr(t_ecran &e, wint_t &t) {
    std::array<int, 3> v{};
    std::size_t k = 0;
    for (int n = 0; n < 24; ++n) {
        wint_t c = 0;
        if (get_wch(&c) != OK) {
            break;
        }
        if (c >= '0' && c <= '9') {
            v[k] = v[k] < 100000 ? v[k] * 10 + static_cast<int>(c - '0') : v[k];
        } else if (c == ';' && k < 2) {
            ++k;
        } else if ((c == 'M' || c == 'm') && k == 2) {
            if (c == 'm' || !appui_premier_bouton(v[0])) {
                return false;
            }
            e.clic_x = v[1] - 1;
            e.clic_y = v[2] - 1;
            t = CLIC;
            return true;
        } else {
            break;
        }
    }
    t = TOUCHE_INCONNUE;
    return true;
}

// After ESC [ M: a report in the older encoding, three bytes of the button and the cell, each
// plus 32.
bool souris_x10(t_ecran &e, wint_t &t) {
    std::array<wint_t, 3> v{};
    for (wint_t &c : v) {
        if (get_wch(&c) != OK || c < 32 || c > 255) {
            t = TOUCHE_INCONNUE;
            return true;
        }
    }
    if (!appui_premier_bouton(static_cast<int>(v[0]) - 32)) {
        return false;
    }
    e.clic_x = static_cast<int>(v[1]) - 33;
    e.clic_y = static_cast<int>(v[2]) - 33;
    t = CLIC;
    return true;
}

// After Escape, what ncurses left to read: a mouse report in the encoding that the terminal's
// description does not name (where it names the older one, a terminal that reports in SGR's
// anyway must not have its report taken for keys), another sequence that no key of it matches,
// or Escape itself. False for what is passed over.
bool apres_echap(t_ecran &e, wint_t &t) {
    struct t_delai {
        t_delai() { timeout(50); } // the rest of a sequence comes with it
        ~t_delai() { timeout(200); }
    } delai;
    wint_t c = 0;
    const int r = get_wch(&c);
    if (r == ERR) {
        t = ECHAP;
        return true;
    }
    if (r == KEY_CODE_YES) {
        ungetch(static_cast<int>(c));
        t = ECHAP;
        return true;
    }
    if (c == '[') {
        if (get_wch(&c) != OK) {
            t = TOUCHE_INCONNUE;
            return true;
        }
        if (c == '<') {
            return souris_sgr(e, t);
        }
        if (c == 'M') {
            return souris_x10(e, t);
        }
        // Another sequence: its parameters up to its final byte.
        for (int n = 0; n < 32 && (c < 0x40 || c > 0x7E); ++n) {
            if (get_wch(&c) != OK) {
                break;
            }
        }
        t = TOUCHE_INCONNUE;
        return true;
    }
    if (c == 'O') {
        // A keypad key that the description does not name, and its last byte; or Alt-O alone.
        if (get_wch(&c) == KEY_CODE_YES) {
            ungetch(static_cast<int>(c)); // Alt-O, then a key of its own
        }
        t = TOUCHE_INCONNUE;
        return true;
    }
    unget_wch(static_cast<wchar_t>(c));
    t = ECHAP;
    return true;
}

// Whether the terminal hung up: a read would then fail at once, every time.
bool entree_perdue() {
    pollfd p{0, POLLIN, 0};
    return poll(&p, 1, 0) > 0 && (p.revents & (POLLHUP | POLLERR | POLLNVAL)) != 0;
}

} // namespace

bool touche(t_ecran &e, wint_t &t) {
    for (;;) {
        if (fin_demandee != 0 || e.perdu) {
            return false;
        }
        if (interruption != 0) {
            interruption = 0;
            t = CTRL_C;
            return true;
        }
        const int r = get_wch(&t);
        if (r == ERR) {
            if (entree_perdue()) {
                e.perdu = true; // the terminal is gone: no key will ever come
                return false;
            }
            continue; // the wait timed out, or a signal cut it: look at the flags again
        }
        if (r == KEY_CODE_YES) {
            if (t == KEY_RESIZE) {
                // What the terminal kept of the old screen is not known: everything is drawn
                // again.
                clearok(curscr, TRUE);
                dessiner(e);
                continue;
            }
            if (t == KEY_MOUSE) {
                if (clic_de_ncurses(e)) {
                    t = CLIC;
                    return true;
                }
                continue;
            }
            t = code_de(static_cast<int>(t));
            return true;
        }
        if (t == ECHAP && !apres_echap(e, t)) {
            continue;
        }
        return true;
    }
}

bool est_entree(wint_t t) { return t == '\n' || t == '\r' || t == code_de(KEY_ENTER); }

std::string nom_de_touche(wint_t t) {
    switch (t) {
    case code_de(KEY_LEFT):
        return "Gauche";
    case code_de(KEY_RIGHT):
        return "Droite";
    case code_de(KEY_UP):
        return "Haut";
    case code_de(KEY_DOWN):
        return "Bas";
    case '\n':
    case '\r':
    case code_de(KEY_ENTER):
        return "Entrée";
    case ' ':
        return "Espace";
    case code_de(KEY_DC):
        return "Suppr";
    case ECHAP:
        return "Échap";
    case 0x12:
        return "Ctrl-R";
    case CTRL_C:
        return "Ctrl-C";
    default:
        break;
    }
    if (t < 0x20 || t >= 0x110000) {
        return {};
    }
    char octets[8];
    std::mbstate_t etat{};
    const std::size_t n = std::wcrtomb(octets, static_cast<wchar_t>(t), &etat);
    return n == static_cast<std::size_t>(-1) ? std::string() : std::string(octets, n);
}
