// The search's boards and moves: the ways each piece lies (made once, at compile time), a
// challenge's ground, records turned into boards of the search and back, the boards reached by
// drops, and breadth first by every move.
#include "recherche.h"

#include "board/board.h"
#include "defis.h"
#include "state/state.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <vector>

namespace recherche {

namespace {

// Numbers the ways of lying and gives each piece a place value, as digits in a number of mixed
// bases: a piece's base is twice the product of the counts before it. A first piece with 61 ways,
// off included, has base 2 and leaves base 122 to the next.
constexpr t_formes construire_formes() {
    t_formes t;
    std::uint64_t base = 2; // the lowest bit is the mode
    for (std::int32_t k = 0; k < NOMBRE_PIECES; ++k) {
        std::int32_t n = 1; // 0: off the board
        const t_gabarit g = gabarit(k);
        // Only the staircases have a lying class; for the other pieces the entries of class 1 stay
        // 0 in `numero`.
        const std::int32_t classes = g == t_gabarit::petit || g == t_gabarit::grand ? 2 : 1;
        for (std::int32_t classe = 0; classe < classes; ++classe) {
            const t_empreinte e = empreinte(k, classe == 0 ? R_HAUT_GAUCHE : R_DROITE_GAUCHE);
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
                        }
                    }
                    // As the rules look: the row above the piece, over each of its columns.
                    if (ligne + e.hauteur < TAILLE_PLATEAU) {
                        // A piece that touches the top row keeps `dessus` at 0, so nothing can
                        // hold it down: with height 2 at row 4, the row above would be 6, off the
                        // board.
                        for (std::int32_t b = 0; b < e.largeur; ++b) {
                            f.dessus |= bit_colonne(ligne + e.hauteur, colonne + b);
                        }
                    }
                    // Positions where the piece would stick out are not visited and keep number 0,
                    // the same as off the board. `etat_du_jeu` relies on it to refuse them.
                    t.numero[k][classe][colonne][ligne] = static_cast<std::uint8_t>(n);
                    t.formes[k][n++] = f;
                }
            }
        }
        t.nombre[k] = n;
        t.base[k] = base;
        base *= static_cast<std::uint64_t>(n);
    }
    return t;
}
constexpr t_formes FORMES = construire_formes();
// Every board's number fits, the mode's bit included.
static_assert(FORMES.base[NOMBRE_PIECES - 1] <
              ~std::uint64_t{0} / static_cast<std::uint64_t>(FORMES.nombre[NOMBRE_PIECES - 1]));

// The way `forme` of piece `k` with the mode's bit: its part of a board's number.
constexpr std::uint64_t part(std::int32_t k, std::uint8_t forme) {
    return static_cast<std::uint64_t>(forme) * FORMES.base[k];
}

} // namespace

const t_formes &formes() { return FORMES; }

// Changes the layout of the bits, not the cells: row 2 of column 3 becomes bit 8 * 3 + 2 = 26. The
// two high bits of a column's byte stay 0.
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

// Two boards get the same number only if every piece lies the same way, since each way is below
// its piece's count. Pairs must have gone through `ordonner` first, or one board would have two
// numbers.
std::uint64_t cle_sans_temps(const t_etat &e) {
    std::uint64_t cle = 0;
    for (std::int32_t k = 0; k < NOMBRE_PIECES; ++k) {
        cle += part(k, e.f[k]);
    }
    return cle;
}

std::uint64_t cle_de(const t_etat &e) {
    // Every base is even, so the sum leaves the lowest bit free for the mode.
    return cle_sans_temps(e) + (e.temps == ETAT_JEU_EN_JEU ? 1 : 0);
}

// Exchanging two pieces of one kind changes nothing on the board, so one order stands for both;
// this counts on the two numbering their ways alike. Off is 0, the lowest: ways 7 and 0 become 0
// and 7, and the first of the pair is the one left to drop.
void ordonner(const t_terrain &t, t_etat &e) {
    for (std::int32_t p = 0; p < t.nombre_de_paires; ++p) {
        std::uint8_t &a = e.f[t.paires[p][0]];
        std::uint8_t &b = e.f[t.paires[p][1]];
        if (a > b) {
            std::swap(a, b);
        }
    }
}

t_terrain terrain(const t_but &but, bool partout) {
    t_terrain t;
    t.fixes = en_colonnes(but.fixes);
    t.sommets_fixes = en_colonnes(but.sommets);
    t.cible = en_colonnes(but.silhouette);
    t_cases marques = 0;
    for (std::int32_t m = 0; m < but.nombre_de_marques; ++m) {
        marques |= but.marques[m].cases;
    }
    t.marques = en_colonnes(marques);
    t.cible |= t.marques;
    bool choix = false;
    bool jeu = false;
    for (std::int32_t k = 0; k < NOMBRE_PIECES; ++k) {
        t.temps[k] = static_cast<std::int8_t>(but.temps[k]);
        choix |= but.temps[k] == ETAT_JEU_CHOIX_PIECE;
        jeu |= but.temps[k] == ETAT_JEU_EN_JEU;
        t.marquee[k] = but.marquee[k];
        for (std::int32_t m = 0; m < but.nombre_de_marques; ++m) {
            // A mark is open to either piece of its kind, whichever of the two it names. The test
            // on the count keeps the writes inside the two places there are.
            if (espece_de(but.marques[m].piece) == espece_de(k) && t.nombre_de_marques[k] < 2) {
                t.ses_marques[k][t.nombre_de_marques[k]++] = en_colonnes(but.marques[m].cases);
            }
        }
        // Inside the board, never on a mark; the search proper keeps to the silhouette.
        t.permises[k] = partout ? en_colonnes(~marques & ((t_cases{1} << 36) - 1))
                                : en_colonnes(but.silhouette);
        // `k` is the second of its kind, and both are played in the same mode. Two played in
        // different modes are not interchangeable, so they make no pair and each is dropped in its
        // own right.
        if (but.temps[k] >= 0 && espece_de(k) != k && but.temps[espece_de(k)] == but.temps[k]) {
            t.paires[t.nombre_de_paires++] = {static_cast<std::int8_t>(espece_de(k)),
                                              static_cast<std::int8_t>(k)};
        }
    }
    for (std::int32_t p = 0; p < t.nombre_de_paires; ++p) {
        t.second_d_une_paire[t.paires[p][1]] = true;
    }
    // One piece played in the choice mode is enough to start there. The switch is a move only when
    // pieces are played in both modes; otherwise the search stays in the mode it starts in.
    t.temps_de_depart = static_cast<std::uint8_t>(choix ? ETAT_JEU_CHOIX_PIECE : ETAT_JEU_EN_JEU);
    t.deux_temps = choix && jeu;
    return t;
}

// The board copies the state but keeps a reference to the ground, which must outlive it.
t_plateau::t_plateau(const t_terrain &t, const t_etat &e) : t_(t), etat_(e) {
    occupees_ = t.fixes;
    sommets_ = t.sommets_fixes;
    for (std::int32_t k = 0; k < NOMBRE_PIECES; ++k) {
        // Way 0 has no cells, so a piece that is off adds nothing and needs no test.
        const t_colonnes c = FORMES.formes[k][e.f[k]].cellules;
        occupees_ |= c;
        if (k == ID_CHEVALIER || k == ID_PRINCESSE) {
            sommets_ |= c;
        }
    }
    // Landing rows come from the finished masks, hence after the loop over the pieces. They are
    // kept because each piece tried by `poses` reads them again.
    for (std::int32_t c = 0; c < TAILLE_PLATEAU; ++c) {
        arrivee_[c] = arrivee(c);
    }
}

// As the rules have it: 0..5, -1 when the top cell is occupied, -2 when the topmost occupied cell
// holds the knight or the princess.
std::int32_t t_plateau::arrivee(std::int32_t c) const {
    const auto colonne = static_cast<std::uint32_t>((occupees_ >> (8 * c)) & 0x3F);
    if ((colonne & 0x20) != 0) {
        return -1;
    }
    if (colonne == 0) {
        return 0;
    }
    // Only the highest occupied cell matters, so a hole below it cannot be reached. With rows 0
    // and 2 occupied the bits are 101, the width is 3, `haut` is 2 and the piece lands on row 3.
    const std::int32_t haut = std::bit_width(colonne) - 1;
    return (sommets_ & bit_colonne(haut, c)) != 0 ? -2 : haut + 1;
}

// Hands on one drop if the challenge lets the piece lie there, and returns 1 or 0 for `poses` to
// add up. Whether the piece can rest there has been settled by the caller.
std::int32_t t_plateau::essayer(std::int32_t k, std::int32_t classe, std::int32_t c,
                                std::int32_t l, std::int32_t rotation, t_suivants &s) const {
    const std::uint8_t n = FORMES.numero[k][classe][c][l];
    const t_forme &f = FORMES.formes[k][n];
    // A marked piece must cover one of its marks exactly, not just touch it; any other piece only
    // has to stay within its permitted cells.
    if (t_.marquee[k]) {
        bool a_sa_marque = false;
        for (std::int32_t m = 0; m < t_.nombre_de_marques[k]; ++m) {
            a_sa_marque |= t_.ses_marques[k][m] == f.cellules;
        }
        if (!a_sa_marque) {
            return 0;
        }
    } else if ((f.cellules & ~t_.permises[k]) != 0) {
        return 0;
    }
    t_etat e = etat_;
    e.f[k] = n;
    // The new state is put in order, but the move keeps the piece and the way as dropped. After
    // the exchange, that way may stand under the other piece of the pair.
    ordonner(t_, e);
    s.suivant(e, t_coup{t_coup::poser, static_cast<std::int8_t>(k), n,
                        static_cast<std::int8_t>(rotation)});
    return 1;
}

std::int32_t t_plateau::poses(t_suivants &s) const {
    std::int32_t n = 0;
    for (std::int32_t k = 0; k < NOMBRE_PIECES; ++k) {
        if (t_.temps[k] != etat_.temps || etat_.f[k] != 0 || t_.second_d_une_paire[k]) {
            continue; // with both off, dropping either of a pair is the same move
        }
        const t_gabarit g = gabarit(k);
        const std::int32_t hauteur = g == t_gabarit::un ? 1 : g == t_gabarit::grand ? 3 : 2;
        const std::int32_t debout =
            g == t_gabarit::petit || g == t_gabarit::grand ? R_HAUT_GAUCHE : R_AUCUNE;
        // In one column: it rests on the landing row, its top inside the board.
        for (std::int32_t c = 0; c < TAILLE_PLATEAU; ++c) {
            // Both refusals of `arrivee` are negative and fall out here. A piece of height 3 may
            // land on row 3 at the highest, filling rows 3 to 5.
            const std::int32_t l = arrivee_[c];
            if (l >= 0 && l <= TAILLE_PLATEAU - hauteur) {
                n += essayer(k, 0, c, l, debout, s);
            }
        }
        if (g == t_gabarit::petit) {
            // Lying: on the column under its full cell, its end never the only support.
            for (std::int32_t c = 0; c + 1 < TAILLE_PLATEAU; ++c) {
                const std::int32_t l1 = arrivee_[c];
                const std::int32_t l2 = arrivee_[c + 1];
                if (l1 < 0 || l2 < 0) {
                    continue;
                }
                // The full cell goes over the higher column, and on a tie the end goes to the
                // right. Landing rows 2 and 1 give row 2 with the end on the right, 1 and 2 give
                // row 2 with the end on the left; both are the same way, told apart by rotation.
                if (l1 >= l2) {
                    n += essayer(k, 1, c, l1, R_DROITE_GAUCHE, s); // the end on the right
                } else {
                    n += essayer(k, 1, c, l2, R_GAUCHE_GAUCHE, s); // the end on the left
                }
            }
        } else if (g == t_gabarit::grand) {
            // Lying: on its middle column, or bridging two level outer ones.
            for (std::int32_t c = 0; c + 2 < TAILLE_PLATEAU; ++c) {
                const std::int32_t l1 = arrivee_[c];
                const std::int32_t l2 = arrivee_[c + 1];
                const std::int32_t l3 = arrivee_[c + 2];
                if (l1 < 0 || l2 < 0 || l3 < 0) {
                    continue;
                }
                // Landing rows 1, 2, 2 put it on row 2, borne by the middle. Rows 3, 1, 3 make a
                // bridge on row 3, while 3, 1, 2 give no drop, as only one outer column would bear
                // it.
                if (l2 >= l1 && l2 >= l3) {
                    n += essayer(k, 1, c, l2, R_DROITE_GAUCHE, s);
                } else if (l1 == l3 && l2 < l3) {
                    n += essayer(k, 1, c, l1, R_DROITE_GAUCHE, s);
                }
            }
        }
    }
    return n;
}

// A piece comes off only if no cell right above it is occupied, the layout's cells included. Both
// pieces of a pair are tried, unlike in `poses`: they lie in different places, so taking off one
// or the other leaves different boards.
void t_plateau::retraits(t_suivants &s) const {
    for (std::int32_t k = 0; k < NOMBRE_PIECES; ++k) {
        if (t_.temps[k] != etat_.temps || etat_.f[k] == 0 ||
            (occupees_ & FORMES.formes[k][etat_.f[k]].dessus) != 0) {
            continue;
        }
        t_etat e = etat_;
        e.f[k] = 0;
        ordonner(t_, e);
        s.suivant(e, t_coup{t_coup::retirer, static_cast<std::int8_t>(k), 0, R_AUCUNE});
    }
}

// `e` is overwritten from the start, so after a refusal it holds a partial state that must not be
// used.
bool etat_du_jeu(const t_terrain &t, const t_jeu &j, t_etat &e) {
    e = {};
    e.temps = static_cast<std::uint8_t>(j.etat_jeu == ETAT_JEU_EN_JEU ? ETAT_JEU_EN_JEU
                                                                      : ETAT_JEU_CHOIX_PIECE);
    if (j.etat_jeu != ETAT_JEU_EN_JEU && j.etat_jeu != ETAT_JEU_CHOIX_PIECE) {
        return false;
    }
    t_colonnes autres = 0;
    for (std::int32_t k = 0; k < NOMBRE_PIECES; ++k) {
        const t_piece &p = j.piece[k];
        if (p.dans_le_jeu != OUI) {
            continue;
        }
        // These values index the table of ways just below, so the check has to come first.
        if (p.colonne < 0 || p.colonne >= TAILLE_PLATEAU || p.ligne < 0 ||
            p.ligne >= TAILLE_PLATEAU) {
            return false;
        }
        // Both lying rotations fall into class 1: the side of the end is lost, as the search knows
        // a staircase by its cells.
        const std::int32_t classe =
            p.rotation_possible == OUI && !est_debout(p.rotation) ? 1 : 0;
        const std::uint8_t n = FORMES.numero[k][classe][p.colonne][p.ligne];
        if (t.temps[k] < 0) {
            // A piece that the challenge does not play: of its layout, where the layout has it.
            autres |= FORMES.formes[k][n].cellules;
            if (n == 0) {
                return false;
            }
            continue;
        }
        if (n == 0) {
            return false;
        }
        e.f[k] = n;
    }
    // The pieces that are not played must cover exactly the layout's cells: one missing, moved or
    // added makes it a board of another challenge.
    if (autres != t.fixes) {
        return false;
    }
    // The record may hold a pair in either order; without this its key could differ from the one
    // the search gives the same board.
    ordonner(t, e);
    return true;
}

// The rotation comes from the move because the way alone does not say on which side a small
// staircase has its end. Other pieces get `R_AUCUNE`, whatever was passed.
t_placement placement_de(std::int32_t piece, std::int32_t forme, std::int32_t rotation) {
    const t_forme &f = FORMES.formes[piece][forme];
    return {piece, est_escalier(piece) ? rotation : R_AUCUNE, f.colonne, f.ligne};
}

// What the search does not hold, the layout among it, comes from `depart`. A played piece that is
// off in `e` is not touched, so `depart` should have none of them on the board.
t_jeu jeu_de_l_etat(const t_terrain &t, const t_etat &e, const t_jeu &depart) {
    t_jeu j = depart;
    // Lowest first: a piece only ever rests on what lies below it.
    std::vector<std::int32_t> ordre;
    for (std::int32_t k = 0; k < NOMBRE_PIECES; ++k) {
        if (t.temps[k] >= 0 && e.f[k] != 0) {
            ordre.push_back(k);
        }
    }
    std::sort(ordre.begin(), ordre.end(), [&](std::int32_t a, std::int32_t b) {
        return FORMES.formes[a][e.f[a]].ligne < FORMES.formes[b][e.f[b]].ligne;
    });
    for (const std::int32_t k : ordre) {
        const t_forme &f = FORMES.formes[k][e.f[k]];
        // A lying staircase gets this one rotation whichever way it was dropped, as the state has
        // kept only its cells.
        const std::int32_t rotation =
            est_escalier(k) ? (f.classe == 0 ? R_HAUT_GAUCHE : R_DROITE_GAUCHE) : R_AUCUNE;
        t_piece &p = j.piece[k];
        ecrire_cellules(j.matrice_etat, k, rotation, f.colonne, f.ligne);
        p.dans_le_jeu = OUI;
        p.rotation = rotation;
        p.colonne = f.colonne;
        p.ligne = f.ligne;
        p.largeur = f.largeur;
        p.hauteur = f.hauteur;
    }
    j.etat_jeu = e.temps;
    return j;
}

// A slot is free when its value is -1. The key cannot tell, since 0 is a real one: the empty board
// outside game mode. The size must stay a power of two for the mask in `place`.
t_index::t_index() : cles_(64, 0), valeurs_(64, -1) {}

// Gives the slot that holds `cle`, or the free one where it would go. The product spreads nearby
// keys, and on a clash the next slots are tried, going round at the end. The loop ends because
// `inserer` always leaves free slots.
std::size_t t_index::place(std::uint64_t cle) const {
    const std::size_t masque = cles_.size() - 1;
    for (std::size_t k = static_cast<std::size_t>((cle * 0x9E3779B97F4A7C15u) >> 20) & masque;;
         k = (k + 1) & masque) {
        if (valeurs_[k] < 0 || cles_[k] == cle) {
            return k;
        }
    }
}

std::int32_t t_index::chercher(std::uint64_t cle) const { return valeurs_[place(cle)]; }

std::int32_t t_index::inserer(std::uint64_t cle, std::int32_t valeur) {
    // Keeps the table at most three quarters full: with 64 slots, the 49th key makes it double
    // (196 > 192). It has to happen before `place`, whose answer is good only for the current
    // size.
    if (4 * (nombre_ + 1) > 3 * cles_.size()) {
        grandir();
    }
    const std::size_t k = place(cle);
    if (valeurs_[k] >= 0) {
        return valeurs_[k];
    }
    cles_[k] = cle;
    valeurs_[k] = valeur;
    ++nombre_;
    return valeur;
}

void t_index::grandir() {
    std::vector<std::uint64_t> cles(cles_.size() * 2, 0);
    std::vector<std::int32_t> valeurs(valeurs_.size() * 2, -1);
    // After the swaps the members are the new empty tables and the locals the old ones. Each key
    // is placed anew, since a wider mask can send it to another slot.
    cles.swap(cles_);
    valeurs.swap(valeurs_);
    for (std::size_t k = 0; k < cles.size(); ++k) {
        if (valeurs[k] >= 0) {
            const std::size_t p = place(cles[k]);
            cles_[p] = cles[k];
            valeurs_[p] = valeurs[k];
        }
    }
}

t_graphe par_les_poses(const t_terrain &t) {
    // By drops alone every way to a board has as many drops as the board has pieces: breadth
    // first, each board comes after every board that leads to it, with its fewest drops.
    t_graphe g;
    t_etat depart;
    depart.temps = t.temps_de_depart;
    g.noeuds.push_back({depart, -1, {}, 0});
    g.index.inserer(cle_de(depart), 0);
    // The list of nodes is also the queue and grows during the loop, hence the size read again at
    // each turn. The state is copied because adding a node may move the whole list in memory.
    for (std::size_t n = 0; n < g.noeuds.size(); ++n) {
        const t_etat e = g.noeuds[n].etat;
        const std::int32_t poses = g.noeuds[n].poses;
        const auto i = static_cast<std::int32_t>(n);
        auto ajouter = [&](const t_etat &s, const t_coup &coup, std::int32_t p) {
            const auto k = static_cast<std::int32_t>(g.noeuds.size());
            // `inserer` gives back `k` only when the board is new; one already reached answers
            // with its older, smaller index. Nodes and index so stay in step.
            if (g.index.inserer(cle_de(s), k) == k) {
                g.noeuds.push_back({s, i, coup, p});
            }
        };
        const t_plateau p(t, e);
        if (p.reussi()) {
            continue; // nothing stays inside the silhouette from a filled one
        }
        p.poses([&](const t_etat &s, const t_coup &coup) { ajouter(s, coup, poses + 1); });
        // The switch adds a board but no drop, so it passes `poses` on unchanged. Without the
        // marks held it would lead nowhere: their pieces could no longer be dropped.
        if (e.temps == ETAT_JEU_CHOIX_PIECE && t.deux_temps && p.marques_tenues()) {
            t_etat s = e;
            s.temps = ETAT_JEU_EN_JEU;
            ajouter(s, t_coup{t_coup::passer, -1, 0, R_AUCUNE}, poses);
        }
    }
    return g;
}

// Returns a node's index, 0 when `depart` itself is accepted. The answer -1 covers both cases,
// nothing left to try and `limite` reached. `limite` bounds the boards examined; `noeuds` may hold
// more, and their `poses` stay 0 here.
std::int32_t au_plus_court(const t_terrain &t, const t_etat &depart, std::vector<t_noeud> &noeuds,
                           bool (*but)(const t_plateau &p), std::size_t limite) {
    noeuds.clear();
    noeuds.push_back({depart, -1, {}, 0});
    t_index vus;
    vus.inserer(cle_de(depart), 0);
    auto ajouter = [&](const t_etat &e, std::int32_t parent, const t_coup &coup) {
        const auto n = static_cast<std::int32_t>(noeuds.size());
        if (vus.inserer(cle_de(e), n) == n) {
            noeuds.push_back({e, parent, coup, 0});
        }
    };
    for (std::size_t n = 0; n < noeuds.size() && n < limite; ++n) {
        const t_etat e = noeuds[n].etat;
        const t_plateau p(t, e);
        // The test is made as a board leaves the queue, in order of distance, so the first one
        // accepted is as few moves away as possible.
        if (but(p)) {
            return static_cast<std::int32_t>(n);
        }
        // Take-offs first: of two ways as short, the hint then says what to take off before
        // anything is dropped.
        const auto i = static_cast<std::int32_t>(n);
        p.retraits([&](const t_etat &s, const t_coup &coup) { ajouter(s, i, coup); });
        p.poses([&](const t_etat &s, const t_coup &coup) { ajouter(s, i, coup); });
        if (t.deux_temps && e.temps == ETAT_JEU_CHOIX_PIECE) {
            t_etat s = e;
            s.temps = ETAT_JEU_EN_JEU;
            ajouter(s, i, t_coup{t_coup::passer, -1, 0, R_AUCUNE});
        }
    }
    return -1;
}

// Goes back from parent to parent, then turns the list round. Node 0 has no move of its own and
// ends the walk; an `n` of -1 gives an empty path.
std::vector<t_coup> chemin(const std::vector<t_noeud> &noeuds, std::int32_t n) {
    std::vector<t_coup> r;
    for (; n > 0; n = noeuds[static_cast<std::size_t>(n)].parent) {
        r.push_back(noeuds[static_cast<std::size_t>(n)].coup);
    }
    std::reverse(r.begin(), r.end());
    return r;
}

std::vector<t_placement> poses_du_chemin(const std::vector<t_coup> &coups,
                                         std::int32_t *avant_le_jeu) {
    std::vector<t_placement> r;
    std::array<std::int32_t, NOMBRE_PIECES> deja{};
    std::int32_t avant = 0;
    bool en_jeu = false;
    for (const t_coup &c : coups) {
        if (c.sorte == t_coup::passer) {
            en_jeu = true;
            continue;
        }
        if (c.sorte != t_coup::poser) {
            continue;
        }
        t_placement p = placement_de(c.piece, c.forme, c.rotation);
        // The search drops the first of a kind's two; the second dropped is the second piece.
        const std::int32_t espece = espece_de(c.piece);
        // A pair's drops both name its first piece, as `poses` skips the second. With two towers,
        // the first drop keeps `ID_TOUR_1` and the next becomes `ID_TOUR_2`.
        if (deja[espece]++ > 0) {
            p.piece = espece == ID_PETIT_ESCALIER_1        ? ID_PETIT_ESCALIER_2
                      : espece == ID_TOUR_1                ? ID_TOUR_2
                      : espece == ID_CUBE_AVEC_APPENDICE_1 ? ID_CUBE_AVEC_APPENDICE_2
                                                           : p.piece;
        }
        avant += en_jeu ? 0 : 1;
        r.push_back(p);
    }
    // The caller may pass null if it has no use for the count. A path without the switch gives 0,
    // however many drops it has.
    if (avant_le_jeu != nullptr) {
        *avant_le_jeu = en_jeu ? avant : 0;
    }
    return r;
}

} // namespace recherche
