// Reading files by descriptor: bytes as they are, and a whole file under a shared lock.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

// For reading: bytes as they are, whatever the platform's text mode would do to them. -1 when the
// name cannot name a file (it holds a NUL byte) or the file cannot be opened.
int ouvrir_en_lecture(std::string_view nom);
// The whole of the file named as typed, at most `maximum` bytes, in `octets`; `erreur` is the
// system's error number when it could not be opened or read. It is read under a shared lock, so
// that a save written in place is never seen halfway.
enum class t_lecture_entiere { lu, ouverture_impossible, lecture_impossible, trop_long };
t_lecture_entiere lire_fichier_entier(std::string_view nom, std::string &octets,
                                      std::size_t maximum, int &erreur);

// The whole of a file that must be a regular one, as lire_fichier_entier reads it. It is opened
// without waiting, so that anything else in its place is told at once and never read: a symbolic
// link to anything but a regular file (`lien`), a FIFO (`tube`), a folder, a device or a socket
// (`autre`). `absent` when nothing has the name; `impossible`, with `erreur`, when it cannot be
// opened or read.
enum class t_lecture_reguliere { lu, absent, lien, tube, autre, impossible, trop_long };
t_lecture_reguliere lire_fichier_regulier(std::string_view nom, std::string &octets,
                                          std::size_t maximum, int &erreur);

// Bytes read, 0 at the end of the file, -1 on an error.
std::int64_t lire_fichier(int descripteur, char *octets, std::size_t n);
bool fermer_fichier(int descripteur);
