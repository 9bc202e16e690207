// Fuzz target: any bytes as a challenge's code. No crash, one line of reason for a refusal;
// what is accepted is a challenge that the rules built (the board's invariant holds, pieces of
// play on it) and re-encodes to the canonical code of that challenge: the code itself when it is
// of today's version, else one that reads back as the same board and gives itself again.
#include "defis/defis.h"
#include "invariant.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {

void echec(const char *quoi) {
    std::fprintf(stderr, "%s\n", quoi);
    std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *octets, std::size_t taille) {
    const std::string_view code(reinterpret_cast<const char *>(octets), taille);
    t_defi d;
    std::string raison;
    if (!defi_du_code(code, d, raison)) {
        if (raison.empty() || raison.find('\n') != std::string::npos) {
            echec("a refusal without its one line of reason");
        }
        return 0;
    }
    // The silhouette as the challenge's kind reads the board (in two stages the cubes with an
    // appendage are part of it), and pieces of play on it.
    if (verifier_plateau(d.etat) != 1 || d.silhouette == 0 || cases_de_jeu(d.etat) == 0 ||
        but_du_defi(d).silhouette != d.silhouette) {
        echec("an accepted code gives a board that the rules could not build");
    }
    const std::string canonique = code_du_defi(d);
    std::string encore;
    if (!code_canonique(code, encore, raison) || encore != canonique) {
        echec("code_canonique does not give the code of the board read");
    }
    // Today's codes start with version 2, in the first four of the character's six bits.
    const std::string_view alphabet =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";
    if (alphabet.find(code[0]) >> 2 == 2 && canonique != code) {
        echec("an accepted code of today's version does not come back the same");
    }
    t_defi relu;
    if (!defi_du_code(canonique, relu, raison) || code_du_defi(relu) != canonique ||
        relu.silhouette != d.silhouette || relu.sorte != d.sorte ||
        cases_occupees(relu.etat) != cases_occupees(d.etat)) {
        echec("the canonical code does not read back as the same challenge");
    }
    return 0;
}
