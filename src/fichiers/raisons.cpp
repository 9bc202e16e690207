// The system's reasons for its errors, in French: the common ones from the project's own table,
// the others as the C library says them in the user's language.
#include "raisons.h"

#include <cerrno>
#include <cstring>
#include <string_view>

#ifndef _WIN32
#include <locale.h>
#endif

namespace {

struct t_raison {
    int erreur;
    std::string_view texte;
};

// What a player meets when a file cannot be opened, read or saved.
constexpr t_raison RAISONS[] = {
    {ENOENT, "aucun fichier ou dossier de ce nom"},
    {EACCES, "permission refusée"},
    {EPERM, "opération non permise"},
    {ENOSPC, "plus de place sur le disque"},
    {EROFS, "le disque ne s'écrit pas (lecture seule)"},
    {EISDIR, "c'est un dossier"},
    {ENOTDIR, "un élément du chemin n'est pas un dossier"},
    {ENAMETOOLONG, "nom trop long"},
    {EEXIST, "le fichier existe déjà"},
    {EFBIG, "fichier trop gros"},
    {EIO, "erreur d'entrée ou de sortie du disque"},
    {EBUSY, "le fichier est occupé"},
    {EXDEV, "le fichier est sur un autre disque"},
    {EINVAL, "argument invalide"},
    {EMFILE, "trop de fichiers ouverts"},
    {EPIPE, "plus personne ne lit la sortie"},
#ifdef ELOOP
    {ELOOP, "trop de liens symboliques à suivre"},
#endif
#ifdef EMLINK
    {EMLINK, "trop de liens"},
#endif
#ifdef EDQUOT
    {EDQUOT, "quota de disque dépassé"},
#endif
#ifdef ENXIO
    {ENXIO, "aucun lecteur à l'autre bout (ou aucun périphérique)"},
#endif
#ifdef ETXTBSY
    {ETXTBSY, "le fichier est occupé"},
#endif
};

} // namespace

std::string raison_systeme(int erreur) {
    for (const t_raison &r : RAISONS) {
        if (r.erreur == erreur) {
            return std::string(r.texte);
        }
    }
#ifndef _WIN32
    // From the environment, so that a French LC_MESSAGES gives French reasons; the program's own
    // locale stays C, where numbers and words read the same everywhere. Made at each call: the
    // reasons of the table above are the ones that a player meets.
    const locale_t langue = newlocale(LC_MESSAGES_MASK, "", static_cast<locale_t>(nullptr));
    if (langue != static_cast<locale_t>(nullptr)) {
        std::string r = strerror_l(erreur, langue);
        freelocale(langue);
        return r;
    }
#endif
    return std::strerror(erreur);
}
