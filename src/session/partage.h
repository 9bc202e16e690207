// The result of a win as a player shares it: a short text that names the challenge, the moves
// against the par, the hints and the streak, and how to play it, without giving any of it away.
#pragma once

#include "session/palmares.h"

#include <cstdint>
#include <string>
#include <string_view>

// The tiers' everyday names, 1 facile to 5 maître; "" out of 1..5.
std::string_view nom_du_palier(std::int32_t palier);

struct t_resultat {
    bool du_jour = false; // the challenge of the day `jour`; else the challenge `code`
    t_date jour;
    std::string code;
    std::int32_t palier = 0;
    std::int32_t coups = 0;
    std::int32_t par = 0;
    std::int32_t indices = 0; // -1: some, how many not known (a record keeps only whether none)
    std::int32_t serie = 0; // the streak, said for the day's challenge when there is one
};

// Two lines: "Défi du jour 2027-01-02 · maître · 9 coups (par 8) · sans indice · série 5", then
// the page's link to the same challenge when `adresse` (the page's address, up to its `#`) is
// known, else the command that plays it.
std::string texte_du_resultat(const t_resultat &r, std::string_view adresse);

// The fragment of a link that plays the challenge: "#jour=2027-01-02" or "#defi=CODE".
std::string fragment_du_resultat(const t_resultat &r);
