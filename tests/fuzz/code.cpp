// Fuzz target: any bytes as a challenge's code. No crash, one line of reason for a refusal;
// what is accepted is a challenge that the rules built (the board's invariant holds, pieces of
// play on it) and gives back the same code.
#include "defis/defis.h"
#include "invariant.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *octets, std::size_t taille) {
    const std::string_view code(reinterpret_cast<const char *>(octets), taille);
    t_defi d;
    std::string raison;
    if (!defi_du_code(code, d, raison)) {
        if (raison.empty() || raison.find('\n') != std::string::npos) {
            std::fprintf(stderr, "a refusal without its one line of reason\n");
            std::abort();
        }
        return 0;
    }
    if (verifier_plateau(d.etat) != 1 || d.silhouette == 0 ||
        cases_de_jeu(d.etat) != d.silhouette) {
        std::fprintf(stderr, "an accepted code gives a board that the rules could not build\n");
        std::abort();
    }
    if (code_du_defi(d) != code) {
        std::fprintf(stderr, "an accepted code does not come back the same\n");
        std::abort();
    }
    return 0;
}
