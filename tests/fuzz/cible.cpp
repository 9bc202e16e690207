// Fuzz target: any bytes as standard input to the whole dialogue, the board checked after every
// turn. File names map into a scratch folder of this run, so no input writes anywhere else.
#include "board/plateau.h"
#include "console/console.h"
#include "dialogue/dialogue.h"
#include "state/jeu.h"
#include "statefile/fichier_xml.h"

#include <csetjmp>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unistd.h>

namespace {

std::jmp_buf point_de_fin;
[[noreturn]] void fin_entree() { std::longjmp(point_de_fin, 1); }

std::string dossier;
std::string sortie;

void vider_dossier() {
    for (int i = 0; i < 16; ++i) {
        unlink((dossier + "/f" + std::to_string(i)).c_str());
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
    char modele[] = "/tmp/plateau-fuzz-XXXXXX";
    if (mkdtemp(modele) == nullptr) {
        std::perror("mkdtemp");
        std::abort();
    }
    dossier = modele;
    fichiers_confiner(dossier);
    console_sur_fin_entree(&fin_entree);
    console_sortie_memoire(&sortie);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *octets, std::size_t taille) {
    // Each run starts as the program does: zeroed record, empty scratch folder.
    jeu = t_jeu{};
    vider_dossier();
    sortie.clear();
    console_entree_memoire({reinterpret_cast<const char *>(octets), taille}, 1 + taille % 7);
    // The dialogue keeps no object with a destructor on its stack, so leaving it by longjmp at
    // end of input is sound.
    if (setjmp(point_de_fin) == 0) {
        init();
        affich_etat_jeu();
        for (;;) {
            tour_de_jeu();
            if (verifier_plateau() != 1) {
                std::fprintf(stderr, "board invariant broken (%d)\n", verifier_plateau());
                std::abort();
            }
            if (jeu.etat_jeu != ETAT_JEU_CHOIX_PIECE && jeu.etat_jeu != ETAT_JEU_EN_JEU) {
                std::fprintf(stderr, "mode %d between turns\n", jeu.etat_jeu);
                std::abort();
            }
        }
    }
    console_sortie_memoire(&sortie);
    return 0;
}
