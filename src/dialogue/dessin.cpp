// The compact drawing of the board shown above each mode menu with --dessin: two characters a
// cell naming the piece there, top row first, in a colour a piece where colours may be used.
#include "dialogue.h"

#include "console/console.h"
#include "state/jeu.h"

#include <array>
#include <string_view>

bool dessin_actif = false;

namespace {

struct t_case_dessinee {
    std::string_view texte;   // two characters
    std::string_view couleur; // an ANSI sequence; empty for an empty cell
};

// A colour a piece, from the 256-colour palette: the neighbours on a board stay apart by
// lightness as well as by hue, and each cell also carries its name.
constexpr std::string_view COULEUR[NOMBRE_PIECES] = {
    "\x1b[1;38;5;196m", "\x1b[1;38;5;201m", "\x1b[1;38;5;226m", "\x1b[38;5;51m",
    "\x1b[38;5;33m",    "\x1b[38;5;46m",    "\x1b[38;5;28m",    "\x1b[38;5;208m",
    "\x1b[38;5;130m",   "\x1b[1;38;5;141m"};

// By cell code. A staircase's full cells name it (e1, e2, E); its end cell carries a slope mark
// after the rotation's second word, \ for GAUCHE and / for DROITE, and which staircase it ends.
// Where the end lies (top, left or right) shows from the full cells beside it.
constexpr std::array<t_case_dessinee, 29> CASES = {{
    {". ", ""},          {"Ch", COULEUR[0]},  {"Pr", COULEUR[1]},  {"Cu", COULEUR[2]},
    {"A1", COULEUR[3]},  {"A2", COULEUR[4]},  {"T1", COULEUR[5]},  {"T2", COULEUR[6]},
    {"e1", COULEUR[7]},  {"\\1", COULEUR[7]}, {"/1", COULEUR[7]},  {"\\1", COULEUR[7]},
    {"/1", COULEUR[7]},  {"\\1", COULEUR[7]}, {"/1", COULEUR[7]},  {"e2", COULEUR[8]},
    {"\\2", COULEUR[8]}, {"/2", COULEUR[8]},  {"\\2", COULEUR[8]}, {"/2", COULEUR[8]},
    {"\\2", COULEUR[8]}, {"/2", COULEUR[8]},  {"E ", COULEUR[9]},  {"\\E", COULEUR[9]},
    {"/E", COULEUR[9]},  {"\\E", COULEUR[9]}, {"/E", COULEUR[9]},  {"\\E", COULEUR[9]},
    {"/E", COULEUR[9]},
}};
static_assert(M_PETIT_ESCALIER_1_HAUT_GAUCHE == 9 && M_GRAND_ESCALIER_DROITE_DROITE == 28,
              "CASES is indexed by cell code, each end code's second word by its parity");

} // namespace

void affich_dessin_plateau(bool en_couleur) {
    for (std::int32_t ligne = TAILLE_PLATEAU - 1; ligne >= 0; --ligne) {
        // Six cells of two characters, their colours, the blanks between them.
        t_texte<TAILLE_PLATEAU * 32> texte;
        for (std::int32_t colonne = 0; colonne < TAILLE_PLATEAU; ++colonne) {
            const std::int32_t code = jeu.matrice_etat[ligne][colonne];
            const t_case_dessinee &c = code >= 0 && code < static_cast<std::int32_t>(CASES.size())
                                           ? CASES[code]
                                           : t_case_dessinee{"??", ""};
            if (colonne > 0) {
                texte.mettre(" ");
            }
            if (en_couleur && !c.couleur.empty()) {
                texte.mettre(c.couleur);
                texte.mettre(c.texte);
                texte.mettre("\x1b[0m");
            } else {
                texte.mettre(c.texte);
            }
        }
        std::string_view vue = texte.vue();
        while (vue.ends_with(' ')) { // empty cells at the end of a line leave no trailing blanks
            vue.remove_suffix(1);
        }
        ecrire(vue);
        ecrire("\n");
    }
    ecrire("0  1  2  3  4  5\n");
}
