// Challenges: a layout of starting pieces and a silhouette to fill with pieces of play. Taking a
// saved state or a code as a challenge, the search that proves it (every board that drops and
// take-offs reach from the layout), its solutions, difficulty and hints, the short codes that
// carry a challenge, and the generator of challenges with one solution.
#pragma once

#include "board/board.h"
#include "state/state.h"

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// A set of board cells, bit 6 * ligne + colonne.
using t_cases = std::uint64_t;
constexpr t_cases case_seule(std::int32_t ligne, std::int32_t colonne) {
    return t_cases{1} << (6 * ligne + colonne);
}

// The pieces of play, which a challenge's player lays: the cube and the three staircases.
inline constexpr std::array<std::int32_t, 4> PIECES_DE_JEU = {
    ID_CUBE, ID_PETIT_ESCALIER_1, ID_PETIT_ESCALIER_2, ID_GRAND_ESCALIER};

// The cells that the pieces of play of `j` cover.
t_cases cases_de_jeu(const t_jeu &j);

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
    t_cases silhouette; // what the pieces of play of `etat` cover
    t_sorte sorte = t_sorte::simple;
};

// The record a challenge is played from: the layout alone, in game mode, no piece of play on the
// board, the level kept.
t_jeu disposition(const t_defi &d);

// A record taken as a challenge: false, and a sentence that says how to make one, when no piece
// of play lies on its board (a file saved in piece-choice mode has none) or when it is not in
// game mode (where the rules alone lay pieces of play).
bool defi_de_l_etat(const t_jeu &j, t_defi &d, std::string &raison);

// One challenge from a command line's argument or a link: a saved state's file, a number of the
// pack that comes with the game, or a code, as choisir_les_defis reads them; a folder or a pack
// file is refused. False with one line that says what is wrong.
bool lire_defi(std::string_view argument, t_defi &d, std::string &raison);

// Whether a text is made like a code (its characters all from the codes' alphabet), to tell a
// code from a file's name.
bool ressemble_a_un_code(std::string_view texte);

// One placement of a piece of play in a solution or a hint: the piece, its rotation (0 for the
// cube), its leftmost column and the row it comes to rest in.
struct t_placement {
    std::int32_t piece;
    std::int32_t rotation;
    std::int32_t colonne;
    std::int32_t ligne;
};

// What the search found of a challenge.
struct t_resolution {
    std::int32_t solutions = 0;  // distinct solutions
    std::int32_t difficulte = 0; // 1 easy to 3 hard; 0 when there is no solution
    // One solution's drops, in an order that works when played from the layout.
    std::vector<t_placement> poses;
    std::int32_t etats = 0; // boards that drops and take-offs reach from the layout
};

// The search: every board that the game's moves reach from the layout, its distinct solutions
// (the two small staircases are one kind, the two rotations of one footprint are one), one of
// them by drops alone, and the difficulty. The same layout and silhouette always give the same
// answer, whatever file or code they came from.
// The search keeps to the boards whose pieces of play lie in the silhouette, which hold every
// solution (a piece outside it is no part of one, and taking one off never opens a way that
// dropping only a solution's own pieces does not); `partout` makes it go through every board that
// drops and take-offs reach, for tests that compare the two.
t_resolution resoudre(const t_defi &d, bool partout = false);

// The lines that `plateau --resoudre` prints for it.
std::string texte_resolution(const t_resolution &r);

// The next move towards the silhouette from the board `j` (the challenge's layout and some
// pieces of play): a drop, or a piece to take off first when no drop leads there from the board
// as it is.
struct t_indice {
    enum { aucun, poser, retirer, reussi } sorte = aucun;
    t_placement placement{}; // the drop, or the piece to take off and where it lies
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

// Challenges with one solution each, of difficulty `difficulte` (1..3; 0 for as many of each,
// the easiest first), numbered from `premier`, the same for the same `graine`. Fewer than asked
// only when the tries that bound the time ran out.
std::vector<t_defi> generer_defis(std::int32_t nombre, std::int32_t difficulte,
                                  std::uint64_t graine, std::int32_t premier = 1);
// The file name of challenge number `n` among `nombre`: defi-01.xml...
std::string nom_de_fichier_defi(std::int32_t n, std::int32_t nombre);

// The pack that comes with the game: the texts of its files defi-01.xml..., made by the generator
// with GRAINE_DU_PACK, as many of each difficulty, the easiest first.
std::span<const std::string_view> pack_de_defis();
inline constexpr std::uint64_t GRAINE_DU_PACK = 2026;
// The difficulty that the pack gives its challenge number `numero` (from 1).
constexpr std::int32_t difficulte_du_pack(std::int32_t numero, std::int32_t nombre) {
    return 1 + (numero - 1) * 3 / nombre;
}
// Challenge number `numero` of the pack (from 1); false when there is none.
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
