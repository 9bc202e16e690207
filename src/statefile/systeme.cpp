// Descriptor-level file access: saves that never lose the file they replace, reads of bytes as
// they are.
#include "systeme.h"

#include "console/texte.h"

#include <array>
#include <cerrno>
#include <chrono>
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
         s.st_size};
    return 0;
}
std::int64_t lire_lien_systeme(const char *, char *, std::size_t) {
    errno = EINVAL;
    return -1;
}
int changer_droits_systeme(int, std::uint32_t) { return 0; }
int changer_proprietaire_systeme(int, std::int64_t, std::int64_t) { return 0; }
std::int64_t utilisateur_systeme() { return 0; }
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
#include <unistd.h>
namespace {
constexpr int MODE_PERIPHERIQUE = O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC;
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
int reserver_systeme(int d, std::int64_t taille) {
    if (taille == 0) {
        return 0; // posix_fallocate refuses an empty range
    }
    const int e = posix_fallocate(d, 0, taille);
    // A file system that cannot reserve room says so: the writes will find a full disk.
    if (e == 0 || e == EOPNOTSUPP || e == EINVAL || e == ENOSYS) {
        return 0;
    }
    errno = e;
    return -1;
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
         static_cast<std::int64_t>(s.st_size)};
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
unsigned numero_de_processus() { return static_cast<unsigned>(getpid()); }
} // namespace
#endif

namespace {

#ifdef _WIN32
std::int64_t groupe_utilisateur_systeme() { return 0; }
#endif

// Windows takes at most an unsigned int at a time.
constexpr std::size_t MORCEAU_MAX = std::size_t{1} << 30;

constexpr t_appels_fichiers appels_natifs = {&ouvrir_systeme,         &ecrire_systeme,
                                             &lire_systeme,           &synchroniser_systeme,
                                             &fermer_systeme,         &renommer_systeme,
                                             &supprimer_systeme,      &tronquer_systeme,
                                             &reserver_systeme,       &positionner_systeme,
                                             &decrire_systeme,        &lire_lien_systeme,
                                             &changer_droits_systeme, &changer_proprietaire_systeme,
                                             &utilisateur_systeme,    &groupe_utilisateur_systeme};
const t_appels_fichiers *appels = &appels_natifs;
t_traduction_nom traduction = nullptr;

// Reused from call to call.
std::array<char, std::size_t{1} << 16> tampon_lecture;
std::string chemin;
std::string temporaire;
std::string ancien;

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
// /dev/null refuses, and nothing to put back.
t_resultat_ecriture ecrire_peripherique(const char *c, std::string_view contenu) {
    const int f = ouvrir(c, MODE_PERIPHERIQUE);
    if (f < 0) {
        return echouee(errno);
    }
    bool ecrit = ecrire_tout(f, contenu);
    int erreur = ecrit ? 0 : errno;
    if (appels->fermer(f) != 0 && ecrit) {
        ecrit = false;
        erreur = errno;
    }
    return ecrit ? faite() : echouee(erreur);
}

// The whole of a file, at most `maximum` bytes (and one more, to tell that it is longer).
t_lecture_entiere lire_entier(const char *c, std::string &octets, std::size_t maximum,
                              int &erreur) {
    const int f = ouvrir(c, MODE_LECTURE);
    if (f < 0) {
        erreur = errno;
        return t_lecture_entiere::ouverture_impossible;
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

// A regular file written in place, so that every name of it and its owner stay: the old bytes
// are kept first and put back on any failure. Nothing is cut before the end, so a failure part
// way leaves old bytes to put back over, not an empty file.
t_resultat_ecriture ecrire_en_place(const char *c, std::string_view contenu) {
    int erreur_lecture = 0;
    const t_lecture_entiere l = lire_entier(c, ancien, TAILLE_MAX_EN_PLACE, erreur_lecture);
    if (l != t_lecture_entiere::lu) {
        return echouee(l == t_lecture_entiere::trop_long ? EFBIG : erreur_lecture);
    }
    const int f = ouvrir(c, MODE_ECRITURE);
    if (f < 0) {
        return echouee(errno);
    }
    // Where the system can, a full disk shows here, before any byte changes.
    if (contenu.size() > ancien.size() &&
        appels->reserver(f, static_cast<std::int64_t>(contenu.size())) != 0) {
        const int erreur = errno;
        appels->fermer(f);
        return echouee(erreur);
    }
    if (ecrire_par_dessus(f, contenu)) {
        if (appels->fermer(f) == 0) {
            return faite();
        }
        // The descriptor is gone, and with it what the close did not write: start again.
        const int erreur = errno;
        const int g = ouvrir(c, MODE_ECRITURE);
        const bool remis = g >= 0 && ecrire_par_dessus(g, ancien);
        if (g >= 0) {
            appels->fermer(g);
        }
        return {remis ? t_issue_ecriture::echouee : t_issue_ecriture::ancien_perdu, erreur};
    }
    const int erreur = errno;
    const bool remis = ecrire_par_dessus(f, ancien);
    appels->fermer(f);
    return {remis ? t_issue_ecriture::echouee : t_issue_ecriture::ancien_perdu, erreur};
}

#ifndef _WIN32
// Follows symbolic links to the name of the file they lead to, so that the file is replaced and
// the links stay: as many as the system follows itself, and a loop or a longer chain refused
// with the same error as opening it.
bool suivre_les_liens(std::string &c) {
    constexpr int SAUTS_MAX = 40;
    for (int sauts = 0;; ++sauts) {
        t_description d;
        if (appels->decrire(c.c_str(), false, d) != 0 || d.sorte != t_description::lien) {
            return true; // the end of the chain, which may not exist yet
        }
        if (sauts == SAUTS_MAX) {
            errno = ELOOP;
            return false;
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
        c = std::move(cible);
    }
}
#endif

// A new file in the folder of `c` under a short name of its own, whatever the length of `c`'s
// own name; its name in `nom`. -1, with errno, when none can be made there.
int creer_a_cote(const std::string &c, std::string &nom) {
    static unsigned compteur = 0;
    constexpr char SIGNES[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    const std::size_t barre = c.find_last_of(
#ifdef _WIN32
        "/\\"
#else
        "/"
#endif
    );
    const std::size_t dossier = barre == std::string::npos ? 0 : barre + 1;
    for (int essai = 0; essai < 100; ++essai) {
        // Names unlike any other process's, and unlike this one's earlier ones.
        std::uint64_t graine = static_cast<std::uint64_t>(
                                   std::chrono::steady_clock::now().time_since_epoch().count()) *
                                   6364136223846793005u +
                               (static_cast<std::uint64_t>(numero_de_processus()) << 20) +
                               ++compteur;
        nom.assign(c, 0, dossier);
        nom += ".plateau-";
        for (int k = 0; k < 6; ++k) {
            nom += SIGNES[graine % (sizeof(SIGNES) - 1)];
            graine /= sizeof(SIGNES) - 1;
        }
        const int f = ouvrir(nom.c_str(), MODE_NOUVEAU);
        if (f >= 0 || errno != EEXIST) {
            return f;
        }
    }
    errno = EEXIST;
    return -1;
}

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
#ifdef _WIN32
    if (est_un_peripherique(chemin.c_str())) {
        return ecrire_peripherique(chemin.c_str(), contenu);
    }
#else
    if (!suivre_les_liens(chemin)) {
        return echouee(errno);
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
    bool en_place = false;
    if (existe) {
        // Only a user who may write the file may replace it, as `echo > file` would say.
        const int f = ouvrir(chemin.c_str(), MODE_ECRITURE);
        if (f < 0) {
            return echouee(errno);
        }
        appels->fermer(f);
        // Every name of the file must see the save: a new file would take only this one.
        en_place = avant.liens > 1;
    }
    if (!en_place) {
        const int f = creer_a_cote(chemin, temporaire);
        if (f < 0) {
            // A folder where no new file can be made still lets the file itself be written. A
            // full disk, a quota or a name too long are failures like any other.
            const int erreur = errno;
            if (!existe || (erreur != EACCES && erreur != EPERM)) {
                return echouee(erreur);
            }
            return ecrire_en_place(chemin.c_str(), contenu);
        }
        bool reussi = true;
        if (existe) {
            // The owner first: giving a file away clears its set-id bits, which the mode then
            // puts back. Where the owner cannot be kept, the file is written in place.
            if (avant.proprietaire != appels->utilisateur() ||
                avant.groupe != appels->groupe_utilisateur()) {
                if (appels->changer_proprietaire(f, avant.proprietaire, avant.groupe) != 0) {
                    appels->fermer(f);
                    appels->supprimer(temporaire.c_str());
                    return ecrire_en_place(chemin.c_str(), contenu);
                }
            }
            reussi = appels->changer_droits(f, avant.mode) == 0;
        }
        reussi = reussi && appels->reserver(f, static_cast<std::int64_t>(contenu.size())) == 0 &&
                 ecrire_tout(f, contenu) && appels->synchroniser(f) == 0;
        int erreur = reussi ? 0 : errno;
        if (appels->fermer(f) != 0 && reussi) {
            reussi = false;
            erreur = errno;
        }
        if (reussi && appels->renommer(temporaire.c_str(), chemin.c_str()) != 0) {
            reussi = false;
            erreur = errno;
        }
        if (!reussi) {
            appels->supprimer(temporaire.c_str());
            return echouee(erreur);
        }
        return faite();
    }
    return ecrire_en_place(chemin.c_str(), contenu);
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
    return lire_entier(chemin.c_str(), octets, maximum, erreur);
}

std::int64_t lire_fichier(int descripteur, char *octets, std::size_t n) {
    return sans_interruption(
        [&] { return appels->lire(descripteur, octets, n < MORCEAU_MAX ? n : MORCEAU_MAX); });
}

bool fermer_fichier(int descripteur) { return appels->fermer(descripteur) == 0; }
