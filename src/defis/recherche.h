// Inside the challenges: the search's boards, held as small numbers (where each piece that the
// challenge plays lies, and the mode), and the drops, take-offs and switch to game mode from one,
// by the rules' own arithmetic on bitboards. The solver, the hints, the maker's count and the
// tests that check these moves against the board module's decisions share it.
#pragma once

#include "defis.h"

#include "board/board.h"
#include "state/state.h"

#include <array>
#include <bit>
#include <cstdint>
#include <vector>

namespace recherche {

// The search's boards are column by column, a byte a column (bit 8 * colonne + ligne): a
// column's cells are then one shift away, and its landing row one bit count.
using t_colonnes = std::uint64_t;
constexpr t_colonnes bit_colonne(std::int32_t ligne, std::int32_t colonne) {
    return t_colonnes{1} << (8 * colonne + ligne);
}
t_colonnes en_colonnes(t_cases c);

// How a piece lies: in one column (class 0: upright, or a one-cell or two-cell piece that never
// turns), or lying (class 1, the staircases). A small staircase lying with its end on the left
// covers the cells it would with its end on the right, and a board's future depends only on its
// cells: the search knows it by its cells, the drop that laid it by its rotation.
constexpr std::int32_t CLASSES = 2;
struct t_forme {
    t_colonnes cellules = 0;
    t_colonnes dessus = 0; // the cells just above it, where a piece would hold it down
    std::int8_t classe = 0, colonne = 0, ligne = 0, largeur = 0, hauteur = 0;
};

// Every way each piece can lie, numbered from 1 (0: off the board), by (class, column, row).
constexpr std::int32_t FORMES_MAX = 1 + 2 * TAILLE_PLATEAU * (TAILLE_PLATEAU - 1);
struct t_formes {
    std::array<std::array<t_forme, FORMES_MAX>, NOMBRE_PIECES> formes{};
    std::array<std::int32_t, NOMBRE_PIECES> nombre{};
    std::array<std::array<std::array<std::array<std::uint8_t, TAILLE_PLATEAU>, TAILLE_PLATEAU>,
                          CLASSES>,
               NOMBRE_PIECES>
        numero{};
    std::array<std::uint64_t, NOMBRE_PIECES> base{}; // a board's number: sum of numero * base
};
const t_formes &formes();

// A board of the search: each piece's way of lying (0 off), and the mode.
struct t_etat {
    std::array<std::uint8_t, NOMBRE_PIECES> f{};
    std::uint8_t temps = ETAT_JEU_EN_JEU;
};
// Its number, the mode in the lowest bit; `sans_temps` leaves the mode out (a solution's).
std::uint64_t cle_de(const t_etat &e);
std::uint64_t cle_sans_temps(const t_etat &e);

// A move of the search.
struct t_coup {
    enum : std::int8_t { poser, retirer, passer } sorte = poser;
    std::int8_t piece = -1;
    std::uint8_t forme = 0;
    std::int8_t rotation = R_AUCUNE; // of a drop, as the rules take it
};

// A challenge as the search sees it.
struct t_terrain {
    t_colonnes fixes = 0;         // the layout's cells
    t_colonnes sommets_fixes = 0; // those of them that nothing may be put on
    t_colonnes cible = 0;         // the silhouette and the marks: success covers exactly these
    t_colonnes marques = 0;       // every mark's cells
    std::uint8_t temps_de_depart = ETAT_JEU_EN_JEU;
    bool deux_temps = false; // game mode is a move (one way)
    std::array<std::int8_t, NOMBRE_PIECES> temps{}; // the mode each piece is played in, -1 none
    std::array<bool, NOMBRE_PIECES> marquee{};
    std::array<std::array<t_colonnes, 2>, NOMBRE_PIECES> ses_marques{};
    std::array<std::int8_t, NOMBRE_PIECES> nombre_de_marques{};
    std::array<t_colonnes, NOMBRE_PIECES> permises{}; // where an unmarked piece's drops may go
    // The kinds of two both played: the board keeps the first's way the lower (0 when off), and
    // only the first is dropped, which halves the boards gone through.
    std::array<std::array<std::int8_t, 2>, 3> paires{};
    std::int32_t nombre_de_paires = 0;
    std::array<bool, NOMBRE_PIECES> second_d_une_paire{};
};
// `partout`: drops wherever the challenge lets a piece go, not only into the silhouette.
t_terrain terrain(const t_but &but, bool partout);

// The board as the search knows it, from a record: false when a piece lies where none of its
// ways would put it, or the record is no board of this challenge.
bool etat_du_jeu(const t_terrain &t, const t_jeu &j, t_etat &e);
// A record of the board `e`: the pieces where the search has them, for the board module.
t_jeu jeu_de_l_etat(const t_terrain &t, const t_etat &e, const t_jeu &depart);
// Where the search's way `forme` of `piece` puts it, with `rotation` for a staircase.
t_placement placement_de(std::int32_t piece, std::int32_t forme, std::int32_t rotation);

// What receives the boards one move away from a board, and the moves to them.
class t_suivants {
  public:
    virtual void suivant(const t_etat &e, const t_coup &coup) = 0;

  protected:
    ~t_suivants() = default;
};

class t_plateau {
  public:
    t_plateau(const t_terrain &t, const t_etat &e);

    const t_etat &etat() const { return etat_; }
    bool reussi() const { return (occupees_ & ~t_.fixes) == t_.cible; }
    // Every mark holds its piece: before game mode, what success needs.
    bool marques_tenues() const { return (occupees_ & t_.marques) == t_.marques; }

    // Calls `suivant(etat, coup)` for each drop of a piece of the mode; returns how many.
    std::int32_t poses(t_suivants &s) const;
    template <class F> std::int32_t poses(F &&suivant) const {
        t_vers<F> v(suivant);
        return poses(static_cast<t_suivants &>(v));
    }
    // The same for each take-off of a piece of the mode.
    void retraits(t_suivants &s) const;
    template <class F> void retraits(F &&suivant) const {
        t_vers<F> v(suivant);
        retraits(static_cast<t_suivants &>(v));
    }

  private:
    // A function as a receiver, so that the moves are written once for all their callers.
    template <class F> class t_vers final : public t_suivants {
      public:
        explicit t_vers(F &f) : f_(f) {}
        void suivant(const t_etat &e, const t_coup &coup) override { f_(e, coup); }

      private:
        F &f_;
    };
    std::int32_t essayer(std::int32_t k, std::int32_t classe, std::int32_t c, std::int32_t l,
                         std::int32_t rotation, t_suivants &s) const;
    std::int32_t arrivee(std::int32_t c) const;

    const t_terrain &t_;
    t_etat etat_;
    t_colonnes occupees_ = 0;
    t_colonnes sommets_ = 0;
    std::array<std::int32_t, TAILLE_PLATEAU> arrivee_{};
};

// The shapes' drops, as the rules have them.
enum class t_gabarit : std::int8_t { un, deux, petit, grand };
constexpr t_gabarit gabarit(std::int32_t piece) {
    switch (piece) {
    case ID_CUBE:
    case ID_CUBE_AVEC_APPENDICE_1:
    case ID_CUBE_AVEC_APPENDICE_2:
        return t_gabarit::un;
    case ID_PETIT_ESCALIER_1:
    case ID_PETIT_ESCALIER_2:
        return t_gabarit::petit;
    case ID_GRAND_ESCALIER:
        return t_gabarit::grand;
    default:
        return t_gabarit::deux;
    }
}

void ordonner(const t_terrain &t, t_etat &e);

// Boards by number, each with an index of the caller's: a small table of its own (open
// addressing), which grows with what the search goes through.
class t_index {
  public:
    t_index();
    // The index kept for `cle`, or -1.
    std::int32_t chercher(std::uint64_t cle) const;
    // Keeps `valeur` for `cle` unless one is kept already; returns the one kept.
    std::int32_t inserer(std::uint64_t cle, std::int32_t valeur);
    std::size_t taille() const { return nombre_; }

  private:
    std::size_t place(std::uint64_t cle) const;
    void grandir();
    std::vector<std::uint64_t> cles_;
    std::vector<std::int32_t> valeurs_;
    std::size_t nombre_ = 0;
};

// A board reached, and how: from which one (its index), by which move, after how many drops.
struct t_noeud {
    t_etat etat;
    std::int32_t parent = -1;
    t_coup coup{};
    std::int32_t poses = 0;
};

// Every board that drops (and the switch to game mode, once the marks hold their pieces) reach
// from the start, each after every board that leads to it, with its drops from the start.
struct t_graphe {
    std::vector<t_noeud> noeuds;
    t_index index;
};
t_graphe par_les_poses(const t_terrain &t);

// Breadth first from `depart` by every move (drops, take-offs, game mode): the first board that
// `but(plateau)` accepts, and the nodes; -1 when none is. At most `limite` boards.
std::int32_t au_plus_court(const t_terrain &t, const t_etat &depart, std::vector<t_noeud> &noeuds,
                           bool (*but)(const t_plateau &p), std::size_t limite);

// The moves from the start to node `n`.
std::vector<t_coup> chemin(const std::vector<t_noeud> &noeuds, std::int32_t n);
// Those moves' drops as the player makes them: of two pieces of one kind, the first dropped is
// the first piece; how many come before game mode in `avant_le_jeu`.
std::vector<t_placement> poses_du_chemin(const std::vector<t_coup> &coups,
                                         std::int32_t *avant_le_jeu);

} // namespace recherche
