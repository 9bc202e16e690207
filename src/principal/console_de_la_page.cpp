// The page's console view: the described dialogue, with the little of the command line that the
// page gives it (--dessin, and "--" before the kept file to start from). The rest of the line,
// its help and its tools, would be weight that a phone downloads for nothing.
#include "principal.h"

#include "dialogue_du_programme.h"

#include "console/console.h"
#include "dialogue/dialogue.h"

#include <string_view>

int programme(int argc, const char *const *argv) {
    console_preparer();
    const char *fichier = nullptr;
    bool options_finies = false;
    for (int i = 1; i < argc; ++i) {
        const std::string_view mot = argv[i];
        if (!options_finies && mot == "--") {
            options_finies = true;
        } else if (!options_finies && mot == "--dessin") {
            dessin_actif = true;
        } else if (fichier == nullptr && (options_finies || !mot.starts_with("-"))) {
            fichier = argv[i];
        } else {
            ecrire_erreur("plateau: la console de la page ne prend que --dessin et un FICHIER\n");
            return 2;
        }
    }
    return lancer_le_dialogue(fichier, false);
}
