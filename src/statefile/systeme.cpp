// Descriptor-level file access: saves that never lose the file they replace, reads of bytes as
// they are.
#include "systeme.h"

#include "console/console.h"
#include "console/interruption.h"

#include <array>
#include <cerrno>
#include <chrono>
#include <cstddef>
#include <cstring>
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
constexpr int MODE_PERIPHERIQUE = _O_WRONLY | _O_CREAT | _O_TRUNC | _O_TEXT;
constexpr int MODE_ECRITURE = _O_WRONLY | _O_TEXT;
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
int tronquer_systeme(int d, std::int64_t taille) {
    const errno_t e = _chsize_s(d, taille);
    errno = e;
    return e == 0 ? 0 : -1;
}
int reserver_systeme(int, std::int64_t) { return 0; } // the write itself finds a full disk
std::int64_t positionner_systeme(int d, std::int64_t p) { return _lseeki64(d, p, SEEK_SET); }
int decrire_systeme(const char *chemin, bool, t_description &d) {
    struct _stat64 s;
    if (_stat64(chemin, &s) != 0) {
        return -1;
    }
    d = {(s.st_mode & _S_IFMT) == _S_IFREG ? t_description::regulier : t_description::autre,
         static_cast<std::uint64_t>(s.st_nlink),
         static_cast<std::uint32_t>(s.st_mode & 0777),
         0,
         0,
         s.st_size,
         0,
         0};
    return 0;
}
std::int64_t lire_lien_systeme(const char *, char *, std::size_t) {
    errno = EINVAL;
    return -1;
}
int changer_droits_systeme(int, std::uint32_t) { return 0; }
int changer_proprietaire_systeme(int, std::int64_t, std::int64_t) { return 0; }
std::int64_t utilisateur_systeme() { return 0; }
// No locks, no files without a name, no /proc: saves there go as they always went.
int verrouiller_systeme(int, bool) { return 0; }
int creer_anonyme_systeme(const char *) {
    errno = EOPNOTSUPP;
    return -1;
}
int nommer_systeme(int, const char *) {
    errno = EOPNOTSUPP;
    return -1;
}
int lister_systeme(const char *, std::string &noms) {
    noms.clear();
    return 0;
}
bool processus_existe_systeme(std::int64_t) { return true; }
int rendre_bloquant_systeme(int) { return 0; }
unsigned numero_de_processus() { return static_cast<unsigned>(_getpid()); }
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
#include <csignal>
#include <dirent.h>
#include <sys/file.h>
#include <unistd.h>
namespace {
// Opened without waiting, so that a FIFO that nobody reads fails at once instead of hanging;
// the writes then wait as any others do.
constexpr int MODE_PERIPHERIQUE = O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NONBLOCK;
constexpr int MODE_ECRITURE = O_WRONLY | O_CLOEXEC;
constexpr int MODE_NOUVEAU = O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC;
constexpr int MODE_LECTURE = O_RDONLY | O_CLOEXEC;
int ouvrir_systeme(const char *chemin, int mode) { return open(chemin, mode, 0666); }
std::int64_t ecrire_systeme(int d, const char *o, std::size_t n) { return write(d, o, n); }
std::int64_t lire_systeme(int d, char *o, std::size_t n) { return read(d, o, n); }
int synchroniser_systeme(int d) { return fsync(d); }
int fermer_systeme(int d) { return close(d); }
int renommer_systeme(const char *de, const char *vers) { return rename(de, vers); }
int supprimer_systeme(const char *chemin) { return unlink(chemin); }
int tronquer_systeme(int d, std::int64_t taille) { return ftruncate(d, taille); }
// The room is reserved without growing the file: a file grown first and killed before the
// write would hold NUL bytes. Where the system cannot reserve it that way, nothing is reserved.
int reserver_systeme(int d, std::int64_t taille) {
#if defined(__linux__) && !defined(__EMSCRIPTEN__)
    if (taille == 0) {
        return 0; // an empty range is refused
    }
    if (sans_interruption([&] { return fallocate(d, FALLOC_FL_KEEP_SIZE, 0, taille); }) == 0) {
        return 0;
    }
    // A file system that cannot reserve room says so: the writes will find a full disk.
    return errno == EOPNOTSUPP || errno == EINVAL || errno == ENOSYS ? 0 : -1;
#else
    (void)d;
    (void)taille;
    return 0;
#endif
}
std::int64_t positionner_systeme(int d, std::int64_t p) { return lseek(d, p, SEEK_SET); }
int decrire_systeme(const char *chemin, bool suivre, t_description &d) {
    struct stat s;
    if ((suivre ? stat(chemin, &s) : lstat(chemin, &s)) != 0) {
        return -1;
    }
    d = {S_ISREG(s.st_mode)   ? t_description::regulier
         : S_ISLNK(s.st_mode) ? t_description::lien
                              : t_description::autre,
         static_cast<std::uint64_t>(s.st_nlink),
         static_cast<std::uint32_t>(s.st_mode & 07777),
         static_cast<std::int64_t>(s.st_uid),
         static_cast<std::int64_t>(s.st_gid),
         static_cast<std::int64_t>(s.st_size),
         static_cast<std::uint64_t>(s.st_dev),
         static_cast<std::uint64_t>(s.st_ino)};
    return 0;
}
std::int64_t lire_lien_systeme(const char *chemin, char *cible, std::size_t n) {
    return readlink(chemin, cible, n);
}
int changer_droits_systeme(int d, std::uint32_t mode) { return fchmod(d, mode); }
int changer_proprietaire_systeme(int d, std::int64_t proprietaire, std::int64_t groupe) {
    return fchown(d, static_cast<uid_t>(proprietaire), static_cast<gid_t>(groupe));
}
std::int64_t utilisateur_systeme() { return static_cast<std::int64_t>(geteuid()); }
std::int64_t groupe_utilisateur_systeme() { return static_cast<std::int64_t>(getegid()); }
int verrouiller_systeme(int d, bool exclusif) {
#ifdef __EMSCRIPTEN__
    (void)d;
    (void)exclusif;
    return 0; // one program alone in the page's memory
#else
    if (sans_interruption([&] { return flock(d, exclusif ? LOCK_EX : LOCK_SH); }) == 0) {
        return 0;
    }
    // Some network file systems have no locks: saves there go on as they did before.
    return errno == ENOLCK || errno == EOPNOTSUPP || errno == EINVAL || errno == ENOSYS ? 0 : -1;
#endif
}
int creer_anonyme_systeme(const char *dossier) {
#if defined(__linux__) && defined(O_TMPFILE) && !defined(__EMSCRIPTEN__)
    // Such a file takes its name through /proc, without which it never could.
    static const bool proc = access("/proc/self/fd", X_OK) == 0;
    if (proc) {
        const int f = open(dossier, O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
        // A kernel or a file system without such files says so in one of these ways.
        if (f >= 0 || (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL)) {
            return f;
        }
    }
#else
    (void)dossier;
#endif
    errno = EOPNOTSUPP;
    return -1;
}
int nommer_systeme(int d, const char *chemin) {
#if defined(__linux__) && defined(O_TMPFILE) && !defined(__EMSCRIPTEN__)
    const std::string lien = "/proc/self/fd/" + std::to_string(d);
    return linkat(AT_FDCWD, lien.c_str(), AT_FDCWD, chemin, AT_SYMLINK_FOLLOW);
#else
    (void)d;
    (void)chemin;
    errno = EOPNOTSUPP;
    return -1;
#endif
}
#if defined(__linux__) && defined(__GLIBC__) && !defined(__EMSCRIPTEN__)
// Read straight from the system into a buffer kept from call to call: opendir would allocate
// its own at every save.
int lister_systeme(const char *dossier, std::string &noms) {
    noms.clear();
    const int d = open(dossier, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (d < 0) {
        return -1;
    }
    alignas(dirent64) static std::array<char, std::size_t{1} << 15> entrees;
    ssize_t n = 0;
    while ((n = getdents64(d, entrees.data(), entrees.size())) > 0) {
        for (ssize_t i = 0; i < n;) {
            dirent64 e{};
            std::memcpy(&e, entrees.data() + i, offsetof(dirent64, d_name));
            const char *const nom = entrees.data() + i + offsetof(dirent64, d_name);
            noms.append(nom, strnlen(nom, e.d_reclen - offsetof(dirent64, d_name)));
            noms += '\0';
            i += e.d_reclen == 0 ? n : e.d_reclen;
        }
    }
    const int erreur = n < 0 ? errno : 0;
    close(d);
    errno = erreur;
    return erreur == 0 ? 0 : -1;
}
#else
int lister_systeme(const char *dossier, std::string &noms) {
    noms.clear();
    DIR *const d = opendir(dossier);
    if (d == nullptr) {
        return -1;
    }
    errno = 0;
    while (const dirent *e = readdir(d)) {
        noms += e->d_name;
        noms += '\0';
        errno = 0;
    }
    const int erreur = errno;
    closedir(d);
    errno = erreur;
    return erreur == 0 ? 0 : -1;
}
#endif
bool processus_existe_systeme(std::int64_t numero) {
    // 0 and below would name process groups; no such number is a process's own.
    if (numero <= 0 || numero > 0x7fffffff) {
        return true;
    }
    return kill(static_cast<pid_t>(numero), 0) == 0 || errno != ESRCH;
}
int rendre_bloquant_systeme(int d) {
    const int drapeaux = fcntl(d, F_GETFL);
    return drapeaux < 0 ? -1 : fcntl(d, F_SETFL, drapeaux & ~O_NONBLOCK);
}
unsigned numero_de_processus() { return static_cast<unsigned>(getpid()); }
} // namespace
#endif

namespace {

#ifdef _WIN32
std::int64_t groupe_utilisateur_systeme() { return 0; }
#endif

// Windows takes at most an unsigned int at a time.
constexpr std::size_t MORCEAU_MAX = std::size_t{1} << 30;

constexpr t_appels_fichiers appels_natifs = {&ouvrir_systeme,
                                             &ecrire_systeme,
                                             &lire_systeme,
                                             &synchroniser_systeme,
                                             &fermer_systeme,
                                             &renommer_systeme,
                                             &supprimer_systeme,
                                             &tronquer_systeme,
                                             &reserver_systeme,
                                             &positionner_systeme,
                                             &decrire_systeme,
                                             &lire_lien_systeme,
                                             &changer_droits_systeme,
                                             &changer_proprietaire_systeme,
                                             &utilisateur_systeme,
                                             &groupe_utilisateur_systeme,
                                             &verrouiller_systeme,
                                             &creer_anonyme_systeme,
                                             &nommer_systeme,
                                             &lister_systeme,
                                             &processus_existe_systeme,
                                             &rendre_bloquant_systeme};
const t_appels_fichiers *appels = &appels_natifs;
t_traduction_nom traduction = nullptr;

// Reused from call to call.
std::array<char, std::size_t{1} << 16> tampon_lecture;
std::string chemin;
std::string temporaire;
std::string ancien;
std::string copie;
std::string octets_copie;
std::string noms;
std::string reste;

t_resultat_ecriture faite() { return {t_issue_ecriture::faite, 0}; }
t_resultat_ecriture echouee(int erreur) { return {t_issue_ecriture::echouee, erreur}; }

#ifdef __EMSCRIPTEN__
bool est_utf8(std::string_view t) {
    for (std::size_t i = 0; i < t.size();) {
        const auto o = static_cast<unsigned char>(t[i]);
        const std::size_t n = o < 0x80                ? 1
                              : o >= 0xC2 && o < 0xE0 ? 2
                              : o >= 0xE0 && o < 0xF0 ? 3
                              : o >= 0xF0 && o < 0xF5 ? 4
                                                      : 0;
        if (n == 0 || i + n > t.size()) {
            return false;
        }
        for (std::size_t k = 1; k < n; ++k) {
            if ((static_cast<unsigned char>(t[i + k]) & 0xC0) != 0x80) {
                return false;
            }
        }
        // Neither a longer form than needed, nor a surrogate, nor past U+10FFFF.
        const auto o1 = static_cast<unsigned char>(n > 1 ? t[i + 1] : 0);
        if ((o == 0xE0 && o1 < 0xA0) || (o == 0xED && o1 >= 0xA0) || (o == 0xF0 && o1 < 0x90) ||
            (o == 0xF4 && o1 >= 0x90)) {
            return false;
        }
        i += n;
    }
    return true;
}

// Each byte as the Windows-1252 character it is, in UTF-8; the five bytes that code leaves
// unassigned as the control characters of the same numbers, as Windows reads them.
void depuis_1252(std::string &t) {
    static constexpr char16_t de_80_a_9f[32] = {
        0x20AC, 0x81,   0x201A, 0x192,  0x201E, 0x2026, 0x2020, 0x2021, 0x2C6,  0x2030, 0x160,
        0x2039, 0x152,  0x8D,   0x17D,  0x8F,   0x90,   0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
        0x2013, 0x2014, 0x2DC,  0x2122, 0x161,  0x203A, 0x153,  0x9D,   0x17E,  0x178};
    std::string u;
    for (const char c : t) {
        const auto o = static_cast<unsigned char>(c);
        const char32_t p = o >= 0x80 && o < 0xA0 ? de_80_a_9f[o - 0x80] : o;
        if (p < 0x80) {
            u += static_cast<char>(p);
        } else if (p < 0x800) {
            u += static_cast<char>(0xC0 | (p >> 6));
            u += static_cast<char>(0x80 | (p & 0x3F));
        } else {
            u += static_cast<char>(0xE0 | (p >> 12));
            u += static_cast<char>(0x80 | ((p >> 6) & 0x3F));
            u += static_cast<char>(0x80 | (p & 0x3F));
        }
    }
    t = std::move(u);
}
#endif

// The path for a typed name; false when the name cannot be one.
bool chemin_pour(std::string_view nom) {
    // The system would stop at the NUL and open a shorter name than the one typed.
    if (nom.find('\0') != std::string_view::npos) {
        errno = EINVAL;
        return false;
    }
    if (traduction != nullptr) {
        traduction(nom, chemin);
    } else {
        chemin.assign(nom);
    }
#ifdef __EMSCRIPTEN__
    // The runtime hands a path to the file system as UTF-8 text, and reads past the end of one
    // that stops inside a character: a name that is no UTF-8 is read as Windows-1252, as the
    // Windows build's system reads every name, so that it always names the same file.
    if (!est_utf8(chemin)) {
        depuis_1252(chemin);
    }
    // The page's file system in memory takes any length; a real one refuses a name over 255
    // bytes, and so does the page, rather than keep a name that no disk would.
    std::size_t debut = 0;
    for (std::size_t barre = chemin.find('/');; barre = chemin.find('/', debut)) {
        const std::size_t fin = barre == std::string::npos ? chemin.size() : barre;
        if (fin - debut > 255) {
            errno = ENAMETOOLONG;
            return false;
        }
        if (barre == std::string::npos) {
            break;
        }
        debut = barre + 1;
    }
#endif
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
            if (ecrits == 0) {
                errno = ENOSPC; // a write that takes nothing will take nothing more
            }
            return false;
        }
        octets.remove_prefix(static_cast<std::size_t>(ecrits));
    }
    return true;
}

// A device or a FIFO takes the text as it is: no room to reserve, no flush to the disk, which
// /dev/null refuses, and nothing to put back. What the console printed so far goes out first:
// the device may be where it prints, and nobody waits on a prompt left in the buffer.
t_resultat_ecriture ecrire_peripherique(const char *c, std::string_view contenu) {
    vider_sortie();
    const int f = ouvrir(c, MODE_PERIPHERIQUE);
    if (f < 0) {
        return echouee(errno); // a FIFO that nobody reads: ENXIO
    }
    bool ecrit = appels->rendre_bloquant(f) == 0 && ecrire_tout(f, contenu);
    int erreur = ecrit ? 0 : errno;
    if (appels->fermer(f) != 0 && ecrit) {
        ecrit = false;
        erreur = errno;
    }
    return ecrit ? faite() : echouee(erreur);
}

#ifndef _WIN32
// One of this process's descriptors takes the text where it stands, after what the console
// printed so far, as any output of the program's; it stays open.
t_resultat_ecriture ecrire_descripteur(int descripteur, std::string_view contenu) {
    vider_sortie();
    return ecrire_tout(descripteur, contenu) ? faite() : echouee(errno);
}
#endif

// The whole of a file, at most `maximum` bytes (and one more, to tell that it is longer); under
// a shared lock when `partage`.
t_lecture_entiere lire_entier(const char *c, std::string &octets, std::size_t maximum, int &erreur,
                              bool partage) {
    const int f = ouvrir(c, MODE_LECTURE);
    if (f < 0) {
        erreur = errno;
        return t_lecture_entiere::ouverture_impossible;
    }
    if (partage && appels->verrouiller(f, false) != 0) {
        erreur = errno;
        appels->fermer(f);
        return t_lecture_entiere::lecture_impossible;
    }
    octets.clear();
    std::int64_t lus = 0;
    do {
        // Read beside, then appended: room made in `octets` itself would be zeroed first.
        lus = lire_fichier(f, tampon_lecture.data(), tampon_lecture.size());
        if (lus > 0) {
            octets.append(tampon_lecture.data(), static_cast<std::size_t>(lus));
        }
    } while (lus > 0 && octets.size() <= maximum);
    erreur = errno;
    appels->fermer(f);
    if (lus < 0) {
        return t_lecture_entiere::lecture_impossible;
    }
    erreur = 0;
    return octets.size() > maximum ? t_lecture_entiere::trop_long : t_lecture_entiere::lu;
}

// Written over from the start and cut to the text's length, then flushed.
bool ecrire_par_dessus(int f, std::string_view octets) {
    return appels->positionner(f, 0) == 0 && ecrire_tout(f, octets) &&
           appels->tronquer(f, static_cast<std::int64_t>(octets.size())) == 0 &&
           appels->synchroniser(f) == 0;
}

// Where the name of `c` starts, after its folder.
std::size_t debut_du_nom(const std::string &c) {
    const std::size_t barre = c.find_last_of(
#ifdef _WIN32
        "/\\"
#else
        "/"
#endif
    );
    return barre == std::string::npos ? 0 : barre + 1;
}

// The names that new files beside a target take: the process's number, so that a later save can
// tell one that a killed process left, then six signs.
constexpr std::string_view PREFIXE_TEMPORAIRE = ".plateau-";
constexpr std::size_t SIGNES_TEMPORAIRE = 6;

// A name beside `c`, whatever the length of `c`'s own, unlike any other process's and unlike
// this one's earlier ones.
void nom_temporaire(const std::string &c, std::string &nom) {
    static unsigned compteur = 0;
    constexpr char SIGNES[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    std::uint64_t graine =
        static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()) *
            6364136223846793005u +
        ++compteur;
    nom.assign(c, 0, debut_du_nom(c));
    nom += PREFIXE_TEMPORAIRE;
    nom += std::to_string(numero_de_processus());
    nom += '-';
    for (std::size_t k = 0; k < SIGNES_TEMPORAIRE; ++k) {
        nom += SIGNES[graine % (sizeof(SIGNES) - 1)];
        graine /= sizeof(SIGNES) - 1;
    }
}

// The number of the process that made a file of such a name; 0 for any other name.
std::int64_t auteur_du_temporaire(std::string_view nom) {
    if (!nom.starts_with(PREFIXE_TEMPORAIRE)) {
        return 0;
    }
    nom.remove_prefix(PREFIXE_TEMPORAIRE.size());
    const std::size_t tiret = nom.find('-');
    if (tiret == std::string_view::npos || tiret == 0 || tiret > 10 ||
        nom.size() != tiret + 1 + SIGNES_TEMPORAIRE) {
        return 0;
    }
    std::int64_t numero = 0;
    for (const char c : nom.substr(0, tiret)) {
        if (c < '0' || c > '9') {
            return 0;
        }
        numero = numero * 10 + (c - '0');
    }
    for (const char c : nom.substr(tiret + 1)) {
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'))) {
            return 0;
        }
    }
    return numero;
}

// Removes what killed saves left in the folder of `c`: files of those names whose process is
// gone, which nobody will ever rename. Those of a process still running are left alone.
void retirer_les_restes(const std::string &c) {
    const std::size_t debut = debut_du_nom(c);
    reste.assign(c, 0, debut);
    noms.reserve(std::size_t{1} << 12); // once: a save then allocates nothing, whatever the folder
    if (appels->lister(debut == 0 ? "." : reste.c_str(), noms) != 0) {
        return; // nothing can be proven of a folder that cannot be read
    }
    const auto moi = static_cast<std::int64_t>(numero_de_processus());
    for (std::size_t i = 0; i < noms.size();) {
        const std::size_t fin = noms.find('\0', i);
        if (fin == std::string::npos) {
            break;
        }
        const std::int64_t auteur = auteur_du_temporaire({noms.data() + i, fin - i});
        if (auteur > 0 && auteur != moi && !appels->processus_existe(auteur)) {
            reste.resize(debut);
            reste.append(noms, i, fin - i);
            appels->supprimer(reste.c_str()); // another save may have removed it first
        }
        i = fin + 1;
    }
}

// A new file in the folder of `c`: one without a name where the system makes such files, so that
// a kill leaves nothing (`anonyme`), else one of a short name of its own, in `nom`. -1, with
// errno, when none can be made there.
int creer_a_cote(const std::string &c, std::string &nom, bool &anonyme) {
    const std::size_t debut = debut_du_nom(c);
    nom.assign(c, 0, debut);
    const int f =
        sans_interruption([&] { return appels->creer_anonyme(debut == 0 ? "." : nom.c_str()); });
    anonyme = f >= 0;
    if (f >= 0 || errno != EOPNOTSUPP) {
        return f;
    }
    for (int essai = 0; essai < 100; ++essai) {
        nom_temporaire(c, nom);
        const int g = ouvrir(nom.c_str(), MODE_NOUVEAU);
        if (g >= 0 || errno != EEXIST) {
            return g;
        }
    }
    errno = EEXIST;
    return -1;
}

// Closes a new file given up, and leaves nothing of it.
void abandonner(int f, bool anonyme, const std::string &nom) {
    appels->fermer(f);
    if (!anonyme) {
        appels->supprimer(nom.c_str());
    }
}

// Gives the new file `f`, written whole, the name `vers` in one step, and closes it. False, with
// errno, when a step failed; nothing of it is left then.
bool installer(int f, bool anonyme, std::string &nom, const std::string &vers) {
    if (anonyme) {
        // The system gives a file without a name a new name only: a short one first, which a
        // kill before the rename leaves for the next save to remove.
        int r = -1;
        for (int essai = 0; essai < 100 && r != 0; ++essai) {
            nom_temporaire(vers, nom);
            r = appels->nommer(f, nom.c_str());
            if (r != 0 && errno != EEXIST) {
                break;
            }
        }
        if (r != 0) {
            const int erreur = errno;
            appels->fermer(f);
            errno = erreur;
            return false;
        }
    }
    if (appels->fermer(f) != 0 || appels->renommer(nom.c_str(), vers.c_str()) != 0) {
        const int erreur = errno;
        appels->supprimer(nom.c_str());
        errno = erreur;
        return false;
    }
    return true;
}

// How a replacement in one step ended: done, failed with nothing changed, or to be written in
// place instead, which alone keeps what the name is.
enum class t_remplacement { fait, echoue, en_place };

// `contenu` under `c` in one step: a new file beside it, written, flushed to the disk, then
// renamed over it. `avant` is the file replaced (nullptr for none), whose owner and mode the new
// one takes; a `copie` of it, the same mode less the set-id bits, and for the user alone when
// its owner cannot be given.
t_remplacement remplacer_d_un_coup(const std::string &c, std::string_view contenu,
                                   const t_description *avant, bool pour_copie, int &erreur) {
    retirer_les_restes(c);
    bool anonyme = false;
    const int f = creer_a_cote(c, temporaire, anonyme);
    if (f < 0) {
        // A folder where no new file can be made still lets the file itself be written. A
        // full disk, a quota or a name too long are failures like any other.
        erreur = errno;
        return avant != nullptr && (erreur == EACCES || erreur == EPERM || erreur == EROFS)
                   ? t_remplacement::en_place
                   : t_remplacement::echoue;
    }
    bool reussi = true;
    if (avant != nullptr) {
        std::uint32_t mode = pour_copie ? avant->mode & 0777 : avant->mode;
        // The owner first: giving a file away clears its set-id bits, which the mode then
        // puts back. Where the owner cannot be kept, the file is written in place.
        if ((avant->proprietaire != appels->utilisateur() ||
             avant->groupe != appels->groupe_utilisateur()) &&
            appels->changer_proprietaire(f, avant->proprietaire, avant->groupe) != 0) {
            if (!pour_copie) {
                abandonner(f, anonyme, temporaire);
                return t_remplacement::en_place;
            }
            mode &= 0600;
        }
        reussi = appels->changer_droits(f, mode) == 0;
    }
    reussi = reussi && appels->reserver(f, static_cast<std::int64_t>(contenu.size())) == 0 &&
             ecrire_tout(f, contenu) && appels->synchroniser(f) == 0;
    if (!reussi) {
        erreur = errno;
        abandonner(f, anonyme, temporaire);
        return t_remplacement::echoue;
    }
    if (!installer(f, anonyme, temporaire, c)) {
        // A mount point cannot be renamed over (a file mounted on its own, say).
        erreur = errno;
        return avant != nullptr && !pour_copie && (erreur == EBUSY || erreur == EXDEV)
                   ? t_remplacement::en_place
                   : t_remplacement::echoue;
    }
    return t_remplacement::fait;
}

#ifndef _WIN32
// Keeps the old bytes of `c`, already read into `ancien`, in `c`~ before the file is written in
// place, so that a kill halfway leaves them whole there: a copy made anew in one step where the
// folder takes new files, an existing one written over in place where it does not (a kill then
// tears at most one of the two). A copy that still holds something other than the file's
// beginning was left by a save that did not end, and may be the only whole one: it stays as it
// is. `gardee` says whether there is a copy to take away once the file is whole; false, with
// `erreur`, when the save must stop, nothing changed.
bool garder_copie(const std::string &c, const t_description &avant, bool &gardee, int &erreur) {
    gardee = false;
    copie.assign(c);
    copie += '~';
    t_description d{};
    const bool existe = appels->decrire(copie.c_str(), false, d) == 0;
    if (!existe && errno != ENOENT) {
        return true; // no copy can be there: its name is too long, say
    }
    if (existe) {
        if (d.sorte != t_description::regulier || d.liens != 1) {
            return true; // not a copy that this layer made: left alone
        }
        const t_lecture_entiere l =
            lire_entier(copie.c_str(), octets_copie, TAILLE_MAX_EN_PLACE, erreur, false);
        if (l == t_lecture_entiere::trop_long) {
            return true;
        }
        if (l != t_lecture_entiere::lu) {
            return false;
        }
        // A saved text is never the beginning of another one.
        if (!octets_copie.empty() && !std::string_view(ancien).starts_with(octets_copie)) {
            gardee = true;
            return true;
        }
    }
    if (ancien.empty()) {
        return true; // nothing to keep
    }
    switch (remplacer_d_un_coup(copie, ancien, &avant, true, erreur)) {
    case t_remplacement::fait:
        gardee = true;
        return true;
    case t_remplacement::echoue:
        return erreur == ENAMETOOLONG; // no copy can have that name: the save goes on without
    case t_remplacement::en_place:
        break; // the folder takes no new file
    }
    if (!existe) {
        return true; // and there is no copy to write over
    }
    const int g = ouvrir(copie.c_str(), MODE_ECRITURE);
    if (g < 0) {
        erreur = errno;
        return erreur == EACCES || erreur == EPERM || erreur == EROFS;
    }
    // Cut short, it holds the file's beginning, which the next save takes as no copy at all.
    bool ecrit = appels->verrouiller(g, true) == 0 && ecrire_par_dessus(g, ancien);
    erreur = ecrit ? 0 : errno;
    if (appels->fermer(g) != 0 && ecrit) {
        ecrit = false;
        erreur = errno;
    }
    gardee = ecrit;
    return ecrit;
}

// The file is whole again: its copy goes, or, in a folder that takes no new file, is emptied for
// the next save. Neither is checked: a copy left whole is what a kill just before this step
// leaves too, and the next save takes it as such.
void retirer_copie() {
    if (appels->supprimer(copie.c_str()) == 0) {
        return;
    }
    const int g = ouvrir(copie.c_str(), MODE_ECRITURE);
    if (g >= 0) {
        appels->tronquer(g, 0);
        appels->fermer(g);
    }
}
#else
// Saves there keep no copy, as they never did.
bool garder_copie(const std::string &, const t_description &, bool &gardee, int &) {
    gardee = false;
    return true;
}
void retirer_copie() {}
#endif

// A regular file written in place, so that every name of it, its owner and its mount stay, under
// its exclusive lock: another save waits, and so does a reader. The old bytes are kept first,
// beside it too where `avec_copie`, and put back on any failure. Nothing is cut before the end,
// so a failure part way leaves old bytes to put back over, not an empty file.
t_resultat_ecriture ecrire_en_place(const std::string &c, std::string_view contenu,
                                    const t_description &avant, bool avec_copie) {
    const int f = ouvrir(c.c_str(), MODE_ECRITURE);
    if (f < 0) {
        return echouee(errno);
    }
    int erreur = 0;
    if (appels->verrouiller(f, true) != 0) {
        erreur = errno;
        appels->fermer(f);
        return echouee(erreur);
    }
    // Read once the lock is held: the bytes of the save before, whole.
    const t_lecture_entiere l = lire_entier(c.c_str(), ancien, TAILLE_MAX_EN_PLACE, erreur, false);
    if (l != t_lecture_entiere::lu) {
        appels->fermer(f);
        return echouee(l == t_lecture_entiere::trop_long ? EFBIG : erreur);
    }
    bool gardee = false;
    if (avec_copie && !garder_copie(c, avant, gardee, erreur)) {
        appels->fermer(f);
        return echouee(erreur);
    }
    // Where the system can, a full disk shows here, before any byte changes.
    if (contenu.size() > ancien.size() &&
        appels->reserver(f, static_cast<std::int64_t>(contenu.size())) != 0) {
        erreur = errno;
        if (gardee) {
            retirer_copie();
        }
        appels->fermer(f);
        return echouee(erreur);
    }
    const bool ecrit = ecrire_par_dessus(f, contenu);
    erreur = ecrit ? 0 : errno;
    const bool remis = !ecrit && ecrire_par_dessus(f, ancien);
    // Once the file is whole, while the lock is held: the copy is then no other save's.
    if (gardee && (ecrit || remis)) {
        retirer_copie();
    }
    if (!ecrit) {
        appels->fermer(f);
        return {remis ? t_issue_ecriture::echouee : t_issue_ecriture::ancien_perdu, erreur};
    }
    if (appels->fermer(f) == 0) {
        return faite();
    }
    // The descriptor is gone, and with it what the close did not write: start again.
    erreur = errno;
    const int g = ouvrir(c.c_str(), MODE_ECRITURE);
    const bool remis_apres =
        g >= 0 && appels->verrouiller(g, true) == 0 && ecrire_par_dessus(g, ancien);
    if (g >= 0) {
        appels->fermer(g);
    }
    return {remis_apres ? t_issue_ecriture::echouee : t_issue_ecriture::ancien_perdu, erreur};
}

#ifndef _WIN32
bool meme_fichier(const t_description &a, const t_description &b) {
    return a.peripherique == b.peripherique && a.noeud == b.noeud;
}

// The descriptor of this process that `lien` stands for, when it lies in the process's own
// folder of descriptors (/proc/self/fd, where /dev/fd and /dev/stdout lead); else -1.
int descripteur_du_lien(const std::string &lien) {
    const std::size_t debut = debut_du_nom(lien);
    const std::string_view numero = std::string_view(lien).substr(debut);
    if (numero.empty() || numero.size() > 9 ||
        numero.find_first_not_of("0123456789") != std::string_view::npos) {
        return -1;
    }
    const std::string dossier = debut == 0 ? std::string(".") : lien.substr(0, debut);
    t_description d{};
    if (appels->decrire(dossier.c_str(), true, d) != 0) {
        return -1;
    }
    for (const char *propre : {"/proc/self/fd", "/proc/thread-self/fd"}) {
        t_description p{};
        if (appels->decrire(propre, true, p) == 0 && meme_fichier(p, d)) {
            int n = 0;
            for (const char c : numero) {
                n = n * 10 + (c - '0');
            }
            return n;
        }
    }
    return -1;
}

// Whether the system, following `lien`, goes where the name it holds leads: not so for /proc's
// links to pipes, sockets, deleted files or another process's descriptors, whose text is no path
// to them.
bool lien_ordinaire(const std::string &lien, const std::string &cible) {
    t_description a{}, b{};
    const bool va = appels->decrire(lien.c_str(), true, a) == 0;
    const int ea = errno;
    const bool vb = appels->decrire(cible.c_str(), true, b) == 0;
    const int eb = errno;
    if (va != vb) {
        return false;
    }
    return va ? meme_fichier(a, b) : ea == eb;
}

// Follows symbolic links to the name of the file they lead to, so that the file is replaced and
// the links stay: as many as the system follows itself, and a loop or a longer chain refused
// with the same error as opening it. Stops at a link to one of this process's descriptors
// (`descripteur`), and at one that only the system can follow (`par_le_systeme`).
bool suivre_les_liens(std::string &c, int &descripteur, bool &par_le_systeme) {
    constexpr int SAUTS_MAX = 40;
    descripteur = -1;
    par_le_systeme = false;
    for (int sauts = 0;; ++sauts) {
        t_description d;
        if (appels->decrire(c.c_str(), false, d) != 0 || d.sorte != t_description::lien) {
            return true; // the end of the chain, which may not exist yet
        }
        if (sauts == SAUTS_MAX) {
            errno = ELOOP;
            return false;
        }
        descripteur = descripteur_du_lien(c);
        if (descripteur >= 0) {
            return true;
        }
        std::string cible(static_cast<std::size_t>(d.taille > 0 ? d.taille : 255) + 1, '\0');
        const std::int64_t n = appels->lire_lien(c.c_str(), cible.data(), cible.size());
        if (n <= 0 || static_cast<std::size_t>(n) >= cible.size()) {
            return true; // changed under us: open the name itself, as the system would
        }
        cible.resize(static_cast<std::size_t>(n));
        const std::size_t barre = c.rfind('/');
        if (cible.front() != '/' && barre != std::string::npos) {
            cible.insert(0, c, 0, barre + 1);
        }
        if (!lien_ordinaire(c, cible)) {
            par_le_systeme = true;
            return true;
        }
        c = std::move(cible);
    }
}
#endif

} // namespace

const t_appels_fichiers &appels_du_systeme() { return appels_natifs; }

void fichiers_brancher(const t_appels_fichiers *nouveaux) {
    appels = nouveaux != nullptr ? nouveaux : &appels_natifs;
}

void fichiers_traduire_noms(t_traduction_nom nouvelle) { traduction = nouvelle; }

t_resultat_ecriture remplacer_fichier(std::string_view nom, std::string_view contenu) {
    if (!chemin_pour(nom)) {
        return echouee(errno);
    }
    bool par_le_systeme = false;
#ifdef _WIN32
    if (est_un_peripherique(chemin.c_str())) {
        return ecrire_peripherique(chemin.c_str(), contenu);
    }
#else
    int descripteur = -1;
    if (!suivre_les_liens(chemin, descripteur, par_le_systeme)) {
        return echouee(errno);
    }
    if (descripteur >= 0) {
        return ecrire_descripteur(descripteur, contenu);
    }
#endif
    t_description avant{};
    const bool existe = appels->decrire(chemin.c_str(), true, avant) == 0;
    if (!existe && errno != ENOENT) {
        return echouee(errno); // a folder that cannot be searched, a name too long...
    }
    if (existe && avant.sorte != t_description::regulier) {
        return ecrire_peripherique(chemin.c_str(), contenu);
    }
    if (existe) {
        // Only a user who may write the file may replace it, as `echo > file` would say.
        const int f = ouvrir(chemin.c_str(), MODE_ECRITURE);
        if (f < 0) {
            return echouee(errno);
        }
        appels->fermer(f);
        // Every name of the file must see the save: a new file would take only this one. What
        // only the system can reach has no name to rename over, nor a folder for a copy.
        if (avant.liens > 1 || par_le_systeme) {
            return ecrire_en_place(chemin, contenu, avant, !par_le_systeme);
        }
    }
    int erreur = 0;
    switch (remplacer_d_un_coup(chemin, contenu, existe ? &avant : nullptr, false, erreur)) {
    case t_remplacement::fait:
        return faite();
    case t_remplacement::echoue:
        return echouee(erreur);
    case t_remplacement::en_place:
        break;
    }
    return ecrire_en_place(chemin, contenu, avant, true);
}

bool copie_gardee(std::string_view nom, std::string &chemin_copie) {
    if (!chemin_pour(nom)) {
        return false;
    }
#ifdef _WIN32
    (void)chemin_copie;
    return false; // saves there keep no copy
#else
    int descripteur = -1;
    bool par_le_systeme = false;
    if (!suivre_les_liens(chemin, descripteur, par_le_systeme) || descripteur >= 0 ||
        par_le_systeme) {
        return false;
    }
    chemin_copie.assign(chemin);
    chemin_copie += '~';
    t_description d{};
    return appels->decrire(chemin_copie.c_str(), false, d) == 0 &&
           d.sorte == t_description::regulier && d.taille > 0;
#endif
}

int ouvrir_en_lecture(std::string_view nom) {
    if (!chemin_pour(nom)) {
        return -1;
    }
    return ouvrir(chemin.c_str(), MODE_LECTURE);
}

t_lecture_entiere lire_fichier_entier(std::string_view nom, std::string &octets,
                                      std::size_t maximum, int &erreur) {
    if (!chemin_pour(nom)) {
        erreur = errno;
        return t_lecture_entiere::ouverture_impossible;
    }
    return lire_entier(chemin.c_str(), octets, maximum, erreur, true);
}

std::int64_t lire_fichier(int descripteur, char *octets, std::size_t n) {
    return sans_interruption(
        [&] { return appels->lire(descripteur, octets, n < MORCEAU_MAX ? n : MORCEAU_MAX); });
}

bool fermer_fichier(int descripteur) { return appels->fermer(descripteur) == 0; }

bool nom_existe(std::string_view nom) {
    t_description d{};
    return chemin_pour(nom) && appels->decrire(chemin.c_str(), true, d) == 0;
}
