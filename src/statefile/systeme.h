// Opening, reading, writing and closing files by descriptor, the same way on every platform.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

// -1 when the name cannot name a file (it holds a NUL byte) or the file cannot be opened.
// For writing: created or emptied, in text mode where the platform has one.
int ouvrir_en_ecriture(std::string_view nom);
// For reading: bytes as they are, whatever the platform's text mode would do to them.
int ouvrir_en_lecture(std::string_view nom);

// Writes everything; false on any error.
bool ecrire_fichier(int descripteur, const char *octets, std::size_t n);
// Bytes read, 0 at the end of the file, -1 on an error.
std::int64_t lire_fichier(int descripteur, char *octets, std::size_t n);
bool fermer_fichier(int descripteur);
