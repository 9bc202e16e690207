// Descriptor-level file access: saves that replace a file in one step, reads of bytes as they are.
#include "systeme.h"

#include "console/texte.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>

#ifdef _WIN32
#ifndef NOMINMAX
#define NOMINMAX
#endif
#define WIN32_LEAN_AND_MEAN
#include <io.h>
#include <process.h>
#include <windows.h>
namespace {
constexpr int MODE_EN_PLACE = _O_WRONLY | _O_CREAT | _O_TRUNC | _O_TEXT;
constexpr int MODE_NOUVEAU = _O_WRONLY | _O_CREAT | _O_EXCL | _O_TEXT;
constexpr int MODE_LECTURE = _O_RDONLY | _O_BINARY;
int ouvrir_systeme(const char *chemin, int mode) {
    return _open(chemin, mode, _S_IREAD | _S_IWRITE);
}
std::int64_t ecrire_systeme(int d, const char *o, std::size_t n) {
    return _write(d, o, static_cast<unsigned int>(n));
}
std::int64_t lire_systeme(int d, char *o, std::size_t n) {
    return _read(d, o, static_cast<unsigned int>(n));
}
int synchroniser_systeme(int d) { return _commit(d); }
int fermer_systeme(int d) { return _close(d); }
int renommer_systeme(const char *de, const char *vers) {
    return MoveFileExA(de, vers, MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0 ? 0 : -1;
}
int supprimer_systeme(const char *chemin) { return _unlink(chemin); }
int numero_de_processus() { return _getpid(); }
// NUL, CON and the like are devices whatever folder or extension the name carries; the system
// says so of a handle that only looks at them.
bool est_un_peripherique(const char *chemin) {
    const HANDLE h = CreateFileA(chemin, 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                 nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE) {
        return false;
    }
    const DWORD sorte = GetFileType(h);
    CloseHandle(h);
    return sorte != FILE_TYPE_DISK;
}
} // namespace
#else
#include <unistd.h>
namespace {
constexpr int MODE_EN_PLACE = O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC;
constexpr int MODE_NOUVEAU = O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC;
constexpr int MODE_LECTURE = O_RDONLY | O_CLOEXEC;
int ouvrir_systeme(const char *chemin, int mode) { return open(chemin, mode, 0666); }
std::int64_t ecrire_systeme(int d, const char *o, std::size_t n) { return write(d, o, n); }
std::int64_t lire_systeme(int d, char *o, std::size_t n) { return read(d, o, n); }
int synchroniser_systeme(int d) { return fsync(d); }
int fermer_systeme(int d) { return close(d); }
int renommer_systeme(const char *de, const char *vers) { return rename(de, vers); }
int supprimer_systeme(const char *chemin) { return unlink(chemin); }
int numero_de_processus() { return static_cast<int>(getpid()); }
} // namespace
#endif

namespace {

// Windows takes at most an unsigned int at a time.
constexpr std::size_t MORCEAU_MAX = std::size_t{1} << 30;

constexpr t_appels_fichiers appels_natifs = {
    &ouvrir_systeme, &ecrire_systeme,   &lire_systeme,     &synchroniser_systeme,
    &fermer_systeme, &renommer_systeme, &supprimer_systeme};
const t_appels_fichiers *appels = &appels_natifs;
t_traduction_nom traduction = nullptr;

// Reused from call to call.
std::string chemin;

// The path for a typed name; false when the name cannot be one.
bool chemin_pour(std::string_view nom) {
    // The system would stop at the NUL and open a shorter name than the one typed.
    if (nom.find('\0') != std::string_view::npos) {
        return false;
    }
    if (traduction != nullptr) {
        traduction(nom, chemin);
    } else {
        chemin.assign(nom);
    }
    return true;
}

int ouvrir(const char *c, int mode) {
    return sans_interruption([&] { return appels->ouvrir(c, mode); });
}

bool ecrire_tout(int descripteur, std::string_view octets) {
    while (!octets.empty()) {
        const std::int64_t ecrits = sans_interruption([&] {
            return appels->ecrire(descripteur, octets.data(),
                                  octets.size() < MORCEAU_MAX ? octets.size() : MORCEAU_MAX);
        });
        if (ecrits <= 0) {
            return false;
        }
        octets.remove_prefix(static_cast<std::size_t>(ecrits));
    }
    return true;
}

// What used to be the only way: emptied on opening, then written. No flush to the disk, which
// devices such as /dev/null refuse.
bool ecrire_en_place(const char *c, std::string_view contenu) {
    const int f = ouvrir(c, MODE_EN_PLACE);
    if (f < 0) {
        return false;
    }
    const bool ecrit = ecrire_tout(f, contenu);
    return appels->fermer(f) == 0 && ecrit;
}

#ifndef _WIN32
// Follows symbolic links to the name of the file they lead to, so that the file is replaced and
// the links stay. Gives up (keeping the last name) on a loop.
void suivre_les_liens(std::string &c) {
    for (int sauts = 0; sauts < 40; ++sauts) {
        struct stat s;
        if (lstat(c.c_str(), &s) != 0 || !S_ISLNK(s.st_mode)) {
            return;
        }
        std::string cible(static_cast<std::size_t>(s.st_size > 0 ? s.st_size : 255) + 1, '\0');
        const ssize_t n = readlink(c.c_str(), cible.data(), cible.size());
        if (n <= 0 || static_cast<std::size_t>(n) >= cible.size()) {
            return;
        }
        cible.resize(static_cast<std::size_t>(n));
        const std::size_t barre = c.rfind('/');
        if (cible.front() != '/' && barre != std::string::npos) {
            cible.insert(0, c, 0, barre + 1);
        }
        c = std::move(cible);
    }
}
#endif

struct t_temporaire {
    int descripteur; // -1 when none could be made
    std::string nom;
};

// A new file beside `c`, named after it.
t_temporaire creer_a_cote(const std::string &c) {
    static unsigned compteur = 0;
    std::string temporaire;
    for (int essai = 0; essai < 100; ++essai) {
        temporaire = c;
        temporaire += ".~";
        temporaire += std::to_string(numero_de_processus());
        temporaire += '-';
        temporaire += std::to_string(++compteur);
        const int f = ouvrir(temporaire.c_str(), MODE_NOUVEAU);
        if (f >= 0 || errno != EEXIST) {
            return {f, std::move(temporaire)};
        }
    }
    return {-1, {}};
}

} // namespace

const t_appels_fichiers &appels_du_systeme() { return appels_natifs; }

void fichiers_brancher(const t_appels_fichiers *nouveaux) {
    appels = nouveaux != nullptr ? nouveaux : &appels_natifs;
}

void fichiers_traduire_noms(t_traduction_nom nouvelle) { traduction = nouvelle; }

bool remplacer_fichier(std::string_view nom, std::string_view contenu) {
    if (!chemin_pour(nom)) {
        return false;
    }
#ifdef _WIN32
    if (est_un_peripherique(chemin.c_str())) {
        return ecrire_en_place(chemin.c_str(), contenu);
    }
#else
    suivre_les_liens(chemin);
#endif
    struct stat avant;
    const bool existe = stat(chemin.c_str(), &avant) == 0;
    if (existe && !S_ISREG(avant.st_mode)) {
        return ecrire_en_place(chemin.c_str(), contenu);
    }
#ifndef _WIN32
    // Every name of the file must see the save: a new file would take only this one.
    if (existe && avant.st_nlink > 1) {
        return ecrire_en_place(chemin.c_str(), contenu);
    }
#endif
    const t_temporaire t = creer_a_cote(chemin);
    const int f = t.descripteur;
    if (f < 0) {
        return ecrire_en_place(chemin.c_str(), contenu);
    }
    bool reussi = true;
#ifndef _WIN32
    if (existe) {
        reussi = fchmod(f, avant.st_mode & 07777) == 0;
    }
#endif
    reussi = reussi && ecrire_tout(f, contenu) && appels->synchroniser(f) == 0;
    reussi = appels->fermer(f) == 0 && reussi;
    reussi = reussi && appels->renommer(t.nom.c_str(), chemin.c_str()) == 0;
    if (!reussi) {
        appels->supprimer(t.nom.c_str());
    }
    return reussi;
}

int ouvrir_en_lecture(std::string_view nom) {
    return chemin_pour(nom) ? ouvrir(chemin.c_str(), MODE_LECTURE) : -1;
}

std::int64_t lire_fichier(int descripteur, char *octets, std::size_t n) {
    return sans_interruption(
        [&] { return appels->lire(descripteur, octets, n < MORCEAU_MAX ? n : MORCEAU_MAX); });
}

bool fermer_fichier(int descripteur) { return appels->fermer(descripteur) == 0; }
