// Walking a file's words, bytes as they are, in constant memory whatever the file's length.
#include "statefile.h"

#include "fichiers/lecture.h"
#include "texte/blancs.h"
#include "texte/sans_suivi.h"

PLATEAU_SANS_SUIVI bool parcourir_mots_fichier(std::string_view nom_fichier,
                                               t_morceau_de_texte texte, std::span<char> tampon) {
    const int f = ouvrir_en_lecture(nom_fichier);
    if (f < 0) {
        return false;
    }
    bool reussi = true;
    bool dans_un_mot = false;
    for (;;) {
        const std::int64_t lus = lire_fichier(f, tampon.data(), tampon.size());
        if (lus <= 0) {
            reussi = lus == 0;
            break;
        }
        // The words close ranks in place: the text never outgrows what was read, since each line
        // end put in stands for at least one blank.
        char *ecrit = tampon.data();
        const char *const fin = tampon.data() + lus;
        for (const char *lu = tampon.data(); lu != fin; ++lu) {
            if (!est_blanc(*lu)) {
                *ecrit++ = *lu;
                dans_un_mot = true;
            } else if (dans_un_mot) {
                *ecrit++ = '\n';
                dans_un_mot = false;
            }
        }
        if (ecrit != tampon.data()) {
            texte({tampon.data(), static_cast<std::size_t>(ecrit - tampon.data())});
        }
    }
    if (dans_un_mot) {
        texte("\n");
    }
    return fermer_fichier(f) && reussi;
}
