// What a player did of the challenges, as one text that the screen's file and the page's storage
// both hold: each challenge won (by its code) with the best of its wins, and the days whose
// challenge of the day was won on its day, from which the streak comes. Read strictly, written
// back byte for byte, merged with another game's.
#pragma once

#include "defis/defis.h"

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <string_view>

// How well a challenge was won: at all; in as few drops as the par; at the par with no hint, no
// undo, no take-off and no refused drop.
enum class t_mention : std::int32_t { reussi = 1, au_par = 2, sans_faute = 3 };

// The best of a challenge's wins, each field the best that any win reached.
struct t_exploit {
    std::int32_t coups = 0;       // the fewest moves (drops and take-offs)
    t_mention mention = t_mention::reussi;
    bool sans_indice = false;     // a win without a hint
    std::int32_t palier = 0;      // the challenge's tier, 1..5
    std::int32_t par = 0;         // its fewest drops
    bool operator==(const t_exploit &) const = default;
};

struct t_palmares {
    std::map<std::string, t_exploit, std::less<>> defis; // by the challenge's code
    std::set<t_date> jours; // the days whose challenge of the day was won on that day
    bool operator==(const t_palmares &) const = default;
};

// One win, as the pilot saw it.
struct t_victoire {
    std::string code;
    std::int32_t numero_du_pack = 0; // 1.. for a challenge of the pack
    std::int32_t coups = 0;          // drops and take-offs of the line that solved it
    std::int32_t par = 0;            // the fewest drops that solve it
    std::int32_t palier = 0;         // its tier, 1..5
    // Since it started or restarted: hints given, undos, pieces taken off, drops refused.
    std::int32_t indices = 0;
    std::int32_t annulations = 0;
    std::int32_t retraits = 0;
    std::int32_t refus = 0;
    // For the challenge of the day won on its day: that day. Else `du_jour` is false.
    bool du_jour = false;
    t_date jour;
};

// The mark that a win earns.
t_mention mention_de(const t_victoire &v);

// Adds a win: true when it bettered what was kept (a new challenge, fewer moves, a better mark,
// a first win without a hint, a new day for the streak).
bool noter(t_palmares &p, const t_victoire &v);

// Everything that either holds, each challenge's best of both.
void fusionner(t_palmares &dans, const t_palmares &autre);

// The text: a first line that says what it is, then a line a challenge, in the order of their
// codes, then a line a day, in order.
std::string texte_du_palmares(const t_palmares &p);

// The text read back: false, with the line at fault and why, for anything but what
// texte_du_palmares writes (every code one that reads back as a challenge, in its canonical
// form). The first form of the screen's file, "plateau-defis 1" with a code and its moves a
// line, is read too: each of its challenges won, with no more known of the win, its tier and
// par found again.
struct t_refus_palmares {
    std::int32_t ligne = 0;
    std::string raison;
};
bool lire_palmares(std::string_view texte, t_palmares &p, t_refus_palmares &refus);

// The most text a record may be: far beyond thousands of challenges.
inline constexpr std::size_t TAILLE_MAX_PALMARES = std::size_t{1} << 20;

// The streak on `aujourd_hui`: the run of days in a row that ends today, or yesterday while
// today's challenge is still to win; and the longest run ever.
struct t_serie {
    std::int32_t actuelle = 0;
    std::int32_t plus_longue = 0;
};
t_serie serie(const t_palmares &p, const t_date &aujourd_hui);

// What the record shows: the challenges won by tier (index 0 for tier 1), and of them those won
// at the par and without fault.
struct t_bilan {
    std::array<std::int32_t, 5> reussis{};
    std::array<std::int32_t, 5> au_par{};
    std::array<std::int32_t, 5> sans_faute{};
};
t_bilan bilan(const t_palmares &p);
