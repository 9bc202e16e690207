// Opening, reading, writing and replacing files by descriptor, the same way on every platform.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

// How a save ended.
enum class t_issue_ecriture : std::int32_t {
    faite,        // every step succeeded
    echouee,      // nothing changed: the old file, if any, is as it was
    ancien_perdu, // written in place, failed, and the old bytes could not be put back either
};
struct t_resultat_ecriture {
    t_issue_ecriture issue;
    int erreur; // the system's error number of the failure, 0 when done
};

// The most bytes of an old file that a save written in place keeps to put back on a failure; a
// longer file that would have to be written in place is left alone and the save fails.
inline constexpr std::size_t TAILLE_MAX_EN_PLACE = std::size_t{1} << 20;

// Puts `contenu` under the name as typed, in text mode where the platform has one.
// - A regular file, or a name that does not exist yet, is replaced in one step: the text goes to
//   a new file in the same folder (with no name until it is whole, where the system allows it),
//   flushed to the disk, closed and renamed over the name. A full disk, a quota, a name too
//   long, or any failed step leave the old file as it was and nothing beside it. A killed save
//   may leave a file of a short name of its own; the next save into the folder removes those
//   whose process is gone.
// - A new file gets the permissions that creating it gives; a replaced one keeps its mode, and
//   its owner and group where the user may give them.
// - The save fails, untouched, when the user may not write the file.
// - A symbolic link is followed to the file it names, which is replaced (or made, when the
//   link dangles); a loop of links fails as opening it would. A link that the system follows
//   elsewhere than to the name it holds (/proc's, to a pipe or another process's file) is
//   written through as it is.
// - A name that leads to one of this process's descriptors (/dev/stdout, /dev/fd/N,
//   /proc/self/fd/N) gets the text where that descriptor stands, after the console's output so
//   far; the descriptor stays open.
// - A file with several names, one whose owner cannot be kept, one that cannot be renamed over
//   (a mount point), and one in a folder where no new file can be made, are written in place,
//   under the file's exclusive lock: the old bytes are kept first (up to TAILLE_MAX_EN_PLACE)
//   and, where it can be, in a copy beside it (see copie_gardee) until the file is whole again;
//   room is reserved without growing the file, the file is written over and cut to length, and
//   on a failure the old bytes are put back.
// - Devices and FIFOs are written as they are, after the console's output so far; a FIFO that
//   nobody reads fails at once.
t_resultat_ecriture remplacer_fichier(std::string_view nom, std::string_view contenu);

// While a save writes a file in place, the old bytes wait beside it under the file's name
// followed by "~", so that a save killed halfway leaves them whole there. True, with its path in
// `copie`, when such a copy of the file named as typed holds something: what to offer when the
// file is found damaged.
bool copie_gardee(std::string_view nom, std::string &copie);

// For reading: bytes as they are, whatever the platform's text mode would do to them. -1 when the
// name cannot name a file (it holds a NUL byte) or the file cannot be opened.
int ouvrir_en_lecture(std::string_view nom);
// The whole of the file named as typed, at most `maximum` bytes, in `octets`; `erreur` is the
// system's error number when it could not be opened or read. It is read under a shared lock, so
// that a save written in place is never seen halfway.
enum class t_lecture_entiere { lu, ouverture_impossible, lecture_impossible, trop_long };
t_lecture_entiere lire_fichier_entier(std::string_view nom, std::string &octets,
                                      std::size_t maximum, int &erreur);

// Bytes read, 0 at the end of the file, -1 on an error.
std::int64_t lire_fichier(int descripteur, char *octets, std::size_t n);
bool fermer_fichier(int descripteur);

// What the layer needs to know of a name.
struct t_description {
    enum { regulier, lien, autre } sorte;
    std::uint64_t liens; // hard links
    std::uint32_t mode;  // permission bits
    std::int64_t proprietaire, groupe;
    std::int64_t taille;
    std::uint64_t peripherique, noeud; // which file it is
};

// The seams of the layer, so that a run can be kept in memory or inside a folder, or a failure
// provoked at any step. The system calls that every file operation goes through, with the
// platform's open flags; each returns -1 and sets errno on a failure, as the system's own do.
struct t_appels_fichiers {
    int (*ouvrir)(const char *chemin, int drapeaux);
    std::int64_t (*ecrire)(int descripteur, const char *octets, std::size_t n);
    std::int64_t (*lire)(int descripteur, char *octets, std::size_t n);
    int (*synchroniser)(int descripteur); // to the disk
    int (*fermer)(int descripteur);
    int (*renommer)(const char *de, const char *vers); // replacing `vers` in one step
    int (*supprimer)(const char *chemin);
    int (*tronquer)(int descripteur, std::int64_t taille);
    int (*reserver)(int descripteur, std::int64_t taille); // the room for `taille` bytes
    std::int64_t (*positionner)(int descripteur, std::int64_t position);
    // stat (`suivre`) or lstat
    int (*decrire)(const char *chemin, bool suivre, t_description &description);
    std::int64_t (*lire_lien)(const char *chemin, char *cible, std::size_t n);
    int (*changer_droits)(int descripteur, std::uint32_t mode);
    int (*changer_proprietaire)(int descripteur, std::int64_t proprietaire, std::int64_t groupe);
    // the user's own, to tell whether a file's owner must be given back
    std::int64_t (*utilisateur)();
    std::int64_t (*groupe_utilisateur)();
    // Waits for the file's lock, shared or `exclusif`, which lasts until the descriptor is
    // closed; a file system without locks takes it as held.
    int (*verrouiller)(int descripteur, bool exclusif);
    // A file for writing in `dossier` that has no name yet, so that a kill leaves nothing (-1
    // with EOPNOTSUPP where the system makes none), and the name it then takes.
    int (*creer_anonyme)(const char *dossier);
    int (*nommer)(int descripteur, const char *chemin);
    // The names in `dossier`, each followed by a NUL byte.
    int (*lister)(const char *dossier, std::string &noms);
    // Whether the process of that number may still be running.
    bool (*processus_existe)(std::int64_t numero);
    // Writes that wait again, for a descriptor opened without waiting.
    int (*rendre_bloquant)(int descripteur);
};
// The platform's own calls.
const t_appels_fichiers &appels_du_systeme();
// nullptr puts the platform's own calls back.
void fichiers_brancher(const t_appels_fichiers *appels);

// Turns a typed name into the path to open (by default the name itself); nullptr for the default.
using t_traduction_nom = void (*)(std::string_view nom, std::string &chemin);
void fichiers_traduire_noms(t_traduction_nom traduction);

// Whether the name as typed leads to something that exists (through the plugged calls).
bool nom_existe(std::string_view nom);
