// Reading files by descriptor: bytes as they are, and a whole file under a shared lock.
#include "lecture.h"

#include "etapes.h"
#include "interruption.h"

#include <array>
#include <cerrno>
#include <string>

namespace etapes {

t_lecture_entiere lire_entier(const char *c, std::string &octets, std::size_t maximum, int &erreur,
                              bool partage) {
    const int f = ouvrir(c, MODE_LECTURE);
    if (f < 0) {
        erreur = errno;
        return t_lecture_entiere::ouverture_impossible;
    }
    if (partage && appels().verrouiller(f, false) != 0) {
        erreur = errno;
        appels().fermer(f);
        return t_lecture_entiere::lecture_impossible;
    }
    octets.clear();
    std::int64_t lus = 0;
    // Read beside, then appended: room made in `octets` itself would be zeroed first. On the
    // stack, and small enough for the page's.
    std::array<char, std::size_t{1} << 14> morceau;
    do {
        lus = lire_fichier(f, morceau.data(), morceau.size());
        if (lus > 0) {
            octets.append(morceau.data(), static_cast<std::size_t>(lus));
        }
    } while (lus > 0 && octets.size() <= maximum);
    erreur = errno;
    appels().fermer(f);
    if (lus < 0) {
        return t_lecture_entiere::lecture_impossible;
    }
    erreur = 0;
    return octets.size() > maximum ? t_lecture_entiere::trop_long : t_lecture_entiere::lu;
}

} // namespace etapes

int ouvrir_en_lecture(std::string_view nom) {
    std::string chemin;
    if (!etapes::chemin_pour(nom, chemin)) {
        return -1;
    }
    return etapes::ouvrir(chemin.c_str(), etapes::MODE_LECTURE);
}

t_lecture_entiere lire_fichier_entier(std::string_view nom, std::string &octets,
                                      std::size_t maximum, int &erreur) {
    std::string chemin;
    if (!etapes::chemin_pour(nom, chemin)) {
        erreur = errno;
        return t_lecture_entiere::ouverture_impossible;
    }
    return etapes::lire_entier(chemin.c_str(), octets, maximum, erreur, true);
}

std::int64_t lire_fichier(int descripteur, char *octets, std::size_t n) {
    return sans_interruption([&] {
        return etapes::appels().lire(descripteur, octets,
                                     n < etapes::MORCEAU_MAX ? n : etapes::MORCEAU_MAX);
    });
}

bool fermer_fichier(int descripteur) { return etapes::appels().fermer(descripteur) == 0; }
