// Text at the terminal: its width in columns, its lines, its place; the words of the sentences.
#include "texte_ecran.h"

#include "defis/defis.h"

#include <cwchar>

std::size_t caractere(std::string_view texte, std::size_t i, int &largeur) {
    std::mbstate_t etat{};
    wchar_t c = 0;
    const std::size_t n = std::mbrtowc(&c, texte.data() + i, texte.size() - i, &etat);
    if (n == static_cast<std::size_t>(-1) || n == static_cast<std::size_t>(-2) || n == 0) {
        largeur = 1;
        return 1;
    }
    const int w = wcwidth(c);
    largeur = w < 0 ? 1 : w;
    return n;
}

int colonnes(std::string_view texte) {
    int total = 0;
    for (std::size_t i = 0; i < texte.size();) {
        int w = 0;
        i += caractere(texte, i, w);
        total += w;
    }
    return total;
}

std::vector<std::string> couper(std::string_view texte, int largeur, std::size_t nombre,
                                bool aux_espaces) {
    std::vector<std::string> lignes;
    while (!texte.empty() && lignes.size() < nombre && largeur > 1) {
        std::size_t fin = 0;
        std::size_t espace = std::string_view::npos;
        std::size_t avant_dernier = 0; // where the last character that fits starts
        int w = 0;
        while (fin < texte.size()) {
            int wc = 0;
            const std::size_t n = caractere(texte, fin, wc);
            if (w + wc > largeur) {
                break;
            }
            if (texte[fin] == ' ') {
                espace = fin;
            }
            avant_dernier = fin;
            w += wc;
            fin += n;
        }
        if (fin >= texte.size()) {
            lignes.emplace_back(texte);
            break;
        }
        if (lignes.size() + 1 == nombre) {
            // The last line that there is room for: the ellipsis takes its last column.
            lignes.push_back(std::string(texte.substr(0, w < largeur ? fin : avant_dernier)) + "…");
            break;
        }
        std::size_t coupure = fin;
        if (aux_espaces && texte[fin] != ' ' && espace != std::string_view::npos && espace > 0) {
            coupure = espace;
        }
        lignes.emplace_back(texte.substr(0, coupure));
        texte.remove_prefix(coupure);
        if (!texte.empty() && texte.front() == ' ') {
            texte.remove_prefix(1);
        }
    }
    return lignes;
}

void ecrire_a(int y, int x, std::string_view texte, attr_t style) {
    // Cut at the window's right edge: what goes on past it would wrap onto the next row.
    std::size_t fin = 0;
    for (int w = 0, place = COLS - x; fin < texte.size();) {
        int wc = 0;
        const std::size_t n = caractere(texte, fin, wc);
        if (w + wc > place) {
            break;
        }
        w += wc;
        fin += n;
    }
    attron(style);
    mvaddnstr(y, x, texte.data(), static_cast<int>(fin));
    attroff(style);
}

std::string_view mot_difficulte(std::int32_t d) { return nom_du_niveau(d); }

std::string en_coups(std::int32_t n) { return std::to_string(n) + (n > 1 ? " coups" : " coup"); }
