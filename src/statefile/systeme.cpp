// Descriptor-level file access: no allocation per call, platform text mode only where it belongs.
#include "systeme.h"

#include "fichier_xml.h"

#include <cerrno>
#include <fcntl.h>
#include <string>

#ifdef _WIN32
#include <io.h>
#include <sys/stat.h>
namespace {
constexpr int MODE_ECRITURE = _O_WRONLY | _O_CREAT | _O_TRUNC | _O_TEXT;
constexpr int MODE_LECTURE = _O_RDONLY | _O_BINARY;
constexpr int DROITS = _S_IREAD | _S_IWRITE;
int ouvrir_systeme(const char *chemin, int mode) { return _open(chemin, mode, DROITS); }
int ecrire_systeme(int d, const char *o, std::size_t n) {
    return _write(d, o, static_cast<unsigned int>(n));
}
int lire_systeme(int d, char *o, std::size_t n) {
    return _read(d, o, static_cast<unsigned int>(n));
}
int fermer_systeme(int d) { return _close(d); }
} // namespace
#else
#include <unistd.h>
namespace {
constexpr int MODE_ECRITURE = O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC;
constexpr int MODE_LECTURE = O_RDONLY | O_CLOEXEC;
constexpr mode_t DROITS = 0666;
int ouvrir_systeme(const char *chemin, int mode) { return open(chemin, mode, DROITS); }
ssize_t ecrire_systeme(int d, const char *o, std::size_t n) { return write(d, o, n); }
ssize_t lire_systeme(int d, char *o, std::size_t n) { return read(d, o, n); }
int fermer_systeme(int d) { return close(d); }
} // namespace
#endif

namespace {

constexpr std::size_t MORCEAU_MAX = std::size_t{1} << 30;

std::string chemin; // reused from call to call
#ifdef PLATEAU_FICHIERS_CONFINES
std::string dossier_confine;
bool confine = false;
#endif

// The path to open for a typed name, or nullptr when the name cannot be one.
const char *chemin_pour(std::string_view nom) {
    // The system would stop at the NUL and open a shorter name than the one typed.
    if (nom.find('\0') != std::string_view::npos) {
        return nullptr;
    }
#ifdef PLATEAU_FICHIERS_CONFINES
    if (!confine) {
        return nullptr;
    }
    std::uint32_t empreinte = 2166136261u; // FNV-1a: the same name always maps to the same file
    for (unsigned char c : nom) {
        empreinte = (empreinte ^ c) * 16777619u;
    }
    chemin = dossier_confine + "/f" + std::to_string(empreinte % 16);
#else
    chemin.assign(nom);
#endif
    return chemin.c_str();
}

int ouvrir(std::string_view nom, int mode) {
    const char *c = chemin_pour(nom);
    if (c == nullptr) {
        return -1;
    }
    for (;;) {
        const int d = ouvrir_systeme(c, mode);
        if (d >= 0 || errno != EINTR) {
            return d;
        }
    }
}

} // namespace

void fichiers_confiner([[maybe_unused]] std::string_view dossier) {
#ifdef PLATEAU_FICHIERS_CONFINES
    dossier_confine.assign(dossier);
    confine = true;
#endif
}

int ouvrir_en_ecriture(std::string_view nom) { return ouvrir(nom, MODE_ECRITURE); }

int ouvrir_en_lecture(std::string_view nom) { return ouvrir(nom, MODE_LECTURE); }

bool ecrire_fichier(int descripteur, const char *octets, std::size_t n) {
    while (n > 0) {
        const auto ecrits = ecrire_systeme(descripteur, octets, n < MORCEAU_MAX ? n : MORCEAU_MAX);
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
        const auto lus = lire_systeme(descripteur, octets, n < MORCEAU_MAX ? n : MORCEAU_MAX);
        if (lus >= 0 || errno != EINTR) {
            return lus;
        }
    }
}

bool fermer_fichier(int descripteur) { return fermer_systeme(descripteur) == 0; }
