// Fuzz target: any bytes as standard input to the whole dialogue, the board checked after every
// turn. File names map into a scratch folder of this run, so no input writes anywhere else.
#include "console/console.h"
#include "dialogue/dialogue.h"
#include "invariant.h"
#include "state/jeu.h"
#include "statefile/systeme.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>

namespace {

// Every name lands on one of these few files, so that saves and reads meet each other.
constexpr std::uint32_t NOMBRE_FICHIERS_BROUILLON = 16;

std::filesystem::path dossier;
std::string_view reste;
std::size_t morceau = 1;

void vers_le_brouillon(std::string_view nom, std::string &chemin) {
    std::uint32_t empreinte = 2166136261u; // FNV-1a: the same name always maps to the same file
    for (unsigned char c : nom) {
        empreinte = (empreinte ^ c) * 16777619u;
    }
    chemin = (dossier / ("f" + std::to_string(empreinte % NOMBRE_FICHIERS_BROUILLON))).string();
}

std::int64_t lire_octets(char *octets, std::size_t n) {
    n = std::min({n, morceau, reste.size()});
    std::copy_n(reste.data(), n, octets);
    reste.remove_prefix(n);
    return static_cast<std::int64_t>(n);
}

std::int64_t jeter(const char *, std::size_t n) { return static_cast<std::int64_t>(n); }

// Saves go through every step but the wait for the disk, which would slow each input down a
// hundredfold and prove nothing here.
int sans_attente(int) { return 0; }

void retirer_le_brouillon() {
    std::error_code ignore;
    std::filesystem::remove_all(dossier, ignore);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
    std::string modele = (std::filesystem::temp_directory_path() / "plateau-fuzz-XXXXXX").string();
    if (mkdtemp(modele.data()) == nullptr) {
        std::perror("mkdtemp");
        std::abort();
    }
    dossier = modele;
    std::atexit(&retirer_le_brouillon);
    fichiers_traduire_noms(&vers_le_brouillon);
    static t_appels_fichiers appels = appels_du_systeme();
    appels.synchroniser = &sans_attente;
    fichiers_brancher(&appels);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *octets, std::size_t taille) {
    // Each run starts as the program does: zeroed record, empty scratch folder.
    jeu = t_jeu{};
    for (const auto &f : std::filesystem::directory_iterator(dossier)) {
        std::filesystem::remove(f.path());
    }
    reste = {reinterpret_cast<const char *>(octets), taille};
    morceau = 1 + taille % 7;
    console_brancher(&lire_octets, &jeter);
    init();
    affich_etat_jeu();
    std::int32_t suite = 1;
    while (suite == 1) {
        suite = tour_de_jeu(); // the turn cut by the end of input is checked too
        if (verifier_plateau() != 1) {
            std::fprintf(stderr, "board invariant broken (%d)\n", verifier_plateau());
            std::abort();
        }
        if (jeu.etat_jeu != ETAT_JEU_CHOIX_PIECE && jeu.etat_jeu != ETAT_JEU_EN_JEU) {
            std::fprintf(stderr, "mode %d between turns\n", jeu.etat_jeu);
            std::abort();
        }
    }
    console_brancher(nullptr, nullptr);
    return 0;
}
