// Entry point: --ecran starts the full-screen game, any other command line the dialogue.
#include "dialogue/dialogue.h"
#include "ecran/ecran.h"

#include <string_view>

int main(int argc, char **argv) {
    bool ecran = false;
    bool options_finies = false;
    const char *fichier = nullptr;
    int autres = 0; // what --ecran does not take: other options, a second file
    for (int i = 1; i < argc; ++i) {
        const std::string_view a = argv[i];
        if (!options_finies && a == "--ecran") {
            ecran = true;
        } else if (!options_finies && a == "--") {
            options_finies = true;
        } else if ((!options_finies && a.size() > 1 && a.front() == '-') || fichier != nullptr) {
            ++autres;
        } else {
            fichier = argv[i];
        }
    }
    if (!ecran) {
        return programme(argc, argv);
    }
    if (autres > 0) {
        return erreur_de_commande("--ecran se donne seul, avec au plus un FICHIER");
    }
    return jouer_a_l_ecran(fichier);
}
