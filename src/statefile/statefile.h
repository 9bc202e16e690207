// The XML state file: writing the whole state, walking any file's words, and the strict reader of
// saved states. Nothing here prints: callers tell the user what happened.
#pragma once

#include "fichiers/sauvegarde.h"
#include "state/state.h"
#include "texte/texte.h"

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

// What the writer keeps from one save to the next, a value of the caller's: the text, the file
// layer's buffers and what it runs before a stream (see t_sauvegardes), so that a caller that
// saves again and again (the dialogue) allocates nothing after its first save.
struct t_ecriture_etat {
    t_sauvegardes fichiers;
    t_texte<16384> texte; // the longest file, every number at its widest, takes under 13,000 bytes
    // Each piece's lines as last made and what from: a save makes again only the pieces that
    // changed since the last one (a piece has no padding, so its bytes compare as its fields do).
    // It saves some 14,000 of a save's 23,000 instructions, its system calls aside.
    struct t_bloc {
        t_texte<1024> texte; // every number at its widest takes under 700 bytes
        t_piece source;
        bool pret = false;
    };
    std::array<t_bloc, NOMBRE_PIECES> blocs;
};

// The text of the state file for the record `j`, as a save writes it. The view lasts until the
// next use of `e`.
std::string_view texte_etat_xml(const t_jeu &j, t_ecriture_etat &e);
// The same, for a caller that needs it now and then.
std::string texte_etat_xml(const t_jeu &j);

// Writes the record to the file named as typed, replacing it so that it is never lost (see
// remplacer_fichier). Done once every step succeeded.
t_resultat_ecriture ecrire_etat_xml(const t_jeu &j, std::string_view nom_fichier,
                                    t_ecriture_etat &e);
t_resultat_ecriture ecrire_etat_xml(const t_jeu &j, std::string_view nom_fichier);

// Hands the file's words to `texte`, in order, each ended by a line end: the white space between
// words becomes one "\n", the bytes of the words stay as they are. The file is read through
// `tampon`, the caller's, and the text handed over in pieces, so that a word of any length
// streams through in constant memory. True once the file is read to its end; false when it
// cannot be opened or read.
using t_morceau_de_texte = void (*)(std::string_view morceau);
bool parcourir_mots_fichier(std::string_view nom_fichier, t_morceau_de_texte texte,
                            std::span<char> tampon);

// What makes a saved state unusable: the line it is on (from 1; 0 when no line is at fault) and
// why, in French.
struct t_refus {
    std::int32_t ligne = 0;
    std::string raison;
};

// Takes `octets` as a state file that the program itself could have written: the writer's lines
// in its order, spaces and tabs around an element, LF or CR LF line ends, the last one optional;
// values that the dialogue could have left. On success (1) sets `j.niveau`, the ten pieces and
// `j.action`, and empties the board, which the caller rebuilds from the pieces; on refusal (-1)
// fills `refus` and leaves `j` as it was.
std::int32_t analyse_etat_xml(std::string_view octets, t_jeu &j, t_refus &refus);

// The most bytes that a saved state may take, blanks around its elements included.
inline constexpr std::size_t TAILLE_MAX_ETAT = std::size_t{1} << 20;

// The same for the file named as typed; a file that cannot be opened or read is refused with the
// system's reason.
std::int32_t lecture_etat_xml(std::string_view nom_fichier, t_jeu &j, t_refus &refus);

// A saved state taken as a record, as the command line opens one: the loader's rules and
// refusals above, the board rebuilt from the pieces and checked to be one that placements alone
// could have built, in-game mode when a piece of play lies on it. On refusal `refus` says at
// which line and why, and `j` stays as it was.
bool ouvrir_etat_octets(std::string_view octets, t_jeu &j, t_refus &refus);
bool ouvrir_etat_fichier(std::string_view nom_fichier, t_jeu &j, t_refus &refus);
