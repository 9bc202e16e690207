// The search of a challenge: the boards that drops and take-offs of pieces of play reach from
// its layout, held as small numbers (where each piece of play lies), the solutions among them, a
// solution by drops alone, the difficulty, and the next move towards the silhouette.
#include "defis.h"

#include "board/board.h"
#include "state/state.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <new>
#include <string>
#include <vector>

namespace {

// The search's boards are column by column, a byte a column (bit 8 * colonne + ligne): a
// column's cells are then one shift away, and its landing row one bit count.
using t_colonnes = std::uint64_t;
constexpr t_colonnes bit_colonne(std::int32_t ligne, std::int32_t colonne) {
    return t_colonnes{1} << (8 * colonne + ligne);
}

// A piece of play's ways of lying: upright or in one column (the cube); lying with its end cell
// on the right; lying with it on the left. Each holds the two rotations of one footprint.
constexpr std::int32_t CLASSES = 3;
constexpr std::int32_t ROTATION_DE_CLASSE[CLASSES] = {R_HAUT_GAUCHE, R_DROITE_GAUCHE,
                                                      R_GAUCHE_GAUCHE};
constexpr std::int32_t classe_de(std::int32_t rotation) {
    return rotation <= R_HAUT_DROITE ? 0 : rotation <= R_DROITE_DROITE ? 1 : 2;
}

// One way a piece of play can lie on the board: its footprint's cells, the cells just above it
// (where a piece would hold it down), and where it is.
struct t_forme {
    t_colonnes cellules = 0;
    t_colonnes dessus = 0;
    t_cases cases = 0;
    std::int8_t classe = 0, colonne = 0, ligne = 0, largeur = 0, hauteur = 0;
};

constexpr std::int32_t JEU = 4; // the pieces of play, in the order of PIECES_DE_JEU

// Every way each piece of play can lie, numbered from 1 (0: off the board), and the number of
// each (class, column, row). Made at compile time.
constexpr std::int32_t FORMES_MAX = 1 + CLASSES * TAILLE_PLATEAU * TAILLE_PLATEAU;
struct t_formes {
    std::array<std::array<t_forme, FORMES_MAX>, JEU> formes{};
    std::array<std::int32_t, JEU> nombre{};
    std::array<
        std::array<std::array<std::array<std::int16_t, TAILLE_PLATEAU>, TAILLE_PLATEAU>, CLASSES>,
        JEU>
        numero{};
    std::array<std::uint32_t, JEU> base{}; // a board's number: sum of numero * base
};

constexpr t_formes construire_formes() {
    t_formes t;
    std::uint32_t base = 1;
    for (std::int32_t i = 0; i < JEU; ++i) {
        const std::int32_t piece = PIECES_DE_JEU[static_cast<std::size_t>(i)];
        std::int32_t n = 1; // 0: off the board
        // The large staircase lying with its end on the left covers the same cells, by the same
        // rules, as with it on the right: the search lays it one way.
        const std::int32_t classes = piece == ID_GRAND_ESCALIER ? 2
                                     : est_escalier(piece)      ? CLASSES
                                                                : 1;
        for (std::int32_t classe = 0; classe < classes; ++classe) {
            const t_empreinte e = empreinte(piece, ROTATION_DE_CLASSE[classe]);
            for (std::int32_t colonne = 0; colonne + e.largeur <= TAILLE_PLATEAU; ++colonne) {
                for (std::int32_t ligne = 0; ligne + e.hauteur <= TAILLE_PLATEAU; ++ligne) {
                    t_forme f;
                    f.classe = static_cast<std::int8_t>(classe);
                    f.colonne = static_cast<std::int8_t>(colonne);
                    f.ligne = static_cast<std::int8_t>(ligne);
                    f.largeur = static_cast<std::int8_t>(e.largeur);
                    f.hauteur = static_cast<std::int8_t>(e.hauteur);
                    for (std::int32_t a = 0; a < e.hauteur; ++a) {
                        for (std::int32_t b = 0; b < e.largeur; ++b) {
                            f.cellules |= bit_colonne(ligne + a, colonne + b);
                            f.cases |= case_seule(ligne + a, colonne + b);
                        }
                    }
                    // As the rules look: the row above the piece, over each of its columns.
                    if (ligne + e.hauteur < TAILLE_PLATEAU) {
                        for (std::int32_t b = 0; b < e.largeur; ++b) {
                            f.dessus |= bit_colonne(ligne + e.hauteur, colonne + b);
                        }
                    }
                    t.numero[i][classe][colonne][ligne] = static_cast<std::int16_t>(n);
                    t.formes[i][n++] = f;
                }
            }
        }
        t.nombre[i] = n;
        t.base[i] = base;
        base *= static_cast<std::uint32_t>(n);
    }
    return t;
}
constexpr t_formes FORMES = construire_formes();

constexpr std::uint32_t nombre_d_etats() {
    return FORMES.base[JEU - 1] * static_cast<std::uint32_t>(FORMES.nombre[JEU - 1]);
}

// Where each piece of play lies: a board of the search.
using t_etat = std::array<std::int16_t, JEU>;

constexpr std::uint32_t cle_de(const t_etat &f) {
    std::uint32_t cle = 0;
    for (std::int32_t i = 0; i < JEU; ++i) {
        cle += static_cast<std::uint32_t>(f[i]) * FORMES.base[i];
    }
    return cle;
}

// The two small staircases are one kind: the search knows a board by which ways they lie, not by
// which lies which way, and numbers it with the first's way the lower (0 when off), which halves
// the boards it goes through.
constexpr std::int32_t PREMIER_PETIT = 1;
constexpr std::int32_t SECOND_PETIT = 2;
static_assert(PIECES_DE_JEU[PREMIER_PETIT] == ID_PETIT_ESCALIER_1 &&
              PIECES_DE_JEU[SECOND_PETIT] == ID_PETIT_ESCALIER_2);

constexpr void ordonner(t_etat &f) {
    if (f[PREMIER_PETIT] > f[SECOND_PETIT]) {
        std::swap(f[PREMIER_PETIT], f[SECOND_PETIT]);
    }
}

// The challenge as the search sees it: the layout's cells, those of them that nothing may be put
// on (the knight's and the princess's), and the silhouette.
struct t_terrain {
    t_colonnes disposition = 0;
    t_colonnes sommets_interdits = 0;
    t_colonnes silhouette = 0;
};

t_colonnes en_colonnes(t_cases c) {
    t_colonnes r = 0;
    for (std::int32_t ligne = 0; ligne < TAILLE_PLATEAU; ++ligne) {
        for (std::int32_t colonne = 0; colonne < TAILLE_PLATEAU; ++colonne) {
            if ((c & case_seule(ligne, colonne)) != 0) {
                r |= bit_colonne(ligne, colonne);
            }
        }
    }
    return r;
}

t_terrain terrain(const t_defi &d) {
    const t_jeu j = disposition(d);
    t_terrain t;
    for (std::int32_t ligne = 0; ligne < TAILLE_PLATEAU; ++ligne) {
        for (std::int32_t colonne = 0; colonne < TAILLE_PLATEAU; ++colonne) {
            const std::int32_t code = j.matrice_etat[ligne][colonne];
            if (code != M_VIDE) {
                t.disposition |= bit_colonne(ligne, colonne);
            }
            if (code == M_CHEVALIER || code == M_PRINCESSE) {
                t.sommets_interdits |= bit_colonne(ligne, colonne);
            }
        }
    }
    t.silhouette = en_colonnes(d.silhouette);
    return t;
}

// One move of the search: piece of play `i` to way `forme` (0: taken off).
struct t_coup_recherche {
    std::int8_t i = -1;
    std::int16_t forme = 0;
};

// A board of the search, and the moves from it.
class t_plateau_recherche {
  public:
    t_plateau_recherche(const t_terrain &t, const t_etat &etat) : t_(t), etat_(etat) {
        occupees_ = t.disposition;
        for (std::int32_t i = 0; i < JEU; ++i) {
            occupees_ |= FORMES.formes[i][static_cast<std::size_t>(etat_[i])].cellules;
        }
        for (std::int32_t c = 0; c < TAILLE_PLATEAU; ++c) {
            arrivee_[c] = ligne_d_arrivee(c);
        }
    }

    const t_etat &etat() const { return etat_; }
    bool reussi() const { return (occupees_ & ~t_.disposition) == t_.silhouette; }

    // Calls `suivant(etat, cle, coup)` for every drop (unless `poses` is false), then (when
    // `retraits`) every take-off: the board it leads to (the small staircases in order) and its
    // number.
    template <class F> void coups(bool retraits, F suivant, bool poses = true) const {
        for (std::int32_t i = 0; i < JEU; ++i) {
            if (etat_[i] == 0) {
                if (poses) {
                    deposer(i, suivant);
                }
            } else if (retraits &&
                       (occupees_ & FORMES.formes[i][static_cast<std::size_t>(etat_[i])].dessus) ==
                           0) {
                aller(i, 0, suivant);
            }
        }
    }

  private:
    template <class F> void aller(std::int32_t i, std::int16_t forme, F &suivant) const {
        t_etat e = etat_;
        e[i] = forme;
        ordonner(e);
        suivant(e, cle_de(e), t_coup_recherche{static_cast<std::int8_t>(i), forme});
    }

    // As the rules have it: 0..5, -1 when the top cell is occupied, -2 when the topmost
    // occupied cell holds the knight or the princess.
    std::int32_t ligne_d_arrivee(std::int32_t c) const {
        const auto colonne = static_cast<std::uint32_t>((occupees_ >> (8 * c)) & 0x3F);
        if ((colonne & 0x20) != 0) {
            return -1;
        }
        if (colonne == 0) {
            return 0;
        }
        const std::int32_t haut = std::bit_width(colonne) - 1;
        return (t_.sommets_interdits & bit_colonne(haut, c)) != 0 ? -2 : haut + 1;
    }

    template <class F> void deposer(std::int32_t i, F &suivant) const {
        if (i == SECOND_PETIT && etat_[PREMIER_PETIT] == 0) {
            return; // with both off, dropping either small staircase is the same move
        }
        const std::int32_t piece = PIECES_DE_JEU[static_cast<std::size_t>(i)];
        const bool grand = piece == ID_GRAND_ESCALIER;
        auto poser = [&](std::int32_t classe, std::int32_t c, std::int32_t ligne) {
            aller(i, FORMES.numero[i][classe][c][ligne], suivant);
        };
        // In one column: it rests on the landing row, its top inside the board.
        const std::int32_t hauteur = piece == ID_CUBE ? 1 : grand ? 3 : 2;
        for (std::int32_t c = 0; c < TAILLE_PLATEAU; ++c) {
            const std::int32_t l = arrivee_[c];
            if (l >= 0 && l <= TAILLE_PLATEAU - hauteur) {
                poser(0, c, l);
            }
        }
        if (piece == ID_CUBE) {
            return;
        }
        if (!grand) {
            // Lying: on the column under its full cell, its end never the only support.
            for (std::int32_t c = 0; c + 1 < TAILLE_PLATEAU; ++c) {
                const std::int32_t l1 = arrivee_[c];
                const std::int32_t l2 = arrivee_[c + 1];
                if (l1 < 0 || l2 < 0) {
                    continue;
                }
                if (l1 >= l2) {
                    poser(1, c, l1); // the end on the right
                }
                if (l1 <= l2) {
                    poser(2, c, l2); // the end on the left
                }
            }
            return;
        }
        // The large one lying: on its middle column, or bridging two level outer ones.
        for (std::int32_t c = 0; c + 2 < TAILLE_PLATEAU; ++c) {
            const std::int32_t l1 = arrivee_[c];
            const std::int32_t l2 = arrivee_[c + 1];
            const std::int32_t l3 = arrivee_[c + 2];
            if (l1 < 0 || l2 < 0 || l3 < 0) {
                continue;
            }
            if (l2 >= l1 && l2 >= l3) {
                poser(1, c, l2);
            } else if (l1 == l3 && l2 < l3) {
                poser(1, c, l1);
            }
        }
    }

    const t_terrain &t_;
    t_etat etat_;
    t_colonnes occupees_ = 0;
    std::array<std::int32_t, TAILLE_PLATEAU> arrivee_{};
};

// The boards seen, one bit each: the search's numbers are small enough to index it.
class t_vus {
  public:
    // Room that the system gives zeroed and maps only where it is written: a search touches a
    // few of its pages.
    t_vus() : bits_(static_cast<std::uint64_t *>(std::calloc((nombre_d_etats() + 63) / 64, 8))) {
        if (bits_ == nullptr) {
            throw std::bad_alloc();
        }
    }
    // True the first time.
    bool marquer(std::uint32_t cle) {
        std::uint64_t &mot = bits_[cle / 64];
        const std::uint64_t bit = std::uint64_t{1} << (cle % 64);
        const bool nouveau = (mot & bit) == 0;
        mot |= bit;
        return nouveau;
    }
    bool vu(std::uint32_t cle) const { return (bits_[cle / 64] >> (cle % 64) & 1) != 0; }

  private:
    struct t_liberer {
        void operator()(std::uint64_t *p) const { std::free(p); }
    };
    std::unique_ptr<std::uint64_t[], t_liberer> bits_;
};

// A board reached by the search, and how: from which one (its index), by which move.
struct t_noeud {
    t_etat etat;
    std::int32_t parent;
    t_coup_recherche coup;
};

t_placement placement_de(std::int32_t i, std::int32_t forme) {
    const t_forme &f = FORMES.formes[i][static_cast<std::size_t>(forme)];
    const std::int32_t piece = PIECES_DE_JEU[static_cast<std::size_t>(i)];
    return {piece, piece == ID_CUBE ? R_AUCUNE : ROTATION_DE_CLASSE[f.classe], f.colonne, f.ligne};
}

// The moves from the first node to node `n`.
std::vector<t_coup_recherche> chemin(const std::vector<t_noeud> &noeuds, std::int32_t n) {
    std::vector<t_coup_recherche> r;
    for (; n > 0; n = noeuds[static_cast<std::size_t>(n)].parent) {
        r.push_back(noeuds[static_cast<std::size_t>(n)].coup);
    }
    std::reverse(r.begin(), r.end());
    return r;
}

// A solution as solutions are told apart: the kind of piece and the cells it covers. A small
// staircase lying with its end on the left covers the cells it would with it on the right.
t_etat solution_canonique(t_etat s) {
    for (std::int32_t i = 0; i < JEU; ++i) {
        const t_forme &x = FORMES.formes[i][static_cast<std::size_t>(s[i])];
        if (s[i] != 0 && x.classe == 2) {
            s[i] = FORMES.numero[i][1][x.colonne][x.ligne];
        }
    }
    ordonner(s);
    return s;
}

// Whether dropping the pieces of the solution `voulu` in `ordre`, from the layout, lays each
// where it lies in it.
bool poser_dans_l_ordre(const t_terrain &t, const t_etat &voulu,
                        const std::vector<std::int32_t> &ordre) {
    t_etat pose{};
    t_etat etat{};
    for (const std::int32_t i : ordre) {
        pose[i] = voulu[i];
        t_etat suivant = pose;
        ordonner(suivant);
        const std::uint32_t cle = cle_de(suivant);
        bool trouve = false;
        t_plateau_recherche(t, etat).coups(
            false, [&](const t_etat &, std::uint32_t c, t_coup_recherche) { trouve |= c == cle; });
        if (!trouve) {
            return false;
        }
        etat = suivant;
    }
    return true;
}

// How hard a challenge is, from what the search found: the more pieces, the fewer orders they
// can be dropped in, the fewer first drops that still lead to a solution, and a piece that must
// hang over a gap or bridge it, the harder.
std::int32_t difficulte(const t_terrain &t, const t_etat &solution, std::int32_t bons_premiers,
                        std::int32_t premiers, std::int32_t solutions) {
    std::vector<std::int32_t> pieces;
    t_colonnes resolu = t.disposition;
    for (std::int32_t i = 0; i < JEU; ++i) {
        if (solution[i] != 0) {
            pieces.push_back(i);
            resolu |= FORMES.formes[i][static_cast<std::size_t>(solution[i])].cellules;
        }
    }
    std::int32_t ordres = 0;
    std::vector<std::int32_t> ordre = pieces;
    do {
        ordres += poser_dans_l_ordre(t, solution, ordre) ? 1 : 0;
    } while (std::next_permutation(ordre.begin(), ordre.end()));
    // A cell of the silhouette above an empty one: something hangs or bridges.
    const t_colonnes dessous_vide = (t.silhouette >> 1) & ~resolu & 0x1F1F1F1F1F1Full;
    const bool surplomb = dessous_vide != 0;
    const auto k = static_cast<std::int32_t>(pieces.size());
    std::int32_t points = 2 * (k - 1);
    points += ordres == 1 && k > 1 ? 2 : ordres <= 2 && k > 2 ? 1 : 0;
    points += surplomb ? 2 : 0;
    points += premiers > 0 && 4 * bons_premiers <= premiers ? 1 : 0;
    points -= solutions > 1 ? 1 : 0;
    return points <= 2 ? 1 : points <= 5 ? 2 : 3;
}

} // namespace

t_resolution resoudre(const t_defi &d) {
    const t_terrain t = terrain(d);
    t_resolution r;

    // By drops alone, breadth first from the layout: a solution with the fewest drops, in an
    // order that works, and which boards still lead to a solution.
    std::vector<t_noeud> noeuds = {{t_etat{}, -1, {}}};
    t_vus vus_poses;
    vus_poses.marquer(0);
    std::int32_t trouve = -1;
    for (std::size_t n = 0; n < noeuds.size(); ++n) {
        const t_plateau_recherche p(t, noeuds[n].etat);
        if (trouve < 0 && p.reussi()) {
            trouve = static_cast<std::int32_t>(n);
        }
        p.coups(false, [&](const t_etat &e, std::uint32_t cle, t_coup_recherche coup) {
            if (vus_poses.marquer(cle)) {
                noeuds.push_back({e, static_cast<std::int32_t>(n), coup});
            }
        });
    }
    // The boards from which drops still lead to a solution, deepest first.
    t_vus menent;
    for (std::size_t n = noeuds.size(); n-- > 0;) {
        const t_plateau_recherche p(t, noeuds[n].etat);
        bool mene = p.reussi();
        if (!mene) {
            p.coups(false, [&](const t_etat &, std::uint32_t cle, t_coup_recherche) {
                mene = mene || menent.vu(cle);
            });
        }
        if (mene) {
            menent.marquer(cle_de(noeuds[n].etat));
        }
    }
    std::int32_t premiers = 0;
    std::int32_t bons_premiers = 0;
    t_plateau_recherche(t, t_etat{})
        .coups(false, [&](const t_etat &, std::uint32_t cle, t_coup_recherche) {
            ++premiers;
            bons_premiers += menent.vu(cle) ? 1 : 0;
        });

    // Every board that drops and take-offs reach: those that drops alone reach, whose drops are
    // all known already, and those that a take-off leads to besides (rare: a piece taken from
    // under an overhang can leave a column open again); the distinct solutions among them.
    std::vector<t_etat> file;
    file.reserve(noeuds.size());
    for (const t_noeud &n : noeuds) {
        file.push_back(n.etat);
    }
    t_vus &vus = vus_poses;
    std::vector<t_etat> solutions;
    for (std::size_t n = 0; n < file.size(); ++n) {
        const t_plateau_recherche p(t, file[n]);
        if (p.reussi()) {
            solutions.push_back(solution_canonique(p.etat()));
        }
        p.coups(
            true,
            [&](const t_etat &e, std::uint32_t cle, t_coup_recherche) {
                if (vus.marquer(cle)) {
                    file.push_back(e);
                }
            },
            n >= noeuds.size());
    }
    std::sort(solutions.begin(), solutions.end());
    solutions.erase(std::unique(solutions.begin(), solutions.end()), solutions.end());
    r.solutions = static_cast<std::int32_t>(solutions.size());
    r.etats = static_cast<std::int32_t>(file.size());
    if (trouve >= 0) {
        // The search knows the small staircases by their ways, not their names: the first one
        // dropped is the first staircase, the next the second.
        std::int32_t petits = 0;
        for (const t_coup_recherche &c : chemin(noeuds, trouve)) {
            t_placement p = placement_de(c.i, c.forme);
            if (c.i == PREMIER_PETIT || c.i == SECOND_PETIT) {
                p.piece = petits++ == 0 ? ID_PETIT_ESCALIER_1 : ID_PETIT_ESCALIER_2;
            }
            r.poses.push_back(p);
        }
        r.difficulte = difficulte(t, noeuds[static_cast<std::size_t>(trouve)].etat, bons_premiers,
                                  premiers, r.solutions);
    }
    return r;
}

std::string texte_resolution(const t_resolution &r) {
    std::string s = "solutions " + std::to_string(r.solutions) + "\ndifficulte " +
                    std::to_string(r.difficulte) + "\nposes " + std::to_string(r.poses.size()) +
                    "\n";
    for (const t_placement &p : r.poses) {
        s += std::to_string(p.piece) + " " + std::to_string(p.rotation) + " " +
             std::to_string(p.colonne) + "\n";
    }
    return s;
}

t_indice indice(const t_defi &d, const t_jeu &j) {
    const t_terrain t = terrain(d);
    // The board as the search knows it; a piece of play that lies where none of its ways would
    // put it cannot come from the rules.
    t_etat poses{};
    for (std::int32_t i = 0; i < JEU; ++i) {
        const t_piece &p = j.piece[PIECES_DE_JEU[static_cast<std::size_t>(i)]];
        if (p.dans_le_jeu != OUI) {
            continue;
        }
        std::int32_t classe = p.rotation_possible == OUI ? classe_de(p.rotation) : 0;
        if (i == JEU - 1 && classe == 2) {
            classe = 1; // the search lays the large staircase with its end on the right alone
        }
        if (p.colonne < 0 || p.colonne >= TAILLE_PLATEAU || p.ligne < 0 ||
            p.ligne >= TAILLE_PLATEAU || FORMES.numero[i][classe][p.colonne][p.ligne] == 0) {
            return {};
        }
        poses[i] = FORMES.numero[i][classe][p.colonne][p.ligne];
    }
    t_etat depart = poses;
    ordonner(depart);
    if (t_plateau_recherche(t, depart).reussi()) {
        return {t_indice::reussi, {}};
    }
    // Breadth first from the board as it is: the first move of the shortest way to a solution.
    std::vector<t_noeud> noeuds = {{depart, -1, {}}};
    t_vus vus;
    vus.marquer(cle_de(depart));
    for (std::size_t n = 0; n < noeuds.size(); ++n) {
        const t_plateau_recherche p(t, noeuds[n].etat);
        if (p.reussi()) {
            const t_coup_recherche premier = chemin(noeuds, static_cast<std::int32_t>(n)).front();
            const bool petit = premier.i == PREMIER_PETIT || premier.i == SECOND_PETIT;
            if (premier.forme != 0) {
                t_placement pose = placement_de(premier.i, premier.forme);
                if (petit) {
                    // Either small staircase off the board: the first, if it is.
                    pose.piece = j.piece[ID_PETIT_ESCALIER_1].dans_le_jeu == OUI
                                     ? ID_PETIT_ESCALIER_2
                                     : ID_PETIT_ESCALIER_1;
                }
                return {t_indice::poser, pose};
            }
            // The piece to take off is the one that lies in the way the search took off.
            std::int32_t piece = PIECES_DE_JEU[static_cast<std::size_t>(premier.i)];
            if (petit) {
                piece = poses[PREMIER_PETIT] == depart[premier.i] ? ID_PETIT_ESCALIER_1
                                                                  : ID_PETIT_ESCALIER_2;
            }
            const t_piece &record = j.piece[piece];
            return {t_indice::retirer, {piece, record.rotation, record.colonne, record.ligne}};
        }
        p.coups(true, [&](const t_etat &e, std::uint32_t cle, t_coup_recherche coup) {
            if (vus.marquer(cle)) {
                noeuds.push_back({e, static_cast<std::int32_t>(n), coup});
            }
        });
    }
    return {};
}
