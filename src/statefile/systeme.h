// Opening, reading, writing and closing files by descriptor, the same way on every platform.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

// -1 when the name cannot name a file (it holds a NUL byte) or the file cannot be opened.
// For writing: created or emptied, in text mode where the platform has one.
int ouvrir_en_ecriture(std::string_view nom);
// For reading: bytes as they are, whatever the platform's text mode would do to them.
int ouvrir_en_lecture(std::string_view nom);

// Writes everything, going on after a write that took only part; false on any error.
bool ecrire_fichier(int descripteur, const char *octets, std::size_t n);
// Bytes read, 0 at the end of the file, -1 on an error.
std::int64_t lire_fichier(int descripteur, char *octets, std::size_t n);
bool fermer_fichier(int descripteur);

// The seams of the layer, so that a run can be kept inside a folder or a failure provoked at any
// step. The system calls that every file operation goes through:
struct t_appels_fichiers {
    int (*ouvrir)(const char *chemin, int drapeaux);
    std::int64_t (*ecrire)(int descripteur, const char *octets, std::size_t n);
    std::int64_t (*lire)(int descripteur, char *octets, std::size_t n);
    int (*fermer)(int descripteur);
};
// The platform's own calls.
const t_appels_fichiers &appels_du_systeme();
// nullptr puts the platform's own calls back.
void fichiers_brancher(const t_appels_fichiers *appels);

// Turns a typed name into the path to open (by default the name itself); nullptr for the default.
using t_traduction_nom = void (*)(std::string_view nom, std::string &chemin);
void fichiers_traduire_noms(t_traduction_nom traduction);
