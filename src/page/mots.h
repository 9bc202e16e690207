// The page's own words: what its script shows that is not a result of the pilot (its views'
// notices, its help, the labels of its controls), so that the script holds no sentence.
#pragma once

#include "session/pilote.h"

#include <cstdint>
#include <string>
#include <string_view>

// The table's JSON (textes_json) with the page's own words beside it: "mots" (fixed sentences
// and labels), "touches_du_navigateur" (the browser's key names as the table names them),
// "aide" (the help's lines) and "colonnes" (each column button's label).
std::string textes_de_la_page();

// The page's sentences that carry a value of the browser's: a file too large or unreadable
// (`texte` its name as quoted, `a` the limit), the gallery's progress (`a` solved of `b`). Empty
// for a kind that is none.
std::string phrase_de_la_page(std::string_view sorte, std::string_view texte, std::int32_t a,
                              std::int32_t b);

// The line over the board: in free play the mode, the level and whether it is saved; nothing in
// a challenge, which plays none of them.
std::string ligne_du_mode(const t_pilote &p);
// What a cell is, for a screen reader: "ligne 0, colonne 2 : chevalier, dans la silhouette",
// "ligne 1, colonne 4 : vide, marque de la tour 1".
std::string nom_de_case(const t_pilote &p, std::int32_t ligne, std::int32_t colonne);
// A piece's button: "3 cube à appendice 1 (posé)".
std::string libelle_de_piece(const t_pilote &p, std::int32_t piece);
// A tier as the page names it: "difficulté 3 (difficile)"; "" out of 1..5.
std::string texte_du_niveau(std::int32_t niveau);
// The challenge's line: "Défi 7, difficulté 1 (facile)"; its count of moves beside the fewest,
// its par: "2 coups (par 3)".
std::string titre_de_defi(const t_defi_en_cours &d);
std::string coups_de_defi(const t_pilote &p);
