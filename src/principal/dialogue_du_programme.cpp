// The described dialogue as the program starts it, and the status a run ends with.
#include "dialogue_du_programme.h"

#include "console/console.h"
#include "dialogue/dialogue.h"
#include "fichiers/raisons.h"
#include "statefile/statefile.h"
#include "texte/citation.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace {

// A state file that the dialogue or a picture starts from, refused: the file, the line, why.
void dire_le_refus(std::string_view nom_fichier, std::int32_t ligne, std::string_view raison,
                   bool dialogue) {
    std::string message = "plateau: " + citer(nom_fichier) + ": ";
    if (ligne > 0) {
        message += "ligne " + std::to_string(ligne) + ": ";
    }
    message.append(raison);
    message += "\n";
    // The dialogue's messages keep the bytes they always had.
    ecrire_erreur(dialogue ? texte_local(message) : texte_du_programme(message));
}

} // namespace

int lancer_le_dialogue(const char *fichier, bool image) {
    if (fichier == nullptr) {
        partie();
    } else {
        init();
        t_refus refus;
        if (ouvrir_etat(fichier, refus) != 1) {
            dire_le_refus(fichier, refus.ligne, refus.raison, !image);
            return 1;
        }
        if (image) {
            affich_image_svg();
            return statut_final(0);
        }
        jouer();
    }
    terminer_sortie();
    return statut_final(0);
}

int statut_final(int statut) {
    int erreur = 0;
    if (!sortie_perdue_definitivement(erreur)) {
        return statut;
    }
    std::string message = "plateau: la sortie standard n'a pas pu etre ecrite";
    if (erreur != 0) {
        message += ": ";
        message += raison_systeme(erreur);
    }
    message += "\n";
    ecrire_erreur(texte_local(message));
    return 1;
}
