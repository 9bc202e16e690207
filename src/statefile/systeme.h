// Opening, reading, writing and replacing files by descriptor, the same way on every platform.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

// Puts `contenu` under the name as typed, in text mode where the platform has one. A regular
// file, or a name that does not exist yet, is replaced in one step: the text goes to a new file
// beside it, flushed to the disk, closed and renamed over the name, so that a failure at any step
// leaves the old file as it was and nothing else behind. A new file gets the permissions that
// creating it gives; a replaced one keeps its own. A symbolic link is followed and the file it
// names replaced. Devices, FIFOs, files with more than one hard link, and folders where no file
// can be made beside the name are written in place. False on any failure.
bool remplacer_fichier(std::string_view nom, std::string_view contenu);

// For reading: bytes as they are, whatever the platform's text mode would do to them. -1 when the
// name cannot name a file (it holds a NUL byte) or the file cannot be opened.
int ouvrir_en_lecture(std::string_view nom);
// Bytes read, 0 at the end of the file, -1 on an error.
std::int64_t lire_fichier(int descripteur, char *octets, std::size_t n);
bool fermer_fichier(int descripteur);

// The seams of the layer, so that a run can be kept inside a folder or a failure provoked at any
// step. The system calls that every file operation goes through:
struct t_appels_fichiers {
    int (*ouvrir)(const char *chemin, int drapeaux);
    std::int64_t (*ecrire)(int descripteur, const char *octets, std::size_t n);
    std::int64_t (*lire)(int descripteur, char *octets, std::size_t n);
    int (*synchroniser)(int descripteur); // to the disk
    int (*fermer)(int descripteur);
    int (*renommer)(const char *de, const char *vers); // replacing `vers` in one step
    int (*supprimer)(const char *chemin);
};
// The platform's own calls.
const t_appels_fichiers &appels_du_systeme();
// nullptr puts the platform's own calls back.
void fichiers_brancher(const t_appels_fichiers *appels);

// Turns a typed name into the path to open (by default the name itself); nullptr for the default.
using t_traduction_nom = void (*)(std::string_view nom, std::string &chemin);
void fichiers_traduire_noms(t_traduction_nom traduction);
