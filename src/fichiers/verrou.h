// A file changed under one exclusive lock held from its read to its save, so that programs that
// change it at the same moment each build on what the others saved.
#pragma once

#include "lecture.h"
#include "sauvegarde.h"

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

// Gets what reading the file gave (see lire_fichier_regulier), its bytes in `texte`, and returns
// true with the text to save in `texte`, false to save nothing. It may rename the file aside.
using t_changement = std::function<bool(t_lecture_reguliere lu, int erreur, std::string &texte)>;

// Reads the file named as typed (at most `maximum` bytes), hands it to `changer` and saves what
// that returns by remplacer_fichier, all under an exclusive lock that every program changing the
// file this way waits for. The lock is on NAME.verrou, made beside the file where it is missing
// and left there. Where the folder is missing or takes no new file, there is no lock to take:
// the change goes on without one. Done, with nothing written, when `changer` saves nothing; failed,
// nothing read, when the lock cannot be had.
t_resultat_ecriture changer_sous_verrou(std::string_view nom, std::size_t maximum,
                                        const t_changement &changer);
