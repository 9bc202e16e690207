// Fuzz target: any bytes as standard input to the whole dialogue, the board checked after every
// turn. An input that starts with a saved state (up to its "</jeu>") first opens it as the
// command line would. Files live in memory, a few of them, so no input writes anywhere and none
// waits for a disk.
#include "dialogue/dialogue.h"
#include "console/console.h"
#include "fichiers/appels.h"
#include "invariant.h"
#include "memoire.h"
#include "state/state.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {

// Every name lands on one of these few files, so that saves and reads meet each other.
constexpr std::uint32_t NOMBRE_FICHIERS_BROUILLON = 16;

std::string_view reste;
std::size_t morceau = 1;

void vers_le_brouillon(std::string_view nom, std::string &chemin) {
    std::uint32_t empreinte = 2166136261u; // FNV-1a: the same name always maps to the same file
    for (unsigned char c : nom) {
        empreinte = (empreinte ^ c) * 16777619u;
    }
    chemin = "f" + std::to_string(empreinte % NOMBRE_FICHIERS_BROUILLON);
}

std::int64_t lire_octets(char *octets, std::size_t n) {
    n = std::min({n, morceau, reste.size()});
    std::copy_n(reste.data(), n, octets);
    reste.remove_prefix(n);
    return static_cast<std::int64_t>(n);
}

std::int64_t jeter(const char *, std::size_t n) { return static_cast<std::int64_t>(n); }

void verifier_entre_les_tours() {
    if (verifier_plateau(jeu) != 1) {
        std::fprintf(stderr, "board invariant broken (%d)\n", verifier_plateau(jeu));
        std::abort();
    }
    if (jeu.etat_jeu != ETAT_JEU_CHOIX_PIECE && jeu.etat_jeu != ETAT_JEU_EN_JEU) {
        std::fprintf(stderr, "mode %d between turns\n", jeu.etat_jeu);
        std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
    fichiers_traduire_noms(&vers_le_brouillon);
    fichiers_brancher(&appels_en_memoire());
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *octets, std::size_t taille) {
    // Each run starts as the program does: zeroed record, no file. Some runs meet a full disk
    // at one of their writes.
    jeu = t_jeu{};
    memoire_vider(taille % 5 == 0 ? static_cast<std::uint32_t>(taille % 23) : 0);
    reste = {reinterpret_cast<const char *>(octets), taille};
    // Half the inputs come a few bytes at a time, as from a terminal; the others at once.
    morceau = taille % 2 == 0 ? 1 + taille % 7 : taille + 1;
    console_brancher(&lire_octets, &jeter);
    init();
    constexpr std::string_view FIN_ETAT = "</jeu>";
    const std::size_t fin = reste.find(FIN_ETAT);
    if (reste.starts_with("<jeu>") && fin != std::string_view::npos) {
        memoire_deposer("f-etat", reste.substr(0, fin + FIN_ETAT.size()));
        reste.remove_prefix(fin + FIN_ETAT.size());
        t_refus refus;
        fichiers_traduire_noms(nullptr);
        const bool ouvert = ouvrir_etat("f-etat", refus) == 1;
        fichiers_traduire_noms(&vers_le_brouillon);
        if (!ouvert) {
            console_brancher(nullptr, nullptr);
            return 0; // refused, as `plateau FILE` ends with status 1
        }
        verifier_entre_les_tours();
    }
    affich_etat_jeu();
    std::int32_t suite = 1;
    while (suite == 1) {
        suite = tour_de_jeu(); // the turn cut by the end of input is checked too
        verifier_entre_les_tours();
    }
    console_brancher(nullptr, nullptr);
    return 0;
}
