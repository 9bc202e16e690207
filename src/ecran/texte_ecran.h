// Text at the terminal: UTF-8 measured in columns, cut into the lines that it fits, written at a
// place; and the words that the screen's sentences are made of.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include <ncurses.h>

// One character of UTF-8 text from `i`: its length in bytes and its width in columns. A byte that
// starts no character counts for one of each.
std::size_t caractere(std::string_view texte, std::size_t i, int &largeur);

// The columns that `texte` takes.
int colonnes(std::string_view texte);

// `texte` in lines of at most `largeur` columns, broken at a space where there is one (unless
// `aux_espaces` is false: a typed answer fills its lines); at most `nombre` lines, the last cut
// short with "…" when the text goes on.
std::vector<std::string> couper(std::string_view texte, int largeur, std::size_t nombre,
                                bool aux_espaces = true);

// `texte` at row `y`, column `x`, in `style`, cut at the window's right edge.
void ecrire_a(int y, int x, std::string_view texte, attr_t style = A_NORMAL);

// A challenge's difficulty in a word: facile, moyen, difficile.
std::string_view mot_difficulte(std::int32_t d);
// "1 coup", "2 coups"...
std::string en_coups(std::int32_t n);
