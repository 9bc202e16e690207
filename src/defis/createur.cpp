// The maker's count: what a board laid out by a player gives as a challenge of each kind, with a
// second solution to show when it has several.
#include "defis.h"
#include "recherche.h"

#include "state/state.h"

#include <string>
#include <vector>

using namespace recherche;

namespace {

// The drops of a solution of `d` other than its board's own, the fewest first; none when it has
// no other.
std::vector<t_placement> autre_solution(const t_defi &d) {
    const t_but but = but_du_defi(d);
    const t_terrain t = terrain(but, false);
    t_jeu resolu = d.etat;
    resolu.etat_jeu = ETAT_JEU_EN_JEU;
    t_etat sienne;
    const bool connue = etat_du_jeu(t, resolu, sienne);
    const t_graphe g = par_les_poses(t);
    std::int32_t trouve = -1;
    for (std::size_t n = 0; n < g.noeuds.size(); ++n) {
        const t_noeud &x = g.noeuds[n];
        if ((trouve < 0 || x.poses < g.noeuds[static_cast<std::size_t>(trouve)].poses) &&
            (!connue || cle_sans_temps(x.etat) != cle_sans_temps(sienne)) &&
            t_plateau(t, x.etat).reussi()) {
            trouve = static_cast<std::int32_t>(n);
        }
    }
    return trouve < 0 ? std::vector<t_placement>{}
                      : poses_du_chemin(chemin(g.noeuds, trouve), nullptr);
}

} // namespace

bool compter_les_solutions(const t_jeu &j, std::vector<t_compte_sorte> &comptes,
                           std::string &raison) {
    comptes.clear();
    for (const t_ligne_sorte *l : sortes()) {
        t_defi d;
        if (!defi_de_l_etat(j, d, raison, l->sorte)) {
            comptes.clear();
            return false;
        }
        const t_resolution r = resoudre(d);
        t_compte_sorte c;
        c.sorte = l->sorte;
        c.solutions = r.solutions;
        if (r.solutions == 1) {
            c.difficulte = r.difficulte;
            c.poses = static_cast<std::int32_t>(r.poses.size());
        } else if (r.solutions > 1) {
            c.autre = autre_solution(d);
        }
        comptes.push_back(c);
    }
    return true;
}
