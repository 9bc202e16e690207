// Test helpers: run any part of the dialogue on input from memory and read back its exact output.
#pragma once

#include "console/console.h"
#include "dialogue/dialogue.h"
#include "state/state.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

namespace aide {

// The bytes that the console reads and where its output goes while `executer` runs.
inline std::string_view reste_entree;
inline std::size_t morceau_entree = 0;
inline std::size_t morceau_sortie = 0;
inline std::string texte_sorti;

inline std::int64_t lire_memoire(char *octets, std::size_t n) {
    if (morceau_entree > 0 && morceau_entree < n) {
        n = morceau_entree;
    }
    n = std::min(n, reste_entree.size());
    std::copy_n(reste_entree.data(), n, octets);
    reste_entree.remove_prefix(n);
    return static_cast<std::int64_t>(n);
}

inline std::int64_t ecrire_memoire(const char *octets, std::size_t n) {
    if (morceau_sortie > 0 && morceau_sortie < n) {
        n = morceau_sortie; // a sink that takes only part, as a pipe may
    }
    texte_sorti.append(octets, n);
    return static_cast<std::int64_t>(n);
}

struct t_sortie {
    std::string texte;
    bool fin_entree; // a read found the end of input
};

// Runs `f` with `entree` as standard input, handed over `morceau` bytes at a time (0: at once),
// and returns what it wrote, taken by the console `morceau_ecrit` bytes at a time (0: at once).
template <class F>
t_sortie executer(std::string_view entree, F f, std::size_t morceau = 0,
                  std::size_t morceau_ecrit = 0) {
    texte_sorti.clear();
    reste_entree = entree;
    morceau_entree = morceau;
    morceau_sortie = morceau_ecrit;
    console_brancher(&lire_memoire, &ecrire_memoire);
    f();
    const bool fin = entree_finie();
    console_brancher(nullptr, nullptr); // flushes what is left into the text
    return {texte_sorti, fin};
}

// A whole file's bytes, and a file made of given bytes.
inline std::string lire_fichier_entier(const std::filesystem::path &chemin) {
    std::ifstream f(chemin, std::ios::binary);
    return {std::istreambuf_iterator<char>(f), {}};
}

inline void ecrire_fichier_entier(const std::filesystem::path &chemin, std::string_view octets) {
    std::ofstream f(chemin, std::ios::binary);
    f.write(octets.data(), static_cast<std::streamsize>(octets.size()));
}

// The names in a folder, sorted: what a save left there.
inline std::vector<std::string> contenu_du_dossier(const std::filesystem::path &d) {
    std::vector<std::string> noms;
    for (const auto &e : std::filesystem::directory_iterator(d)) {
        noms.push_back(e.path().filename().string());
    }
    std::sort(noms.begin(), noms.end());
    return noms;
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
