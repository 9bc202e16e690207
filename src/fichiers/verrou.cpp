// Changes of a file under a lock held from the read to the save.
#include "verrou.h"

#include "etapes.h"

#include <cerrno>
#include <string>

using namespace etapes;

// The lock cannot be on the file itself: the save renames a new file over it, and a program that
// waited on the old one would then hold a lock on a file that has no name any more, and read it
// when the new one already stands there. A file beside it that is never renamed nor removed is
// the same one for every program that waits on it, whatever happens to the file.
t_resultat_ecriture changer_sous_verrou(std::string_view nom, std::size_t maximum,
                                        const t_changement &changer) {
    std::string verrou;
    if (!chemin_pour(nom, verrou)) {
        return echouee(errno);
    }
    verrou += ".verrou";
    const int v = ouvrir(verrou.c_str(), MODE_VERROU);
    if (v < 0 && errno != ENOENT && errno != ENOTDIR && errno != EACCES && errno != EPERM &&
        errno != EROFS) {
        return echouee(errno);
    }
    if (v >= 0 && appels().verrouiller(v, true) != 0) {
        const int erreur = errno;
        appels().fermer(v);
        return echouee(erreur);
    }
    std::string texte;
    int erreur = 0;
    const t_lecture_reguliere lu = lire_fichier_regulier(nom, texte, maximum, erreur);
    const t_resultat_ecriture r =
        changer(lu, erreur, texte) ? remplacer_fichier(nom, texte) : faite();
    if (v >= 0) {
        appels().fermer(v); // the lock goes with it
    }
    return r;
}
