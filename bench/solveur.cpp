// The solver's own time on every challenge of the pack, by kind; the generator's for one new
// challenge of each tier; the maker's count on the pack's boards; the challenge of the day.
// Measured inside the program (no start-up counted), best of many runs for the solver. Built
// natively and for node; bench/defis.py runs both. Prints one line a figure, in microseconds.
#include "defis/defis.h"
#include "state/state.h"
#include "statefile/statefile.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

namespace {

double microsecondes(std::chrono::steady_clock::duration d) {
    return std::chrono::duration<double, std::micro>(d).count();
}

template <class F> double meilleur(int fois, F f) {
    double m = 1e18;
    for (int k = 0; k < fois; ++k) {
        const auto debut = std::chrono::steady_clock::now();
        f();
        m = std::min(m, microsecondes(std::chrono::steady_clock::now() - debut));
    }
    return m;
}

// "median M us, slowest S us" of `temps`.
void dire(const char *quoi, std::vector<double> temps) {
    if (temps.empty()) {
        return;
    }
    std::sort(temps.begin(), temps.end());
    std::printf("%s: median %.1f us, slowest %.1f us\n", quoi, temps[temps.size() / 2],
                temps.back());
}

} // namespace

int main() {
    std::vector<std::vector<double>> par_sorte(sortes().size());
    std::vector<double> createur;
    std::int32_t etats_max = 0;
    const auto pack = pack_de_defis();
    for (std::size_t k = 0; k < pack.size(); ++k) {
        t_defi d;
        if (!defi_du_pack(static_cast<std::int32_t>(k) + 1, d)) {
            std::fprintf(stderr, "challenge %zu of the pack does not open\n", k + 1);
            return 1;
        }
        std::int32_t etats = 0;
        const double t = meilleur(50, [&] { etats = resoudre(d).etats; });
        par_sorte[static_cast<std::size_t>(d.sorte)].push_back(t);
        etats_max = std::max(etats_max, etats);
        std::printf("defi %zu: %.1f us, %d boards, %s\n", k + 1, t, etats,
                    std::string(ligne_de(d.sorte).nom).c_str());
        // What the maker's count does after a move: every kind's search of the board.
        std::vector<t_compte_sorte> comptes;
        std::string raison;
        createur.push_back(meilleur(5, [&] { compter_les_solutions(d.etat, comptes, raison); }));
    }
    for (const t_ligne_sorte *l : sortes()) {
        const std::string quoi = "solver on the pack, " + std::string(l->nom);
        dire(quoi.c_str(), par_sorte[static_cast<std::size_t>(l->sorte)]);
    }
    std::printf("solver: at most %d boards\n", etats_max);
    dire("maker's count on the pack's boards", createur);
    // One new challenge of each tier, as the page's "new challenge" makes it: twenty seeds.
    for (std::int32_t niveau = 1; niveau <= NIVEAUX; ++niveau) {
        std::vector<double> g;
        for (std::uint64_t graine = 1; graine <= 20; ++graine) {
            g.push_back(meilleur(1, [&] { generer_defis(1, niveau, graine * 7919); }));
        }
        const std::string quoi = "generator, tier " + std::to_string(niveau);
        dire(quoi.c_str(), g);
    }
    // The challenge of the day, four weeks of it.
    std::vector<double> jours;
    for (std::int32_t jour = 1; jour <= 28; ++jour) {
        t_defi d;
        jours.push_back(meilleur(1, [&] { defi_du_jour({2027, 2, jour}, d); }));
    }
    dire("challenge of the day, February 2027", jours);
    return 0;
}
