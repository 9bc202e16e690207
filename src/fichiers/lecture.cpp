// Reading files by descriptor: bytes as they are, and a whole file under a shared lock.
#include "lecture.h"

#include "etapes.h"
#include "interruption.h"

#include <array>
#include <cerrno>
#include <string>

namespace etapes {

// Closes nothing itself: once the open succeeds, `lire_ouvert` owns the descriptor and closes it
// on every path.
t_lecture_entiere lire_entier(const char *c, std::string &octets, std::size_t maximum, int &erreur,
                              bool partage) {
    const int f = ouvrir(c, MODE_LECTURE);
    if (f < 0) {
        erreur = errno;
        return t_lecture_entiere::ouverture_impossible;
    }
    return lire_ouvert(f, octets, maximum, erreur, partage);
}

t_lecture_entiere lire_ouvert(int f, std::string &octets, std::size_t maximum, int &erreur,
                              bool partage) {
    // The lock comes before the first read, and a refusal leaves `octets` as it was. `errno` is
    // copied before the close, which may overwrite it.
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
    // The limit is tested between pieces of 16384 bytes, so `octets` can end past `maximum`: with
    // 20000, a long file gives 16384, then up to 32768, and stops. A file of exactly `maximum`
    // bytes takes one more read, whose 0 proves that it ends there.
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

// A request above MORCEAU_MAX is cut to it, so fewer bytes than `n` does not mean the end of the
// file: only 0 does.
std::int64_t lire_fichier(int descripteur, char *octets, std::size_t n) {
    return sans_interruption([&] {
        return etapes::appels().lire(descripteur, octets,
                                     n < etapes::MORCEAU_MAX ? n : etapes::MORCEAU_MAX);
    });
}

bool fermer_fichier(int descripteur) { return etapes::appels().fermer(descripteur) == 0; }

t_lecture_reguliere lire_fichier_regulier(std::string_view nom, std::string &octets,
                                          std::size_t maximum, int &erreur) {
    std::string chemin;
    if (!etapes::chemin_pour(nom, chemin)) {
        erreur = errno;
        return t_lecture_reguliere::impossible;
    }
    const int f = etapes::ouvrir(chemin.c_str(), etapes::MODE_LECTURE_SANS_ATTENTE);
    if (f < 0) {
        erreur = errno;
        // Opening follows links, so one that leads to nothing also gives ENOENT and counts as
        // `absent`.
        return erreur == ENOENT ? t_lecture_reguliere::absent : t_lecture_reguliere::impossible;
    }
    t_description d{};
    // The kind is asked of the open descriptor, not of the name, so what is checked is what is
    // read even if the name changes meanwhile. Only a regular file is set back to blocking.
    if (etapes::appels().decrire_ouvert(f, d) != 0 ||
        (d.sorte == t_description::regulier && etapes::appels().rendre_bloquant(f) != 0)) {
        erreur = errno;
        etapes::appels().fermer(f);
        return t_lecture_reguliere::impossible;
    }
    if (d.sorte != t_description::regulier) {
        etapes::appels().fermer(f);
        erreur = 0;
        // The descriptor is already past any link, so the name is asked again without following
        // it: a link to a FIFO gives `lien`, the FIFO itself `tube`.
        t_description nom_lui_meme{};
        if (etapes::appels().decrire(chemin.c_str(), false, nom_lui_meme) == 0 &&
            nom_lui_meme.sorte == t_description::lien) {
            return t_lecture_reguliere::lien;
        }
        return d.sorte == t_description::tube ? t_lecture_reguliere::tube
                                              : t_lecture_reguliere::autre;
    }
    switch (etapes::lire_ouvert(f, octets, maximum, erreur, true)) {
    case t_lecture_entiere::lu:
        return t_lecture_reguliere::lu;
    case t_lecture_entiere::trop_long:
        return t_lecture_reguliere::trop_long;
    // `lire_ouvert` never returns `ouverture_impossible`; a failed lock or read ends here, with
    // `erreur` already set.
    case t_lecture_entiere::ouverture_impossible:
    case t_lecture_entiere::lecture_impossible:
        break;
    }
    return t_lecture_reguliere::impossible;
}
