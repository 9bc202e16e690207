// Challenges: a saved board and a kind that says how to play it (the starting pieces laid out and
// a silhouette to fill with pieces of play, or marks and a silhouette in two stages). Taking a
// saved state or a code as a challenge, each kind's goal as one table, the search that proves
// it, its solutions, par, tier and hints, the short codes that carry a challenge, the generator
// of challenges with one solution, packs, the challenge of the day and the maker's count.
#pragma once

#include "board/board.h"
#include "defis/cases.h"
#include "state/state.h"

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// Pieces of one shape and one stage are one kind: the two small staircases, the two towers, the
// two cubes with an appendage. The kind of `piece`: the first of its two, or itself.
constexpr std::int32_t espece_de(std::int32_t piece) {
    return piece == ID_PETIT_ESCALIER_2        ? ID_PETIT_ESCALIER_1
           : piece == ID_TOUR_2                ? ID_TOUR_1
           : piece == ID_CUBE_AVEC_APPENDICE_2 ? ID_CUBE_AVEC_APPENDICE_1
                                               : piece;
}

// The kinds of challenge one saved board makes. In one stage the starting pieces are laid out and
// the player fills the silhouette with pieces of play; in two stages ("en deux temps") the board
// starts empty, the knight, the princess and the towers go only to marks of their own, and the
// cubes with an appendage (before game mode) and the pieces of play (after it) fill one
// silhouette together.
enum class t_sorte : std::int32_t { simple, deux_temps };

struct t_defi {
    // The state as saved: the layout and the pieces of play of one solution on the board, in
    // game mode. Its `niveau` is whatever the file said (0 from a code): no part of the
    // challenge, which is its layout, its silhouette and its kind.
    t_jeu etat;
    t_cases silhouette; // the cells to fill, as its kind reads them (see t_but)
    t_sorte sorte = t_sorte::simple;
    // The challenge of a day is that day's: 1 + its days since 1970-01-01, which its code
    // carries, so that no two days share one even when their boards are alike; 0 for any other.
    std::int32_t jour = 0;
};

// ---- The goal: what each kind asks of a saved board, one row a kind (sorte_*.cpp) ----

// A mark: the cells where one starting piece must lie, drawn with that piece's outline. A piece
// of a kind of two (the towers) may lie at either mark of its kind.
struct t_marque {
    std::int32_t piece = -1; // whose outline marks the cells: the piece that lay there
    t_cases cases = 0;
};
inline constexpr std::int32_t MARQUES_MAX = 4;

// What a challenge asks, as its kind reads the saved board.
struct t_but {
    t_cases fixes = 0;   // the cells that the record played from holds already (the layout)
    t_cases sommets = 0; // those of them that nothing may be put on: the knight's, the princess's
    t_cases silhouette = 0; // the cells to fill with the pieces that are not marked
    std::array<t_marque, MARQUES_MAX> marques{};
    std::int32_t nombre_de_marques = 0;
    // The mode in which each piece is played (ETAT_JEU_CHOIX_PIECE or ETAT_JEU_EN_JEU), or -1
    // when the challenge does not play it: it is part of the layout, or has no mark.
    std::array<std::int32_t, NOMBRE_PIECES> temps{};
    // Whether each piece may go only to a mark of its kind; the others may lie anywhere but on
    // a mark.
    std::array<bool, NOMBRE_PIECES> marquee{};
};

// The tiers: 1 facile, 2 moyen, 3 difficile, 4 expert, 5 maître.
inline constexpr std::int32_t NIVEAUX = 5;

// One kind, as a row of the table: its name, how it reads a saved board, the record it starts
// from, its test of success, what a hint says once nothing can lead to success, and how the
// generator tries boards of it.
struct t_indice;
struct t_ligne_sorte {
    t_sorte sorte;
    std::string_view nom; // as the command line and files name it: "simple", "deux-temps"
    t_but (*but)(const t_jeu &etat);
    // The record played from: the level kept, nothing to undo.
    t_jeu (*depart)(const t_jeu &etat, const t_but &but);
    // Whether the board `j` is solved.
    bool (*reussi)(const t_but &but, const t_jeu &j);
    // The hint from a board from which no move leads to success: why, as a value.
    t_indice (*impasse)(const t_but &but, const t_jeu &j);
    // The generator's tries: how many starting pieces it lays out, the fewest and the most,
    // then how many pieces of play for each tier (more pieces make deeper challenges).
    std::array<std::int32_t, 2> essai_depart;
    std::array<std::array<std::int32_t, 2>, NIVEAUX> essai_jeu;
};
// The row of `sorte`; every kind has one.
const t_ligne_sorte &ligne_de(t_sorte sorte);
// Every kind, in the order of t_sorte.
std::span<const t_ligne_sorte *const> sortes();
// The kind named `nom` ("simple", "deux-temps"); false when none is.
bool sorte_du_nom(std::string_view nom, t_sorte &sorte);

// The challenge's goal, as its kind reads it.
t_but but_du_defi(const t_defi &d);
// The pieces that the challenge plays in mode `etat_jeu`, by id.
std::array<bool, NOMBRE_PIECES> pieces_du_defi(const t_defi &d, std::int32_t etat_jeu);

// Why a challenge refuses a drop that the rules take.
enum class t_refus_defi : std::int32_t {
    aucun = 0,
    pas_dans_ce_mode,    // the challenge does not play this piece now
    hors_de_sa_marque,   // a marked piece anywhere but at a mark of its own
    sur_une_marque,      // another piece onto a mark's cells
    a_cote_de_sa_marque, // a marked piece in its mark's columns, falling below or above it
};
struct t_permission {
    t_refus_defi refus = t_refus_defi::aucun;
    // The piece whose mark it is: the mark taken (sur_une_marque, and hors_de_sa_marque when the
    // piece would cover another's mark), else the piece's own.
    std::int32_t marque = -1;
    std::int32_t dessous = 0; // a_cote_de_sa_marque: 1 when it would fall below its mark
};
// Whether the challenge lets `piece` be dropped in `rotation` at column `colonne` onto `j`, beyond
// the rules: aucun too when the rules refuse the drop themselves (decider_pose says why).
t_permission pose_permise(const t_defi &d, const t_jeu &j, std::int32_t piece,
                          std::int32_t rotation, std::int32_t colonne);
// Whether the board `j` solves the challenge: the marks hold their pieces, the other pieces
// cover exactly the silhouette, nothing else lies on the board but the layout.
bool defi_reussi(const t_defi &d, const t_jeu &j);

// The record a challenge is played from, as its kind has it: in one stage the layout alone, in
// game mode, no piece of play on the board; in two stages the empty board in piece-choice mode.
// The level is kept.
t_jeu disposition(const t_defi &d);

// A record taken as a challenge of kind `sorte`: false, and a sentence that says how to make one,
// when no piece of play lies on its board (a file saved in piece-choice mode has none) or when it
// is not in game mode (where the rules alone lay pieces of play).
bool defi_de_l_etat(const t_jeu &j, t_defi &d, std::string &raison,
                    t_sorte sorte = t_sorte::simple);
// The same board as a challenge of another kind (its silhouette read again).
void changer_de_sorte(t_defi &d, t_sorte sorte);

// One challenge from a command line's argument or a link: a saved state's file, a number of the
// pack that comes with the game, or a code, as choisir_les_defis reads them; a folder or a pack
// file is refused. False with one line that says what is wrong.
bool lire_defi(std::string_view argument, t_defi &d, std::string &raison);

// Whether a text is made like a code (its characters all from the codes' alphabet), to tell a
// code from a file's name.
bool ressemble_a_un_code(std::string_view texte);

// One placement of a piece in a solution or a hint: the piece, its rotation (0 but for the
// staircases), its leftmost column and the row it comes to rest in.
struct t_placement {
    std::int32_t piece;
    std::int32_t rotation;
    std::int32_t colonne;
    std::int32_t ligne;
};

// What the search found of a challenge.
struct t_resolution {
    std::int32_t solutions = 0;  // distinct solutions
    std::int32_t difficulte = 0; // 1 facile to 5 maître; 0 when there is no solution
    // One solution's drops, the fewest (the par), in an order that works when played from the
    // record the challenge starts from; in two stages the starting pieces' first.
    std::vector<t_placement> poses;
    std::int32_t poses_avant_le_jeu = 0; // how many of `poses` come before game mode
    std::int32_t etats = 0;              // boards that the search went through
    // The measure of the difficulty: the chance that a player who drops at random among the
    // drops that stay in the silhouette (the marked pieces at their marks; game mode once no
    // starting piece can go on) fills it, and the ways to cut the silhouette into the pieces'
    // footprints (each kind at most as often as it exists, the falling and the order ignored).
    double chance = 0;
    std::int64_t coupes = 0;
};

// The difficulty, in bits: log2(coupes / chance); infinite when chance is 0. For showing only:
// the tiers are decided without a logarithm (difficulte_de_la_mesure).
double mesure_en_bits(const t_resolution &r);
// The tier (1..5) of a measure, by comparisons of coupes / chance with powers of two alone, so
// that every platform decides alike; 0 when there is no solution (coupes 0).
std::int32_t difficulte_de_la_mesure(double chance, std::int64_t coupes);
// The tiers' names (UTF-8), from 1.
constexpr std::string_view nom_du_niveau(std::int32_t niveau) {
    constexpr std::array<std::string_view, NIVEAUX> NOMS = {"facile", "moyen", "difficile",
                                                            "expert", "maître"};
    return niveau >= 1 && niveau <= NIVEAUX ? NOMS[static_cast<std::size_t>(niveau - 1)] : "";
}
// Where each tier starts, in bits: tier k + 1 from SEUILS_DE_DIFFICULTE[k - 1] on.
inline constexpr std::array<std::int32_t, 4> SEUILS_DE_DIFFICULTE = {2, 4, 7, 10};

// The search: every board that the challenge's moves reach from the record it starts from, its
// distinct solutions (pieces of one shape and one stage are one kind: the two small staircases,
// the two towers, the two cubes with an appendage; the two rotations of one footprint are one),
// one of them with the fewest drops, the measure and the tier. The same goal always gives the
// same answer, whatever file or code it came from.
// The search keeps to the drops that stay in the silhouette and the marks, which hold every
// solution (a piece that lies outside is no part of one, and a solution's pieces can always be
// dropped, lowest first, each of a stage after those of the stage before); `partout` makes it go
// through every board that drops and take-offs reach, for tests that compare the two.
t_resolution resoudre(const t_defi &d, bool partout = false);

// The lines that `plateau --resoudre` prints for it: solutions, difficulte, mesure, poses and the
// drops (piece, rotation, column), the same for every kind.
std::string texte_resolution(const t_resolution &r);

// Why no move leads to success from a board (two stages, after game mode).
enum class t_impasse : std::int32_t {
    aucune = 0,
    marque_vide,     // `piece`'s mark was left empty: only a starting piece goes there
    hors_silhouette, // `piece` (a starting piece) lies outside the silhouette
    reste,           // the pieces of play cannot fill what is left of the silhouette
};

// The next move towards success from the board `j`: a drop, a piece to take off first (in
// piece-choice mode, a starting piece), game mode; or, when nothing leads there any more, why
// (sans_issue, after game mode in two stages: only undoing the switch goes back); aucun when the
// challenge has no solution at all.
struct t_indice {
    enum { aucun, poser, retirer, reussi, passer_en_jeu, sans_issue } sorte = aucun;
    t_placement placement{}; // the drop, or the piece to take off and where it lies
    t_impasse impasse = t_impasse::aucune;
    std::int32_t piece = -1; // the piece that the impasse names
};
t_indice indice(const t_defi &d, const t_jeu &j);

// The code of a challenge: 20 characters of A-Z a-z 0-9 - _ holding its kind, its layout, the
// pieces of play of `etat` and a check that catches any single changed character. Made from the
// challenge's canonical form, so that every save of one board gives one code: the two towers,
// the two cubes with an appendage and the two small staircases are each one kind, a staircase is
// known by its footprint (upright or lying, where), not its rotation, and the level is left out.
inline constexpr std::size_t LONGUEUR_CODE = 20;
std::string code_du_defi(const t_defi &d);
// A code read back: the same kind, layout and pieces of play, rebuilt by the rules as a player
// would (the layout, game mode, the pieces of play), at level 0. The codes of the first version
// (which held a number, now dropped) read as simple challenges. False with one line that says
// what is wrong: a wrong length, character, check, version or kind, a value out of range, bits
// that must be 0, or a layout or pieces that placements could not build.
bool defi_du_code(std::string_view code, t_defi &d, std::string &raison);
// Any code that reads back, of either version, as the code that its challenge has today: what
// progress and packs know a challenge by. False with defi_du_code's reason.
bool code_canonique(std::string_view code, std::string &canonique, std::string &raison);

// Challenges with one solution each, of difficulty `difficulte` (1..5; 0 for as many of each,
// the easiest first), numbered from `premier`, the same for the same `graine`. Of kind `sorte`,
// or without one each tier's own (SORTE_DU_NIVEAU). Tier 5 ones take at least POSES_DU_NIVEAU_5
// drops. Fewer than asked only when the tries that bound the time ran out.
std::vector<t_defi> generer_defis(std::int32_t nombre, std::int32_t difficulte,
                                  std::uint64_t graine, std::int32_t premier = 1,
                                  std::optional<t_sorte> sorte = std::nullopt);
inline constexpr std::array<t_sorte, 5> SORTE_DU_NIVEAU = {
    t_sorte::simple, t_sorte::simple, t_sorte::simple, t_sorte::deux_temps, t_sorte::deux_temps};
inline constexpr std::int32_t POSES_DU_NIVEAU_5 = 9;
// The file name of challenge number `n` among `nombre`: defi-01.xml..., the kind after the
// number when it is not the simple one (defi-49-deux-temps.xml), since a state file does not
// carry it.
std::string nom_de_fichier_defi(std::int32_t n, std::int32_t nombre,
                                t_sorte sorte = t_sorte::simple);
// The kind that such a name gives: simple unless it ends in -NOM.xml for another kind's name.
t_sorte sorte_du_nom_de_fichier(std::string_view nom);

// ---- Packs ----

// A pack is a text of codes, one a line, the easiest first; `#` starts a comment, to the end of
// its line; blank lines are nothing. The generator's pack.txt is one.
inline constexpr std::string_view NOM_DU_PACK = "pack.txt";

// The pack that comes with the game, made by the generator with GRAINE_DU_PACK, as many of each
// tier, the easiest first, tiers 4 and 5 in two stages: the codes of its pack.txt, each with the
// kind of its file (defi-01.xml...).
struct t_defi_du_pack {
    std::string_view code;
    std::string_view sorte; // the kind's name, from the file's name
};
std::span<const t_defi_du_pack> pack_de_defis();
inline constexpr std::uint64_t GRAINE_DU_PACK = 2027;
// The difficulty that the pack gives its challenge number `numero` (from 1).
constexpr std::int32_t difficulte_du_pack(std::int32_t numero, std::int32_t nombre) {
    return 1 + (numero - 1) * NIVEAUX / nombre;
}
// Challenge number `numero` of the pack (from 1), numbered so; false when there is none.
bool defi_du_pack(std::int32_t numero, t_defi &d);

// ---- Packs: the one that comes with the game, a player's file or link, a folder of
// challenges; and the argument that names a challenge or a pack, resolved.

// A pack: its challenges in order, the easiest first, and the code of each (canonical), by
// which a challenge is known however it was saved.
struct t_pack {
    std::vector<t_defi> defis;
    std::vector<std::string> codes;
};
// The pack that comes with the game, as pack_de_defis holds it: made once by its keeper (a
// front end), which hands it to what asks.
t_pack pack_livre();
// The number in `pack` (from 1) of the challenge `d`, by its code, however it came (a file saved
// again in other rotations or with the other small staircase, a code, a link); 0 when none.
std::int32_t numero_dans_le_pack(const t_pack &pack, const t_defi &d);

// What may come from outside: at most this many challenges in a pack, at most this many
// characters in a pack's link, at most this many bytes in a pack file (its comments included).
inline constexpr std::size_t DEFIS_PAR_PACK_MAX = 200;
inline constexpr std::size_t LONGUEUR_LIEN_DE_PACK_MAX = 8000;
inline constexpr std::size_t TAILLE_MAX_PACK = std::size_t{1} << 20;

// An entry of a pack that was not taken, and why; the other entries are kept.
struct t_entree_refusee {
    std::int32_t numero; // from 1: its line in a file, its rank in a link or among a folder's files
    std::string ou;      // the same in words: "ligne 3", "code 3", "defi-03.xml"
    std::string raison;
};
struct t_pack_lu {
    t_pack pack;
    std::vector<t_entree_refusee> refusees;
};

// A pack file's text: one code a line, the easiest first; `#` starts a comment, which runs to the
// line's end; blanks around a code and blank lines are nothing; LF or CR LF. Each code is read
// strictly (either version): a bad one, or one of a challenge that an earlier line holds, is
// refused with its line, and nothing else is dropped. False, with one sentence, when the text
// holds no code or more than DEFIS_PAR_PACK_MAX.
bool lire_pack(std::string_view texte, t_pack_lu &lu, std::string &raison);
// A pack file that lire_pack reads as `codes`: `entete`'s lines as comments, then one code a line.
std::string texte_du_pack(std::span<const std::string> codes, std::string_view entete = {});
// What follows "#pack=" in a pack's link: its codes joined by ".", which a URL carries as it is.
std::string lien_du_pack(std::span<const std::string> codes);
// That read back, each code as strictly as in a file and refused by its rank ("code 3"). False,
// with one sentence, when it is longer than LONGUEUR_LIEN_DE_PACK_MAX characters, or holds no
// code or more than DEFIS_PAR_PACK_MAX.
bool lire_lien_de_pack(std::string_view texte, t_pack_lu &lu, std::string &raison);

// A folder of challenges, as the generator writes one: by its pack.txt when it has one, else its
// state files defi-N.xml in the order of their numbers, each refused one named and the others
// kept. False, with one sentence, when it cannot be read, has neither, or holds more than
// DEFIS_PAR_PACK_MAX.
bool lire_dossier_de_defis(std::string_view dossier, t_pack_lu &lu, std::string &raison);

// What an argument that names challenges names. Read in this order: a name that exists (a
// folder; a file: a saved state, or else a pack file), then a number (the challenge of that
// number in the pack that comes with the game), then a code; anything else is refused as neither
// a file nor a code. No argument (nullptr) is the pack that comes with the game.
struct t_defis_choisis {
    enum class t_quoi { pack_livre, defi_du_pack, dossier, fichier_de_pack, un_defi };
    t_quoi quoi = t_quoi::un_defi;
    std::int32_t numero = 0; // defi_du_pack: its number in the pack that comes with the game
    t_defi defi;             // defi_du_pack and un_defi
    t_pack_lu pack;          // pack_livre, dossier and fichier_de_pack
};
// `sorte`, when given, is the kind of every challenge taken; without it a code keeps its own
// kind and a saved state is a simple challenge. False with one line that says what is wrong.
bool choisir_les_defis(const char *argument, std::optional<t_sorte> sorte, t_defis_choisis &choix,
                       std::string &raison);

// ---- The challenge of the day ----

struct t_date {
    std::int32_t annee = 0, mois = 0, jour = 0;
    auto operator<=>(const t_date &) const = default;
};
// AAAA-MM-JJ, a day of the Gregorian calendar from 1970 to 9999; false with why not.
bool lire_date(std::string_view texte, t_date &date, std::string &raison);
std::string texte_de_la_date(const t_date &date);
// Whether the date is a day of the calendar (1970-01-01 to 9999-12-31).
bool date_valide(const t_date &date);
// Days since 1970-01-01, and the date of such a count (from 0).
std::int64_t jours_depuis_1970(const t_date &date);
t_date date_du_numero(std::int64_t jours);
// 1 Monday to 7 Sunday.
std::int32_t jour_de_la_semaine(const t_date &date);
// The tier of each weekday's challenge, Monday first; its kind is the tier's (SORTE_DU_NIVEAU).
inline constexpr std::array<std::int32_t, 7> NIVEAU_DU_JOUR = {1, 2, 2, 3, 3, 4, 5};
// The challenge of a day, made by the generator from the date alone: the same everywhere. Its
// number is the date as AAAAMMJJ. False for a date that date_valide refuses (and, never seen,
// when the generator's bounded tries all ran out).
bool defi_du_jour(const t_date &date, t_defi &d);

// ---- The maker's count ----

// For each kind, what a board that a player lays out gives as a challenge of that kind.
struct t_compte_sorte {
    t_sorte sorte = t_sorte::simple;
    std::int32_t solutions = 0;
    std::int32_t difficulte = 0; // with one solution: its tier
    std::int32_t poses = 0;      // with one solution: its par
    // With several: the drops of a solution other than the board's own, from the record played
    // from, so that the maker sees why (in two stages the starting pieces' first).
    std::vector<t_placement> autre;
};
// Every kind's count for the board `j` (false, with the sentence, when it is no challenge: no
// piece of play on it).
bool compter_les_solutions(const t_jeu &j, std::vector<t_compte_sorte> &comptes,
                           std::string &raison);
