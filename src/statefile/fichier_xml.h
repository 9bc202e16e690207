// The XML state file: writing the whole state, and echoing any file back word by word.
#pragma once

#include <cstdint>
#include <string_view>

// Writes the state to the file named as typed. 1 once it is written and closed; -1 (after the
// message) when it cannot be opened or any write or the close fails.
std::int32_t generation_fichier_xml(std::string_view nom_fichier);

// Prints every word of the file on a line of its own; `jeu` is not touched. 1 once the file is
// read to its end; -1 (after the message) when it cannot be opened or read.
std::int32_t chargement_fichier_xml(std::string_view nom_fichier);
