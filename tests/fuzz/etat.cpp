// Fuzz target: any bytes as a saved state to open. No crash; what is accepted satisfies the
// board's invariant, and saved again it is a file that opens again to the same text.
#include "board/board.h"
#include "invariant.h"
#include "state/state.h"
#include "statefile/statefile.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {

// Opens the bytes into `jeu` as the program does: the file's records, then the board from them.
bool ouvrir(std::string_view octets, t_jeu &jeu) {
    remettre_a_neuf(jeu);
    t_refus refus;
    if (analyse_etat_xml(octets, jeu, refus) != 1) {
        if (refus.ligne < 0 || refus.raison.empty()) {
            std::fprintf(stderr, "a refusal without a reason\n");
            std::abort();
        }
        return false;
    }
    return reconstruire_plateau(jeu).resultat == 1;
}

// The writer's text, kept from one input to the next as the dialogue keeps it.
t_ecriture_etat ecriture;

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *octets, std::size_t taille) {
    t_jeu jeu{};
    if (!ouvrir({reinterpret_cast<const char *>(octets), taille}, jeu)) {
        return 0;
    }
    if (verifier_plateau(jeu) != 1) {
        std::fprintf(stderr, "an accepted state breaks the invariant (%d)\n",
                     verifier_plateau(jeu));
        std::abort();
    }
    const std::string texte(texte_etat_xml(jeu, ecriture));
    if (!ouvrir(texte, jeu) || texte_etat_xml(jeu, ecriture) != texte) {
        std::fprintf(stderr, "an accepted state, saved again, does not open as it was\n");
        std::abort();
    }
    return 0;
}
