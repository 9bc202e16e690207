// The XML state file: writing the whole state, and echoing any file back word by word.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// Writes the state to the file named as typed. 1 once it is written and closed; -1 (after the
// message) when it cannot be opened or any write or the close fails.
std::int32_t generation_fichier_xml(std::string_view nom_fichier);

// Prints every word of the file on a line of its own; `jeu` is not touched. 1 once the file is
// read to its end; -1 (after the message) when it cannot be opened or read.
std::int32_t chargement_fichier_xml(std::string_view nom_fichier);

// The text of the state file for the current state, as a save writes it. The view lasts until
// the next save.
std::string_view texte_etat_xml();

// What makes a saved state unusable: the line it is on (from 1; 0 when no line is at fault) and
// why, in French.
struct t_refus {
    std::int32_t ligne = 0;
    std::string raison;
};

// Takes `octets` as a state file that the program itself could have written: the writer's lines
// in its order, spaces and tabs around an element, LF or CR LF line ends, the last one optional;
// values that the dialogue could have left. On success (1) sets `jeu.niveau`, the ten pieces and
// `jeu.action`, and empties the board, which the caller rebuilds from the pieces; on refusal (-1)
// fills `refus` and leaves `jeu` as it was.
std::int32_t analyse_etat_xml(std::string_view octets, t_refus &refus);

// The same for the file named as typed; a file that cannot be opened or read is refused with the
// system's reason.
std::int32_t lecture_etat_xml(std::string_view nom_fichier, t_refus &refus);
