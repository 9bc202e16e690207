// The search of a challenge: the boards that its drops reach, the distinct solutions among them,
// one with the fewest drops, the chance that a player dropping at random succeeds, the ways to
// cut the silhouette into the pieces' footprints, and the tier that the two give.
#include "defis.h"
#include "recherche.h"

#include "board/board.h"
#include "state/state.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

using namespace recherche;

namespace {

// The ways to cut `reste` into the footprints of the kinds left (`nombres`, by kind), the cell
// lowest in the board first: each cut is counted once, whatever order its pieces came in.
std::int64_t coupes_de(t_cases reste, std::array<std::int32_t, NOMBRE_PIECES> &nombres) {
    if (reste == 0) {
        return 1;
    }
    const auto bit = std::countr_zero(reste);
    const std::int32_t ligne = bit / TAILLE_PLATEAU;
    const std::int32_t colonne = bit % TAILLE_PLATEAU;
    std::int64_t total = 0;
    auto essayer = [&](std::int32_t espece, std::int32_t largeur, std::int32_t hauteur) {
        if (colonne + largeur > TAILLE_PLATEAU || ligne + hauteur > TAILLE_PLATEAU) {
            return;
        }
        t_cases f = 0;
        for (std::int32_t a = 0; a < hauteur; ++a) {
            for (std::int32_t b = 0; b < largeur; ++b) {
                f |= case_seule(ligne + a, colonne + b);
            }
        }
        if ((f & reste) == f) {
            --nombres[espece];
            total += coupes_de(reste & ~f, nombres);
            ++nombres[espece];
        }
    };
    for (std::int32_t espece = 0; espece < NOMBRE_PIECES; ++espece) {
        if (nombres[espece] == 0) {
            continue;
        }
        const t_empreinte debout = empreinte(espece, R_HAUT_GAUCHE);
        essayer(espece, debout.largeur, debout.hauteur);
        if (est_escalier(espece)) {
            const t_empreinte couche = empreinte(espece, R_DROITE_GAUCHE);
            essayer(espece, couche.largeur, couche.hauteur);
        }
    }
    return total;
}

// The cuts of the silhouette into the footprints of the pieces that may fill it: those that the
// challenge plays and that no mark holds, each kind as often as it exists.
std::int64_t coupes(const t_but &but) {
    std::array<std::int32_t, NOMBRE_PIECES> nombres{};
    for (std::int32_t k = 0; k < NOMBRE_PIECES; ++k) {
        if (but.temps[k] >= 0 && !but.marquee[k]) {
            ++nombres[espece_de(k)];
        }
    }
    return coupes_de(but.silhouette, nombres);
}

// The chance of success from each board of `g`, for a player who drops at random, each drop
// that stays in the silhouette (and the marks) alike, and goes into game mode once no starting
// piece can be dropped. The boards of `g` come after every board that leads to them, so one pass
// from the last does it; the sums are made in the same order everywhere, and IEEE arithmetic
// without a library function gives every platform the same bits.
double chance(const t_terrain &t, const t_graphe &g) {
    std::vector<double> p(g.noeuds.size(), 0.0);
    for (std::size_t n = g.noeuds.size(); n-- > 0;) {
        const t_plateau plateau(t, g.noeuds[n].etat);
        if (plateau.reussi()) {
            p[n] = 1.0;
            continue;
        }
        double somme = 0.0;
        const std::int32_t poses = plateau.poses([&](const t_etat &s, const t_coup &) {
            const std::int32_t i = g.index.chercher(cle_de(s));
            somme += i >= 0 ? p[static_cast<std::size_t>(i)] : 0.0;
        });
        if (poses > 0) {
            p[n] = somme / static_cast<double>(poses);
        } else if (t.deux_temps && g.noeuds[n].etat.temps == ETAT_JEU_CHOIX_PIECE) {
            t_etat s = g.noeuds[n].etat;
            s.temps = ETAT_JEU_EN_JEU;
            const std::int32_t i = g.index.chercher(cle_de(s)); // none when a mark is empty
            p[n] = i >= 0 ? p[static_cast<std::size_t>(i)] : 0.0;
        }
    }
    return p.empty() ? 0.0 : p[0];
}

bool jamais(const t_plateau &) { return false; }

constexpr double MARGE = 1e-12;

// The measure as printed, in hundredths of a bit: cut (not rounded), and kept inside its tier's
// band, so that no figure shows a bound that its tier has not reached.
std::int64_t centiemes_affiches(const t_resolution &r) {
    auto c = static_cast<std::int64_t>(std::floor(mesure_en_bits(r) * 100.0));
    const std::int32_t niveau = r.difficulte;
    if (niveau >= 2) {
        c = std::max<std::int64_t>(c, 100 * SEUILS_DE_DIFFICULTE[niveau - 2]);
    }
    if (niveau >= 1 && niveau < NIVEAUX) {
        c = std::min<std::int64_t>(c, 100 * SEUILS_DE_DIFFICULTE[niveau - 1] - 1);
    }
    return c;
}

// The solutions among the boards of `noeuds`, each by the pieces' footprints alone.
std::int32_t solutions_parmi(const t_terrain &t, const std::vector<t_noeud> &noeuds) {
    t_index vues;
    for (const t_noeud &n : noeuds) {
        if (t_plateau(t, n.etat).reussi()) {
            vues.inserer(cle_sans_temps(n.etat), 0);
        }
    }
    return static_cast<std::int32_t>(vues.taille());
}

} // namespace

std::int32_t difficulte_de_la_mesure(double chance, std::int64_t coupes) {
    if (coupes <= 0) {
        return 0;
    }
    if (!(chance > 0.0)) {
        return 5; // no random player ever succeeds
    }
    // log2(coupes / chance) >= s exactly when coupes >= chance * 2^s: a product by a power of
    // two, which rounds nothing. The sums that made `chance` round by far less than MARGE (a few
    // hundred roundings of 2^-53 at most); with it, an exact tie that they could have put on
    // either side counts as reached.
    std::int32_t niveau = 1;
    for (const std::int32_t s : SEUILS_DE_DIFFICULTE) {
        const double seuil = chance * static_cast<double>(std::int64_t{1} << s) * (1.0 - MARGE);
        niveau += static_cast<double>(coupes) >= seuil ? 1 : 0;
    }
    return niveau;
}

double mesure_en_bits(const t_resolution &r) {
    if (r.coupes <= 0) {
        return 0.0;
    }
    if (!(r.chance > 0.0)) {
        return std::numeric_limits<double>::infinity();
    }
    return std::log2(static_cast<double>(r.coupes)) - std::log2(r.chance);
}

t_resolution resoudre(const t_defi &d, bool partout) {
    const t_but but = but_du_defi(d);
    const t_terrain t = terrain(but, false);
    const t_graphe g = par_les_poses(t);
    t_resolution r;
    r.etats = static_cast<std::int32_t>(g.noeuds.size());
    r.solutions = solutions_parmi(t, g.noeuds);
    if (partout) {
        // Every board that every move reaches, wherever the challenge lets a piece go.
        const t_terrain tout = terrain(but, true);
        std::vector<t_noeud> noeuds;
        t_etat depart;
        depart.temps = tout.temps_de_depart;
        au_plus_court(tout, depart, noeuds, jamais, std::numeric_limits<std::size_t>::max());
        r.solutions = solutions_parmi(tout, noeuds);
        r.etats = static_cast<std::int32_t>(noeuds.size());
    }
    // A solution with the fewest drops, the first found of them.
    std::int32_t trouve = -1;
    for (std::size_t n = 0; n < g.noeuds.size(); ++n) {
        if ((trouve < 0 || g.noeuds[n].poses < g.noeuds[static_cast<std::size_t>(trouve)].poses) &&
            t_plateau(t, g.noeuds[n].etat).reussi()) {
            trouve = static_cast<std::int32_t>(n);
        }
    }
    if (trouve < 0) {
        return r;
    }
    r.poses = poses_du_chemin(chemin(g.noeuds, trouve), &r.poses_avant_le_jeu);
    r.chance = chance(t, g);
    r.coupes = coupes(but);
    r.difficulte = difficulte_de_la_mesure(r.chance, r.coupes);
    return r;
}

std::string texte_resolution(const t_resolution &r) {
    std::string s = "solutions " + std::to_string(r.solutions) + "\ndifficulte " +
                    std::to_string(r.difficulte) + "\nmesure ";
    if (std::isinf(mesure_en_bits(r))) {
        s += "inf";
    } else {
        const std::int64_t c = centiemes_affiches(r);
        s += std::to_string(c / 100) + (c % 100 < 10 ? ".0" : ".") + std::to_string(c % 100);
    }
    s += "\nposes " + std::to_string(r.poses.size()) + "\n";
    for (const t_placement &p : r.poses) {
        s += std::to_string(p.piece) + " " + std::to_string(p.rotation) + " " +
             std::to_string(p.colonne) + "\n";
    }
    return s;
}
