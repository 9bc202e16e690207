// The only gate to standard input and output: words and numbers in, text out, end of input.
#pragma once

#include "console/texte.h"

#include <cstddef>
#include <cstdint>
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
void ecrire_nombre(std::int32_t n);
// Hands what is buffered to the output now.
void vider_sortie();

// Writes to standard error at once, after flushing standard output so that the two keep their
// order.
void ecrire_erreur(std::string_view texte);

// Called on Windows consoles and the like before the first output; nothing elsewhere.
void console_preparer();

// Where the bytes come from and go; standard input and output unless another end is plugged in.
// A source gives the number of bytes read, 0 at the end, -1 when it can no longer be read; a sink
// the number of bytes taken (possibly fewer than offered), -1 when it can no longer be written.
using t_source = std::int64_t (*)(char *octets, std::size_t n);
using t_puits = std::int64_t (*)(const char *octets, std::size_t n);
// Flushes to the old sink, then starts afresh: empty input buffer, input not ended. nullptr
// plugs the standard stream back in.
void console_brancher(t_source source, t_puits puits);
