// The compact drawing of the board: two characters a cell naming the piece there, top row first,
// each piece on its colour where colours may be used.
#include "images.h"

#include "apparence.h"
#include "state/state.h"

#include <array>
#include <charconv>
#include <string_view>

namespace {

// A staircase's end cell carries a slope mark after the rotation's second word, \ for GAUCHE and
// / for DROITE, then which staircase it ends; its full cells name it (e1, e2, E). Where the end
// lies (top, left or right) shows from the full cells beside it.
constexpr std::array<std::string_view, 29> CASES = {
    ". ",  "Ch",  "Pr", "Cu",  "A1", "A2",  "T1",  "T2",  "e1",  "\\1",
    "/1",  "\\1", "/1", "\\1", "/1", "e2",  "\\2", "/2",  "\\2", "/2",
    "\\2", "/2",  "E ", "\\E", "/E", "\\E", "/E",  "\\E", "/E",
};
static_assert(M_PETIT_ESCALIER_1_HAUT_GAUCHE == 9 && M_GRAND_ESCALIER_DROITE_DROITE == 28,
              "CASES is indexed by cell code, each end code's second word by its parity");

void mettre_nombre(std::string &s, std::int32_t n) {
    std::array<char, 11> chiffres;
    const auto r = std::to_chars(chiffres.data(), chiffres.data() + chiffres.size(), n);
    s.append(chiffres.data(), r.ptr);
}

// The piece's colour behind its name, and the name in its ink, from the 256-colour cube.
void mettre_couleur(std::string &s, const t_apparence &a) {
    s += "\x1b[48;5;";
    mettre_nombre(s, couleur_256(a.fond));
    s += ";38;5;";
    mettre_nombre(s, couleur_256(a.encre));
    s += 'm';
}

} // namespace

std::string_view texte_de_case(std::int32_t code) {
    return code >= 0 && code < static_cast<std::int32_t>(CASES.size()) ? CASES[code] : "??";
}

void dessin_plateau(const t_jeu &j, bool en_couleur, std::string &sortie) {
    for (std::int32_t ligne = TAILLE_PLATEAU - 1; ligne >= 0; --ligne) {
        const std::size_t debut = sortie.size();
        for (std::int32_t colonne = 0; colonne < TAILLE_PLATEAU; ++colonne) {
            const std::int32_t code = j.matrice_etat[ligne][colonne];
            const std::string_view texte = texte_de_case(code);
            const std::int32_t piece = piece_du_code(code);
            if (colonne > 0) {
                sortie += ' ';
            }
            if (en_couleur && piece >= 0) {
                mettre_couleur(sortie, APPARENCES[piece]);
                sortie += texte;
                sortie += "\x1b[0m";
            } else {
                sortie += texte;
            }
        }
        // Empty cells at the end of a line leave no trailing blanks.
        while (sortie.size() > debut && sortie.back() == ' ') {
            sortie.pop_back();
        }
        sortie += '\n';
    }
    sortie += "0  1  2  3  4  5\n";
}
