// The platform's own file calls, and the one point where a run plugs others in their place.
#include "appels.h"

#include "etapes.h"
#include "interruption.h"

#include <array>
#include <cerrno>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>

#ifdef _WIN32
#ifndef NOMINMAX
#define NOMINMAX
#endif
#define WIN32_LEAN_AND_MEAN
#include <direct.h>
#include <io.h>
#include <process.h>
#include <windows.h>
namespace {
// Wraps the system's file calls in functions of one shape, over the Windows C runtime or over
// POSIX as the build chooses, and gathers them in one constant table. A pointer names the table in
// use, and etapes::appels() reads it at each call, so fichiers_brancher takes effect from the next
// operation on. The translation of names hangs on a second pointer, changed apart from the first.
// Both are plain globals without a lock, so a switch belongs between file operations: a descriptor
// means something only to the table that opened it.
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
// _chsize_s hands back the error number itself instead of -1, so it is turned here into the -1
// with errno that the table promises.
int tronquer_systeme(int d, std::int64_t taille) {
    const errno_t e = _chsize_s(d, taille);
    errno = e;
    return e == 0 ? 0 : -1;
}
int reserver_systeme(int, std::int64_t) { return 0; } // the write itself finds a full disk
std::int64_t positionner_systeme(int d, std::int64_t p) { return _lseeki64(d, p, SEEK_SET); }
// Owner, group, device and node are left at 0: two descriptions made here never differ in
// peripherique or noeud, even for different files. The owner 0 also equals what
// utilisateur_systeme gives here, so every file seems to be the user's own.
t_description description_de(const struct _stat64 &s) {
    return {(s.st_mode & _S_IFMT) == _S_IFREG   ? t_description::regulier
            : (s.st_mode & _S_IFMT) == _S_IFDIR ? t_description::dossier
                                                : t_description::autre,
            static_cast<std::uint64_t>(s.st_nlink),
            static_cast<std::uint32_t>(s.st_mode & 0777),
            0,
            0,
            s.st_size,
            0,
            0};
}
// The unnamed flag is `suivre`: it changes nothing here, and `lien` is never reported.
int decrire_systeme(const char *chemin, bool, t_description &d) {
    struct _stat64 s;
    if (_stat64(chemin, &s) != 0) {
        return -1;
    }
    d = description_de(s);
    return 0;
}
int decrire_ouvert_systeme(int f, t_description &d) {
    struct _stat64 s;
    if (_fstat64(f, &s) != 0) {
        return -1;
    }
    d = description_de(s);
    return 0;
}
// EINVAL is also what POSIX readlink answers for a name that is no link.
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
// An empty list with success: the caller sees a folder without names, not a failure.
int lister_systeme(const char *, std::string &noms) {
    noms.clear();
    return 0;
}
int creer_dossier_systeme(const char *chemin) { return _mkdir(chemin); }
int absolu_systeme(const char *dossier, std::string &chemin) {
    // Given no buffer, _fullpath allocates one with malloc, hence the free once the path is
    // copied.
    char *const a = _fullpath(nullptr, dossier, 0);
    if (a == nullptr) {
        return -1;
    }
    chemin = a;
    std::free(a);
    return 0;
}
// Nothing is looked up, so the answer is the cautious one: the process may still be running.
bool processus_existe_systeme(std::int64_t) { return true; }
int rendre_bloquant_systeme(int) { return 0; }
} // namespace
#else
#include <csignal>
#include <dirent.h>
#include <sys/file.h>
#include <unistd.h>
namespace {
// The 0666 counts only when the flags create a file, and the process's umask then takes bits away:
// with 022, the file gets 0644.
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
    // With FALLOC_FL_KEEP_SIZE a file of 10 bytes reserved for 5000 still reports a size of 10. A
    // full disk gives ENOSPC, which falls through to the -1 below.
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
// S_ISLNK can hold only for what lstat filled in, so `lien` comes only from decrire_systeme
// without `suivre`. The mask 07777 drops the file's type and keeps setuid, setgid and sticky with
// the permissions: 0104755 becomes 04755.
t_description description_de(const struct stat &s) {
    return {S_ISREG(s.st_mode)    ? t_description::regulier
            : S_ISLNK(s.st_mode)  ? t_description::lien
            : S_ISFIFO(s.st_mode) ? t_description::tube
            : S_ISDIR(s.st_mode)  ? t_description::dossier
                                  : t_description::autre,
            static_cast<std::uint64_t>(s.st_nlink),
            static_cast<std::uint32_t>(s.st_mode & 07777),
            static_cast<std::int64_t>(s.st_uid),
            static_cast<std::int64_t>(s.st_gid),
            static_cast<std::int64_t>(s.st_size),
            static_cast<std::uint64_t>(s.st_dev),
            static_cast<std::uint64_t>(s.st_ino)};
}
int decrire_systeme(const char *chemin, bool suivre, t_description &d) {
    struct stat s;
    // On a link whose target is gone, stat fails with ENOENT while lstat still describes the link.
    if ((suivre ? stat(chemin, &s) : lstat(chemin, &s)) != 0) {
        return -1;
    }
    d = description_de(s);
    return 0;
}
int decrire_ouvert_systeme(int f, t_description &d) {
    struct stat s;
    if (fstat(f, &s) != 0) {
        return -1;
    }
    d = description_de(s);
    return 0;
}
// readlink writes no NUL at the end: the result is the length, and one equal to `n` may mean a
// target cut short.
std::int64_t lire_lien_systeme(const char *chemin, char *cible, std::size_t n) {
    return readlink(chemin, cible, n);
}
int changer_droits_systeme(int d, std::uint32_t mode) { return fchmod(d, mode); }
// An owner or a group of -1 leaves that one as it is, by fchown's own rule.
int changer_proprietaire_systeme(int d, std::int64_t proprietaire, std::int64_t groupe) {
    return fchown(d, static_cast<uid_t>(proprietaire), static_cast<gid_t>(groupe));
}
// The effective user, not the real one, since that is who owns the files this process creates.
std::int64_t utilisateur_systeme() { return static_cast<std::int64_t>(geteuid()); }
std::int64_t groupe_utilisateur_systeme() { return static_cast<std::int64_t>(getegid()); }
int verrouiller_systeme(int d, bool exclusif) {
#ifdef __EMSCRIPTEN__
    (void)d;
    (void)exclusif;
    return 0; // one program alone in the page's memory
#else
    // flock ties the lock to the opening, not to the process: two separate opens of one file
    // exclude each other even within this program.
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
    if (access("/proc/self/fd", X_OK) == 0) {
        // O_TMPFILE takes the folder's path, and the file disappears at its close unless
        // nommer_systeme has linked it. O_EXCL must stay out of these flags, for it would forbid
        // that link.
        const int f = open(dossier, O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
        // A kernel or a file system without such files says so in one of these ways.
        if (f >= 0 || (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL)) {
            return f;
        }
    }
#else
    (void)dossier;
#endif
    // Each way of having no such files ends in this one errno, so a caller tests a single value;
    // other failures, such as EACCES, were returned above as they came.
    errno = EOPNOTSUPP;
    return -1;
}
int nommer_systeme(int d, const char *chemin) {
#if defined(__linux__) && defined(O_TMPFILE) && !defined(__EMSCRIPTEN__)
    // The entry in /proc is itself a symbolic link, so AT_SYMLINK_FOLLOW is needed to reach the
    // open file behind it. linkat replaces nothing: a `chemin` already taken gives EEXIST.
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
// Read straight from the system into a buffer on the stack: opendir would allocate its own at
// every save.
int lister_systeme(const char *dossier, std::string &noms) {
    noms.clear();
    const int d = open(dossier, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (d < 0) {
        return -1;
    }
    alignas(dirent64) std::array<char, std::size_t{1} << 15> entrees;
    ssize_t n = 0;
    // One call brings many entries; 0 marks the end and a negative `n` a failure, which is told
    // apart after the loop.
    while ((n = getdents64(d, entrees.data(), entrees.size())) > 0) {
        for (ssize_t i = 0; i < n;) {
            dirent64 e{};
            // Only the fixed head is copied, since a record is usually shorter than a whole
            // dirent64 and a full copy could run past the bytes read. For the name "ab" the head
            // takes 19 bytes and the record 24, so strnlen looks at 5 bytes at most and stops at
            // 2.
            std::memcpy(&e, entrees.data() + i, offsetof(dirent64, d_name));
            const char *const nom = entrees.data() + i + offsetof(dirent64, d_name);
            noms.append(nom, strnlen(nom, e.d_reclen - offsetof(dirent64, d_name)));
            noms += '\0';
            i += e.d_reclen == 0 ? n : e.d_reclen;
        }
    }
    // Kept before the close, which may change errno. After a failure `noms` still holds the names
    // read so far, so only the result tells whether the list is complete.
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
    // readdir returns null both at the end and on an error; only errno tells them apart, so it
    // must be 0 before each call, also after the appends below.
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
int creer_dossier_systeme(const char *chemin) { return mkdir(chemin, 0700); }
// Links resolved where every folder on the way may be searched; else, for a user who may not
// search those above the working folder, that folder's own path and the rest as it is.
int absolu_systeme(const char *dossier, std::string &chemin) {
    // realpath allocates the result when given no buffer, so it is freed here after the copy.
    if (char *const a = realpath(dossier, nullptr); a != nullptr) {
        chemin = a;
        std::free(a);
        return 0;
    }
    // Only a refused search of a relative path has a fallback; a folder that does not exist, for
    // one, fails here with realpath's errno.
    if (errno != EACCES || dossier[0] == '/') {
        return -1;
    }
    std::array<char, 4096> ici;
    if (getcwd(ici.data(), ici.size()) == nullptr) {
        return -1;
    }
    chemin = ici.data();
    // From /home/u, "notes" gives /home/u/notes, and "." gives /home/u alone. Links and ".."
    // within `dossier` stay unresolved on this way.
    if (std::string_view(dossier) != ".") {
        chemin += '/';
        chemin += dossier;
    }
    return 0;
}
bool processus_existe_systeme(std::int64_t numero) {
    // 0 and below would name process groups; no such number is a process's own.
    if (numero <= 0 || numero > 0x7fffffff) {
        // Above 0x7fffffff the cast below would change the number: 0x100000001 would ask about
        // process 1.
        return true;
    }
    // Signal 0 sends nothing and only checks. EPERM means that the process exists under another
    // user, so ESRCH alone counts as gone.
    return kill(static_cast<pid_t>(numero), 0) == 0 || errno != ESRCH;
}
int rendre_bloquant_systeme(int d) {
    const int drapeaux = fcntl(d, F_GETFL);
    // F_SETFL replaces the status flags as a set, so the current ones are read first and put back
    // without O_NONBLOCK.
    return drapeaux < 0 ? -1 : fcntl(d, F_SETFL, drapeaux & ~O_NONBLOCK);
}
} // namespace
#endif

namespace {

#ifdef _WIN32
// Equal to the group that description_de gives there, so no file's group ever seems foreign.
std::int64_t groupe_utilisateur_systeme() { return 0; }
#endif

// Filled by position: the order must be that of the fields in t_appels_fichiers. Two entries of
// one type, such as synchroniser and fermer, would compile just as well if swapped.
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
                                             &decrire_ouvert_systeme,
                                             &lire_lien_systeme,
                                             &changer_droits_systeme,
                                             &changer_proprietaire_systeme,
                                             &utilisateur_systeme,
                                             &groupe_utilisateur_systeme,
                                             &verrouiller_systeme,
                                             &creer_anonyme_systeme,
                                             &nommer_systeme,
                                             &lister_systeme,
                                             &creer_dossier_systeme,
                                             &absolu_systeme,
                                             &processus_existe_systeme,
                                             &rendre_bloquant_systeme};
// The one plug point: the calls that every file operation goes through, and the names' translation.
const t_appels_fichiers *branches = &appels_natifs;
t_traduction_nom traduction_branchee = nullptr;

} // namespace

namespace etapes {

// A reference kept across a fichiers_brancher would go on naming the earlier table, so callers ask
// again each time.
const t_appels_fichiers &appels() { return *branches; }
// Null until a translation is plugged in, so test it before calling.
t_traduction_nom traduction() { return traduction_branchee; }

int ouvrir(const char *c, int mode) {
    return sans_interruption([&] { return appels().ouvrir(c, mode); });
}

// Asked of the system directly, not through the table: plugged calls do not change it.
unsigned numero_de_processus() {
#ifdef _WIN32
    return static_cast<unsigned>(_getpid());
#else
    return static_cast<unsigned>(getpid());
#endif
}

} // namespace etapes

// The native table whatever is plugged in, so that a replacement can pass on to it the calls it
// does not handle itself.
const t_appels_fichiers &appels_du_systeme() { return appels_natifs; }

// The address is kept, not a copy: the table must live as long as it stays plugged in.
void fichiers_brancher(const t_appels_fichiers *nouveaux) {
    branches = nouveaux != nullptr ? nouveaux : &appels_natifs;
}

// Independent of the table: putting the native calls back leaves the translation in place.
void fichiers_traduire_noms(t_traduction_nom nouvelle) { traduction_branchee = nouvelle; }
