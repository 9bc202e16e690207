// Saves that never lose the file they replace: in one step where the folder allows it, else in
// place under the file's lock with the old bytes kept beside it.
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

// A caller's saves: what runs before one writes to a stream, and what they keep from one to the
// next, so that a caller that saves again and again (the dialogue) allocates nothing after its
// first save. One save at a time uses it.
struct t_sauvegardes {
    // Sends out the caller's own output so far (nullptr when it has none waiting).
    void (*avant_flux)() = nullptr;
    // The path, the new file's name, the old bytes and those of their copy, the folder's names.
    std::string chemin, temporaire, ancien, copie, octets_copie, noms, reste;
    unsigned compteur = 0; // new names made so far, so that two made in a row differ
};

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
//   /proc/self/fd/N) gets the text where that descriptor stands; the descriptor stays open.
// - A file with several names, one whose owner cannot be kept, one that cannot be renamed over
//   (a mount point), and one in a folder where no new file can be made, are written in place,
//   under the file's exclusive lock: the old bytes are kept first (up to TAILLE_MAX_EN_PLACE)
//   and, where it can be, in a copy (see copie_gardee) until the file is whole again;
//   room is reserved without growing the file, the file is written over and cut to length, and
//   on a failure the old bytes are put back.
// - Devices and FIFOs are written as they are; a FIFO that nobody reads fails at once.
// - Before the text goes to a device, a FIFO or one of this process's descriptors, the caller's
//   `avant_flux` runs: its own output so far may be bound for the same place and must come first.
t_resultat_ecriture remplacer_fichier(std::string_view nom, std::string_view contenu,
                                      t_sauvegardes &sauvegardes);
// The same for a caller that saves now and then, with buffers of its own and nothing to send
// out before a stream.
t_resultat_ecriture remplacer_fichier(std::string_view nom, std::string_view contenu);

// While a save writes a file in place, the old bytes wait beside it under the file's name
// followed by "~", so that a save killed halfway leaves them whole there. Where no such copy can
// be made (a folder that takes no new file and holds no NAME~), they wait in the user's state
// folder instead (see dossier_d_etat), in copies/ under a name made of the file's full path.
// True, with its path in `copie`, when such a copy of the file named as typed holds something:
// what to offer when the file is found damaged.
bool copie_gardee(std::string_view nom, std::string &copie);
