// The solver's own time on every challenge of the pack, and the generator's for one challenge of
// each difficulty, measured inside the program (no start-up counted): best of many runs each.
// Built natively and for node; bench/defis.py runs both. Prints one line a figure, in
// microseconds.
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

} // namespace

int main() {
    std::vector<double> temps;
    std::int32_t etats_max = 0;
    const auto pack = pack_de_defis();
    for (std::size_t k = 0; k < pack.size(); ++k) {
        t_defi d;
        if (!defi_du_pack(static_cast<std::int32_t>(k) + 1, d)) {
            std::fprintf(stderr, "challenge %zu of the pack does not open\n", k + 1);
            return 1;
        }
        std::int32_t etats = 0;
        temps.push_back(meilleur(50, [&] { etats = resoudre(d).etats; }));
        etats_max = std::max(etats_max, etats);
        std::printf("defi %zu: %.1f us, %d boards\n", k + 1, temps.back(), etats);
    }
    std::vector<double> tries = temps;
    std::sort(tries.begin(), tries.end());
    std::printf("solver on the pack: median %.1f us, slowest %.1f us, at most %d boards\n",
                tries[tries.size() / 2], tries.back(), etats_max);
    // One new challenge of each difficulty, as the page's "new challenge" makes it: the median of
    // twenty seeds.
    for (std::int32_t difficulte = 1; difficulte <= 3; ++difficulte) {
        std::vector<double> g;
        for (std::uint64_t graine = 1; graine <= 20; ++graine) {
            g.push_back(meilleur(1, [&] { generer_defis(1, difficulte, graine); }));
        }
        std::sort(g.begin(), g.end());
        std::printf("generator, difficulty %d: median %.1f us, slowest %.1f us\n", difficulte,
                    g[g.size() / 2], g.back());
    }
    return 0;
}
