// The file layer's own steps, shared by its files: the layer's public headers are the interface,
// and nothing outside the layer includes this one.
#pragma once

#include "appels.h"
#include "lecture.h"
#include "sauvegarde.h"

#include <cstddef>
#include <cstdint>
#include <fcntl.h>
#include <string>
#include <string_view>

namespace etapes {

// The platform's open flags for each use.
#ifdef _WIN32
inline constexpr int MODE_PERIPHERIQUE = _O_WRONLY | _O_CREAT | _O_TRUNC | _O_TEXT;
inline constexpr int MODE_ECRITURE = _O_WRONLY | _O_TEXT;
inline constexpr int MODE_NOUVEAU = _O_WRONLY | _O_CREAT | _O_EXCL | _O_TEXT;
inline constexpr int MODE_LECTURE = _O_RDONLY | _O_BINARY;
inline constexpr int MODE_LECTURE_SANS_ATTENTE = MODE_LECTURE;
inline constexpr int MODE_VERROU = _O_RDWR | _O_CREAT | _O_BINARY;
#else
// Opened without waiting, so that a FIFO that nobody reads fails at once instead of hanging;
// the writes then wait as any others do.
inline constexpr int MODE_PERIPHERIQUE = O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NONBLOCK;
inline constexpr int MODE_ECRITURE = O_WRONLY | O_CLOEXEC;
inline constexpr int MODE_NOUVEAU = O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC;
inline constexpr int MODE_LECTURE = O_RDONLY | O_CLOEXEC;
// For what must be a regular file: a FIFO or a device in its place is then seen for what it is,
// at once, and never becomes the program's terminal.
inline constexpr int MODE_LECTURE_SANS_ATTENTE = O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY;
inline constexpr int MODE_VERROU = O_RDWR | O_CREAT | O_CLOEXEC | O_NONBLOCK | O_NOCTTY;
#endif

// Windows takes at most an unsigned int at a time.
inline constexpr std::size_t MORCEAU_MAX = std::size_t{1} << 30;

// The calls plugged in (the platform's own unless a run plugged others), and the translation of
// typed names (nullptr: none).
const t_appels_fichiers &appels();
t_traduction_nom traduction();
unsigned numero_de_processus();

inline t_resultat_ecriture faite() { return {t_issue_ecriture::faite, 0}; }
inline t_resultat_ecriture echouee(int erreur) { return {t_issue_ecriture::echouee, erreur}; }

// The path for a typed name, in `chemin`; false, with errno, when the name cannot be one.
bool chemin_pour(std::string_view nom, std::string &chemin);
// Where the name of `c` starts, after its folder.
std::size_t debut_du_nom(const std::string &c);
// A name beside `c`, whatever the length of `c`'s own, unlike any other process's and unlike
// this one's earlier ones (`compteur` counts those).
void nom_temporaire(const std::string &c, std::string &nom, unsigned &compteur);
// The number of the process that made a file of such a name; 0 for any other name.
std::int64_t auteur_du_temporaire(std::string_view nom);
// Removes what killed saves left in the folder of `c`: files of those names whose process is
// gone, which nobody will ever rename. Those of a process still running are left alone.
void retirer_les_restes(const std::string &c, t_sauvegardes &s);
#ifndef _WIN32
// Follows symbolic links to the name of the file they lead to, so that the file is replaced and
// the links stay: as many as the system follows itself, and a loop or a longer chain refused
// with the same error as opening it. Stops at a link to one of this process's descriptors
// (`descripteur`), and at one that only the system can follow (`par_le_systeme`).
bool suivre_les_liens(std::string &c, int &descripteur, bool &par_le_systeme);
#endif

// Opening, retried when a signal cuts it short.
int ouvrir(const char *c, int mode);
// All of `octets`, in as many writes as it takes; false, with errno, when one fails.
bool ecrire_tout(int descripteur, std::string_view octets);
// The whole of a file, at most `maximum` bytes (and one more, to tell that it is longer); under
// a shared lock when `partage`.
t_lecture_entiere lire_entier(const char *c, std::string &octets, std::size_t maximum, int &erreur,
                              bool partage);
// The same from the descriptor `f`, open for reading, which it closes.
t_lecture_entiere lire_ouvert(int f, std::string &octets, std::size_t maximum, int &erreur,
                              bool partage);

// How a replacement in one step ended: done, failed with nothing changed, or to be written in
// place instead, which alone keeps what the name is.
enum class t_remplacement { fait, echoue, en_place };
// `contenu` under `c` in one step: a new file beside it, written, flushed to the disk, then
// renamed over it. `avant` is the file replaced (nullptr for none), whose owner and mode the new
// one takes; a `copie` of it, the same mode less the set-id bits, and for the user alone when
// its owner cannot be given.
t_remplacement remplacer_d_un_coup(const std::string &c, std::string_view contenu,
                                   const t_description *avant, bool pour_copie, int &erreur,
                                   t_sauvegardes &s);
// A regular file written in place, so that every name of it, its owner and its mount stay, under
// its exclusive lock: another save waits, and so does a reader. The old bytes are kept first,
// beside it too where `avec_copie`, and put back on any failure.
t_resultat_ecriture ecrire_en_place(const std::string &c, std::string_view contenu,
                                    const t_description &avant, bool avec_copie, t_sauvegardes &s);

} // namespace etapes
