// The only gate to standard input and output: words and numbers in, text out, end of input.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// Reads the next word and takes it as a number: an optional sign then decimal digits, the value
// within 32 bits. Returns true with `valeur` set; false when the word is no such number, in which
// case the rest of its line is dropped and `valeur` keeps what it held. Ends the program when
// input has ended before a word.
bool lire_nombre(std::int32_t &valeur);

// Reads the next word whole, whatever its length. The view lasts until the next lire_mot.
// Ends the program when input has ended before a word.
std::string_view lire_mot();

void ecrire(std::string_view texte);
void ecrire_nombre(std::int32_t n);
// Hands what is buffered to the output now.
void vider_sortie();

// Called on Windows consoles and the like before the first output; nothing elsewhere.
void console_preparer();

// What end of input does once the output is flushed. By default the program exits with status 0;
// a test or a fuzzer may leave by another way (the action must not return to the reader).
using t_action_fin_entree = void (*)();
void console_sur_fin_entree(t_action_fin_entree action);

// Redirections for tests and fuzzing: input from bytes in memory, output appended to a string.
// `console_entree_memoire` also forgets any earlier end of input; the bytes must outlive the reads.
// A `morceau` above 0 hands them over that many at a time, as a pipe may.
void console_entree_memoire(std::string_view octets, std::size_t morceau = 0);
void console_sortie_memoire(std::string *capture); // nullptr: standard output again
