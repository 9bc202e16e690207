// Descriptor-level file access: no allocation per call, platform text mode only where it belongs.
#include "systeme.h"

#include <cerrno>
#include <fcntl.h>

#ifdef _WIN32
#include <io.h>
#include <sys/stat.h>
namespace {
constexpr int MODE_ECRITURE = _O_WRONLY | _O_CREAT | _O_TRUNC | _O_TEXT;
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
int fermer_systeme(int d) { return _close(d); }
} // namespace
#else
#include <unistd.h>
namespace {
constexpr int MODE_ECRITURE = O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC;
constexpr int MODE_LECTURE = O_RDONLY | O_CLOEXEC;
int ouvrir_systeme(const char *chemin, int mode) { return open(chemin, mode, 0666); }
std::int64_t ecrire_systeme(int d, const char *o, std::size_t n) { return write(d, o, n); }
std::int64_t lire_systeme(int d, char *o, std::size_t n) { return read(d, o, n); }
int fermer_systeme(int d) { return close(d); }
} // namespace
#endif

namespace {

// Windows takes at most an unsigned int at a time.
constexpr std::size_t MORCEAU_MAX = std::size_t{1} << 30;

constexpr t_appels_fichiers appels_natifs = {&ouvrir_systeme, &ecrire_systeme, &lire_systeme,
                                             &fermer_systeme};
const t_appels_fichiers *appels = &appels_natifs;
t_traduction_nom traduction = nullptr;

std::string chemin; // reused from call to call

// The path to open for a typed name, or nullptr when the name cannot be one.
const char *chemin_pour(std::string_view nom) {
    // The system would stop at the NUL and open a shorter name than the one typed.
    if (nom.find('\0') != std::string_view::npos) {
        return nullptr;
    }
    if (traduction != nullptr) {
        traduction(nom, chemin);
    } else {
        chemin.assign(nom);
    }
    return chemin.c_str();
}

int ouvrir(std::string_view nom, int mode) {
    const char *c = chemin_pour(nom);
    if (c == nullptr) {
        return -1;
    }
    for (;;) {
        const int d = appels->ouvrir(c, mode);
        if (d >= 0 || errno != EINTR) {
            return d;
        }
    }
}

} // namespace

const t_appels_fichiers &appels_du_systeme() { return appels_natifs; }

void fichiers_brancher(const t_appels_fichiers *nouveaux) {
    appels = nouveaux != nullptr ? nouveaux : &appels_natifs;
}

void fichiers_traduire_noms(t_traduction_nom nouvelle) { traduction = nouvelle; }

int ouvrir_en_ecriture(std::string_view nom) { return ouvrir(nom, MODE_ECRITURE); }

int ouvrir_en_lecture(std::string_view nom) { return ouvrir(nom, MODE_LECTURE); }

bool ecrire_fichier(int descripteur, const char *octets, std::size_t n) {
    while (n > 0) {
        const std::int64_t ecrits =
            appels->ecrire(descripteur, octets, n < MORCEAU_MAX ? n : MORCEAU_MAX);
        if (ecrits < 0 && errno == EINTR) {
            continue;
        }
        if (ecrits <= 0) {
            return false;
        }
        octets += ecrits;
        n -= static_cast<std::size_t>(ecrits);
    }
    return true;
}

std::int64_t lire_fichier(int descripteur, char *octets, std::size_t n) {
    for (;;) {
        const std::int64_t lus =
            appels->lire(descripteur, octets, n < MORCEAU_MAX ? n : MORCEAU_MAX);
        if (lus >= 0 || errno != EINTR) {
            return lus;
        }
    }
}

bool fermer_fichier(int descripteur) { return appels->fermer(descripteur) == 0; }
