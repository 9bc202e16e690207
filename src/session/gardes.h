// What a front end keeps between visits in a store that anything may write (the page's storage:
// other tabs, older versions of the page, a player's hand): each kept text read by the pilot's
// own strict readers, what a damaged one becomes and the one sentence that says so, the forms of
// earlier versions carried over, and the words that show a kept record or game.
#pragma once

#include "defis/defis.h"
#include "session/palmares.h"
#include "session/pilote.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// A kept text, as read: taken, or to be set aside (never trusted, never thrown away) with the
// sentence to say once.
struct t_garde_lue {
    bool mise_de_cote = false;
    std::string message;
};

// The record kept as `texte` ("" when none is kept), read strictly into `p`. One that does not
// read is set aside: `p` starts afresh.
t_garde_lue reprendre_le_palmares(std::string_view texte, t_palmares &p);

// A record brought from elsewhere (the screen's file, another browser's export), read strictly
// and merged into `p`: what to say, whether it was taken (mise_de_cote when it was refused, and
// `p` is as it was).
t_garde_lue importer_le_palmares(std::string_view texte, t_palmares &p);

// The record's first form in the page, carried over once: a line "NUMERO COUPS INDICES" for each
// challenge of `pack` won (by its number, from 1; INDICES -1 when not known), into `p`. A line
// that is not one, or names no challenge of the pack, or fewer moves than it can be solved in, is
// left out; the others are carried. How many were.
std::int32_t palmares_des_numeros(std::string_view lignes, const t_pack &pack, t_palmares &p);

// What a challenge's card says of the best of its wins: "✓ réussi en 4 coups, avec indices",
// "✓ au par : 3 coups, sans indice", "★ au par sans faute : 3 coups".
std::string texte_de_la_carte(const t_exploit &e);
// The mark's name, for scripts and styles: "reussi", "au_par", "sans_faute".
std::string_view nom_de_la_mention(t_mention m);

// What the record shows: the streak on `aujourd_hui` (with the longest), then for each tier won
// its challenges won, at the par, without fault: "Série : 5 jours (la plus longue : 8).",
// "difficile : 4 réussis, dont 2 au par et 1 sans faute."
std::vector<std::string> lignes_du_palmares(const t_palmares &p, const t_date &aujourd_hui);

// The game kept, taken up as reprendre_la_partie does; refused, the message says that it is set
// aside (and free play starts from the start state).
t_effet reprendre_la_partie_gardee(t_pilote &p, std::string_view texte);

// What a kept game offers to a player who comes back: "Continuer : Défi 7" for a challenge
// begun and not solved, "" for anything else (free play, a solved challenge, a text that does not
// read).
std::string continuer_la_partie(std::string_view texte);

// Whether `nom` can be a file of the console's folder, as a name typed for a save must be: one
// name (no folder, not "." nor ".."), not empty, no NUL, at most 255 bytes, none of the program's
// own temporary files. False, with the sentence that drops it, for a kept file named otherwise.
bool nom_de_fichier_garde(std::string_view nom, std::string &message);
// The sentence for a kept file whose bytes do not read.
std::string fichier_garde_illisible(std::string_view nom);
// The sentence for a kept text set aside that is no record of any kind: `quoi` says which
// ("les fichiers de la console"), `raison` why, when it is known.
std::string garde_mise_de_cote(std::string_view quoi, std::string_view raison = {});
