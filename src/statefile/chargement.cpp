// Echoing a file word by word, one word a line, bytes as they are.
#include "fichier_xml.h"

#include "console/console.h"
#include "systeme.h"

#include <array>

namespace {

std::array<char, std::size_t{1} << 16> tampon;

} // namespace

std::int32_t chargement_fichier_xml(std::string_view nom_fichier) {
    const int f = ouvrir_en_lecture(nom_fichier);
    bool reussi = f >= 0;
    if (reussi) {
        // Words go straight to the output, so a word of any length is echoed whole.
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
                        ecrire("\n");
                        dans_un_mot = false;
                    }
                    ++debut;
                    continue;
                }
                const char *mot = debut;
                while (debut != fin && !est_blanc(*debut)) {
                    ++debut;
                }
                ecrire({mot, static_cast<std::size_t>(debut - mot)});
                dans_un_mot = true;
            }
        }
        if (dans_un_mot) {
            ecrire("\n");
        }
        reussi = fermer_fichier(f) && reussi;
    }
    if (!reussi) {
        ecrire("Erreur lors de la lecture du fichier ");
        ecrire(nom_fichier);
        ecrire("\n");
        return -1;
    }
    return 1;
}
