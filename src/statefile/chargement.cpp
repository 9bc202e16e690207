// Walking a file's words, bytes as they are, in constant memory whatever the file's length.
#include "fichier_xml.h"

#include "console/texte.h"
#include "systeme.h"

#include <array>

namespace {

std::array<char, std::size_t{1} << 16> tampon;

} // namespace

PLATEAU_SANS_SUIVI bool parcourir_mots_fichier(std::string_view nom_fichier, t_morceau_de_mot mot) {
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
        const char *debut = tampon.data();
        const char *const fin = debut + lus;
        while (debut != fin) {
            if (est_blanc(*debut)) {
                if (dans_un_mot) {
                    mot({}, true);
                    dans_un_mot = false;
                }
                ++debut;
                continue;
            }
            const char *morceau = debut;
            while (debut != fin && !est_blanc(*debut)) {
                ++debut;
            }
            // A word that reaches the end of the buffer may go on in the next read.
            const bool fini = debut != fin;
            mot({morceau, static_cast<std::size_t>(debut - morceau)}, fini);
            dans_un_mot = !fini;
            if (fini) {
                ++debut;
            }
        }
    }
    if (dans_un_mot) {
        mot({}, true);
    }
    return fermer_fichier(f) && reussi;
}
