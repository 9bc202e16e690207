// A save, by what stands at its name: devices, FIFOs and this process's descriptors written as
// they are, a file with other names or one only the system reaches written in place, any other
// replaced in one step (in place when its folder takes no new file).
#include "sauvegarde.h"

#include "etapes.h"

#include <cerrno>
#include <string>

#ifdef _WIN32
#ifndef NOMINMAX
#define NOMINMAX
#endif
#define WIN32_LEAN_AND_MEAN
#include <windows.h>
#endif

using namespace etapes;

namespace {

#ifdef _WIN32
// NUL, CON and the like are devices whatever folder or extension the name carries; the system
// says so of a handle that only looks at them.
bool est_un_peripherique(const char *c) {
    const HANDLE h = CreateFileA(c, 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                 nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE) {
        return false;
    }
    const DWORD sorte = GetFileType(h);
    CloseHandle(h);
    return sorte != FILE_TYPE_DISK;
}
#endif

// A device or a FIFO takes the text as it is: no room to reserve, no flush to the disk, which
// /dev/null refuses, and nothing to put back. What the caller printed so far goes out first: the
// device may be where it prints, and nobody waits on a prompt left in a buffer.
t_resultat_ecriture ecrire_peripherique(const char *c, std::string_view contenu,
                                        const t_sauvegardes &s) {
    if (s.avant_flux != nullptr) {
        s.avant_flux();
    }
    const int f = ouvrir(c, MODE_PERIPHERIQUE);
    if (f < 0) {
        return echouee(errno); // a FIFO that nobody reads: ENXIO
    }
    bool ecrit = appels().rendre_bloquant(f) == 0 && ecrire_tout(f, contenu);
    int erreur = ecrit ? 0 : errno;
    if (appels().fermer(f) != 0 && ecrit) {
        ecrit = false;
        erreur = errno;
    }
    return ecrit ? faite() : echouee(erreur);
}

#ifndef _WIN32
// One of this process's descriptors takes the text where it stands, after what the caller
// printed so far, as any output of the program's; it stays open.
t_resultat_ecriture ecrire_descripteur(int descripteur, std::string_view contenu,
                                       const t_sauvegardes &s) {
    if (s.avant_flux != nullptr) {
        s.avant_flux();
    }
    return ecrire_tout(descripteur, contenu) ? faite() : echouee(errno);
}
#endif

} // namespace

t_resultat_ecriture remplacer_fichier(std::string_view nom, std::string_view contenu,
                                      t_sauvegardes &s) {
    std::string &chemin = s.chemin;
    if (!chemin_pour(nom, chemin)) {
        return echouee(errno);
    }
    bool par_le_systeme = false;
#ifdef _WIN32
    if (est_un_peripherique(chemin.c_str())) {
        return ecrire_peripherique(chemin.c_str(), contenu, s);
    }
#else
    int descripteur = -1;
    if (!suivre_les_liens(chemin, descripteur, par_le_systeme)) {
        return echouee(errno);
    }
    if (descripteur >= 0) {
        return ecrire_descripteur(descripteur, contenu, s);
    }
#endif
    t_description avant{};
    const bool existe = appels().decrire(chemin.c_str(), true, avant) == 0;
    if (!existe && errno != ENOENT) {
        return echouee(errno); // a folder that cannot be searched, a name too long...
    }
    if (existe && avant.sorte != t_description::regulier) {
        return ecrire_peripherique(chemin.c_str(), contenu, s);
    }
    if (existe) {
        // Only a user who may write the file may replace it, as `echo > file` would say.
        const int f = ouvrir(chemin.c_str(), MODE_ECRITURE);
        if (f < 0) {
            return echouee(errno);
        }
        appels().fermer(f);
        // Every name of the file must see the save: a new file would take only this one. What
        // only the system can reach has no name to rename over, nor a folder for a copy.
        if (avant.liens > 1 || par_le_systeme) {
            return ecrire_en_place(chemin, contenu, avant, !par_le_systeme, s);
        }
    }
    int erreur = 0;
    switch (remplacer_d_un_coup(chemin, contenu, existe ? &avant : nullptr, false, erreur, s)) {
    case t_remplacement::fait:
        return faite();
    case t_remplacement::echoue:
        return echouee(erreur);
    case t_remplacement::en_place:
        break;
    }
    return ecrire_en_place(chemin, contenu, avant, true, s);
}

t_resultat_ecriture remplacer_fichier(std::string_view nom, std::string_view contenu) {
    t_sauvegardes s;
    return remplacer_fichier(nom, contenu, s);
}
