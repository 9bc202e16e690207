// Test helpers: run any part of the dialogue on input from memory and read back its exact output.
#pragma once

#include "console/console.h"
#include "state/jeu.h"

#include <array>
#include <csetjmp>
#include <cstdint>
#include <string>
#include <string_view>

namespace aide {

inline std::jmp_buf point_de_fin;
[[noreturn]] inline void quitter_a_la_fin() { std::longjmp(point_de_fin, 1); }

struct t_sortie {
    std::string texte;
    bool fin_entree; // input ended, which the program answers by ending
};

// Runs `f` with `entree` as standard input, handed over `morceau` bytes at a time (0: at once). The
// code under test keeps no objects with destructors on its stack, so leaving it at end of input by
// longjmp is sound.
template <class F> t_sortie executer(std::string_view entree, F f, std::size_t morceau = 0) {
    static std::string texte;
    texte.clear();
    console_entree_memoire(entree, morceau);
    console_sortie_memoire(&texte);
    console_sur_fin_entree(&quitter_a_la_fin);
    bool fin = false;
    if (setjmp(point_de_fin) == 0) {
        f();
    } else {
        fin = true;
    }
    console_sortie_memoire(nullptr);
    console_sur_fin_entree(nullptr);
    return {texte, fin};
}

// A board written as the display shows it: six lines, top row first, codes separated by blanks.
using t_dessin = std::array<std::string_view, 6>;

inline void dessiner(const t_dessin &dessin) {
    for (std::int32_t i = 0; i < 6; ++i) {
        std::string_view ligne = dessin[static_cast<std::size_t>(i)];
        for (std::int32_t colonne = 0; colonne < 6; ++colonne) {
            while (!ligne.empty() && ligne.front() == ' ') {
                ligne.remove_prefix(1);
            }
            std::int32_t code = 0;
            while (!ligne.empty() && ligne.front() != ' ') {
                code = code * 10 + (ligne.front() - '0');
                ligne.remove_prefix(1);
            }
            jeu.matrice_etat[5 - i][colonne] = code;
        }
    }
}

inline std::string dessin_actuel() {
    std::string s;
    for (std::int32_t ligne = 5; ligne >= 0; --ligne) {
        for (std::int32_t colonne = 0; colonne < 6; ++colonne) {
            s += std::to_string(jeu.matrice_etat[ligne][colonne]);
            s += colonne < 5 ? " " : "\n";
        }
    }
    return s;
}

inline std::string dessin_texte(const t_dessin &dessin) {
    std::string s;
    for (std::string_view l : dessin) {
        s.append(l);
        s += '\n';
    }
    return s;
}

} // namespace aide
