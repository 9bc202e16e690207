// The only gate to standard input and output: words and numbers in, text out, end of input.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

// What a numeric read gives.
enum t_lecture : std::int32_t {
    LECTURE_FIN = -1,    // input ended before a word; nothing more will be read
    LECTURE_REFUSEE = 0, // the word is no number; the rest of its line is dropped
    LECTURE_NOMBRE = 1,  // the word is a number, now in `valeur`
};

// Reads the next word and takes it as a number: an optional sign then decimal digits, the value
// within 32 bits. `valeur` is written only for LECTURE_NOMBRE.
std::int32_t lire_nombre(std::int32_t &valeur);

// Reads the next word whole, whatever its length, into `mot`; false when input ended before a
// word. The view lasts until the next read.
bool lire_mot(std::string_view &mot);

// True once input has ended: every read from then on gives the end again.
bool entree_finie();

void ecrire(std::string_view texte);

// The program's own texts carry no byte above 0x7F but the four accented letters that they use,
// à, è, é and ê, as single Windows-1252 bytes.
constexpr bool accents_connus(std::string_view texte) {
    for (const char c : texte) {
        const auto o = static_cast<unsigned char>(c);
        if (o >= 0x80 && o != 0xE0 && o != 0xE8 && o != 0xE9 && o != 0xEA) {
            return false;
        }
    }
    return true;
}

// A text of the program's own: its accented letters, single Windows-1252 bytes, go out as UTF-8
// at a terminal whose locale is UTF-8, as they are everywhere else. Never for a user's or a
// file's words, which are written as they came.
void ecrire_message(std::string_view texte);

// A text of the dialogue's own in UTF-8 (its reasons on standard error), as the output takes it:
// as it is at a terminal whose character set is UTF-8, else its letters as single Windows-1252
// bytes, as the dialogue's messages go; a character that has no such byte becomes "?".
std::string texte_local(std::string_view utf8);
// A text of the program's own in UTF-8 outside the dialogue (help, the tools' output, refusals of
// the command line), in the locale's character set wherever it goes, a terminal or not: as it
// is under a UTF-8 locale (on Windows, a console whose code page is UTF-8), else as
// texte_local's single Windows-1252 bytes.
std::string texte_du_programme(std::string_view utf8);
void ecrire_nombre(std::int32_t n);
// Hands what is buffered to the output now.
void vider_sortie();

// Writes to standard error at once, after flushing standard output so that the two keep their
// order.
void ecrire_erreur(std::string_view texte);

// Looks once, before the first output, at what standard output is (a terminal or not) and at
// the locale's character set; on Windows a real console is given the code page of the accented
// letters.
void console_preparer();

// For a front end whose plugged sink is a terminal of its own (the page's console view): the
// program then writes as at a terminal of that character set, whatever console_preparer sees.
void console_declarer_terminal(bool utf8);

// True when standard output is a terminal, not a dumb one, and NO_COLOR is not set: colours may
// be used.
bool console_couleurs();

// Flushes, then tells whether some output could not be written and never will be; `erreur` is
// the system's error number then (0 when the sink gave none).
bool sortie_perdue_definitivement(int &erreur);

// The last flush, at the end: at a terminal, a line left unfinished (a prompt when input ended)
// gets its line end, so that the shell's prompt starts a line of its own.
void terminer_sortie();

// Where the bytes come from and go; standard input and output unless another end is plugged in.
// A source gives the number of bytes read, 0 at the end, -1 when it can no longer be read; a sink
// the number of bytes taken (possibly fewer than offered), -1 when it can no longer be written.
using t_source = std::int64_t (*)(char *octets, std::size_t n);
using t_puits = std::int64_t (*)(const char *octets, std::size_t n);
// Flushes to the old sink, then starts afresh: empty input buffer, input not ended. nullptr
// plugs the standard stream back in.
void console_brancher(t_source source, t_puits puits);
