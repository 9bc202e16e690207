// The workshop, where a player makes a challenge: a game of free play whose every move says, for
// each kind, how many solutions the board has, its tier when it has one, its code to share; and
// another solution to see when it has several, so that the maker sees why. The player's own
// pack, where challenges played or made are collected, and shared as a file and a link.
#pragma once

#include "defis/defis.h"
#include "session/pilote.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// The challenge being played, the workshop's board as the first kind of it with one solution, or
// the game as one (in game mode, pieces of play on the board): its code; false with what to say
// when there is none.
bool code_a_partager(const t_pilote &p, std::string &code, std::string &message);

// Into the workshop, from the game as it is (an empty board, or a board opened first).
t_effet ouvrir_l_atelier(t_pilote &p);

// What the board is worth as a challenge of one kind.
struct t_avis {
    t_sorte sorte = t_sorte::simple;
    std::int32_t solutions = 0;
    std::int32_t palier = 0; // with one solution
    std::int32_t par = 0;    // with one solution
    std::string code;        // with one solution: the challenge to share
    std::string texte;       // "En deux temps : une seule solution — difficulté 4 (expert)."
};
struct t_avis_atelier {
    bool defi = false;  // the board is a challenge (game mode, pieces of play on it)
    std::string raison; // else how to make one
    std::vector<t_avis> sortes;
};
// The count for the board as it is, for each kind.
t_avis_atelier avis_de_l_atelier(const t_pilote &p);

// Another solution of the board as a challenge of kind `sorte`, kept in p.autre_solution for the
// front end to draw (until the next change), and said in words.
t_effet montrer_autre_solution(t_pilote &p, t_sorte sorte);

// The most challenges a pack holds (as one read from outside).
inline constexpr std::size_t MON_PACK_MAX = DEFIS_PAR_PACK_MAX;
// Adds the challenge being played, or the workshop's board when one of its kinds has one
// solution, to the player's pack (t_suite::garder_mon_pack when it did).
t_effet ajouter_au_pack(t_pilote &p);
// The player's pack as a pack file, and read back from one (strictly; a bad line drops only
// itself, named in `raison`).
std::string texte_de_mon_pack(const t_pilote &p);
bool lire_mon_pack(t_pilote &p, std::string_view texte, std::string &raison);
