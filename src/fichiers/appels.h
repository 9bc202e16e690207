// The system calls that every file operation goes through, and the one point where a run plugs
// its own: kept in memory, inside a folder, or failing at a chosen step.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

// What the layer needs to know of a name.
struct t_description {
    enum { regulier, lien, tube, dossier, autre } sorte; // tube: a FIFO; autre: a device...
    std::uint64_t liens;                                 // hard links
    std::uint32_t mode;                                  // permission bits
    std::int64_t proprietaire, groupe;
    std::int64_t taille;
    std::uint64_t peripherique, noeud; // which file it is
};

// The calls, with the platform's open flags; each returns -1 and sets errno on a failure, as the
// system's own do.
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
    // stat (`suivre`) or lstat, and fstat
    int (*decrire)(const char *chemin, bool suivre, t_description &description);
    int (*decrire_ouvert)(int descripteur, t_description &description);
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
    // A new folder, for the user alone; the full path of a folder, links resolved.
    int (*creer_dossier)(const char *chemin);
    int (*absolu)(const char *dossier, std::string &chemin);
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
