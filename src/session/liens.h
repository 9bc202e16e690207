// The links that lead into a front end's game (the page's fragments: #defi=CODE, #jour,
// #jour=AAAA-MM-JJ, #pack=...), read as input from outside: the whole fragment, every byte of it,
// or a refusal that says why; and the packs that links carry, played in their own order.
#pragma once

#include "defis/defis.h"
#include "session/palmares.h"
#include "session/pilote.h"

#include <cstdint>
#include <string>
#include <string_view>

// Plays what the fragment `fragment` (after its "#", decoded from the URL's escapes, with its
// length: a NUL is a byte like another) names: "defi=CODE" that challenge, "jour" the challenge
// of the day (p.aujourd_hui), "jour=AAAA-MM-JJ" that day's; each read strictly (a NUL or anything
// after the code or the date is a refusal, which changes nothing and says why). A pack's link is
// lire_le_lien_de_pack's; anything that names nothing of the page is nothing
// (t_sorte_effet::aucun, no message).
t_effet suivre_lien(t_pilote &p, std::string_view fragment);

// A pack's link, "pack=" then its codes: the pack, each code read strictly, and what to say
// (how many challenges it holds, and each code left out with why); or a refusal that says why.
inline constexpr std::string_view DEBUT_DE_LIEN_DE_PACK = "pack=";
struct t_lien_de_pack {
    bool lu = false;
    std::string message;
    t_pack_lu pack;
};
t_lien_de_pack lire_le_lien_de_pack(std::string_view fragment);

// Challenge `numero` (from 1) of `pack` (a pack from a link), named by its place there ("Défi 2 du
// lien"); the one in progress is taken up where it was.
t_effet jouer_defi_du_lien(t_pilote &p, const t_pack &pack, std::int32_t numero);
// The challenge after the one being played in `pack` (a pack from a link, played in its own
// order): its next; after its last, or when the one played is none of it, the first of it not
// won in `palmares`; when all are, the list (t_suite::liste_des_defis).
t_effet jouer_le_suivant_du_pack(t_pilote &p, const t_pack &pack, const t_palmares &palmares);
