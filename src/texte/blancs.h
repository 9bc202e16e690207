// White space: the one test of where words end, for the console and the file layer alike.
#pragma once

#include <array>

// White space as the C locale's isspace sees it, whatever the locale: words end there. Looked
// up rather than compared six times, since every byte read passes through here.
inline constexpr std::array<bool, 256> BLANCS = [] {
    std::array<bool, 256> t{};
    for (const char c : {' ', '\t', '\n', '\v', '\f', '\r'}) {
        t[static_cast<unsigned char>(c)] = true;
    }
    return t;
}();
constexpr bool est_blanc(char c) { return BLANCS[static_cast<unsigned char>(c)]; }
