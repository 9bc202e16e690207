// Names that are no UTF-8, read as Windows-1252 as the Windows build's system reads every name:
// what the page's file system, which takes UTF-8 alone, is handed in their place.
#pragma once

#include <string>
#include <string_view>

// Whether `t` is well-formed UTF-8: no byte that starts no character, no sequence cut short,
// no longer form than needed, no surrogate, nothing past U+10FFFF.
bool est_utf8(std::string_view t);

// Each byte as the Windows-1252 character it is, in UTF-8; the five bytes that code leaves
// unassigned as the control characters of the same numbers, as Windows reads them.
void depuis_1252(std::string &t);
