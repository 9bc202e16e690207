// Bytes quoted so that they show as they are and cannot act on a terminal.
#pragma once

#include <string>
#include <string_view>

// Bytes quoted so that they cannot act on a terminal: between double quotes, printable ASCII as
// it is, a quote, a backslash, control bytes, DEL and bytes above 0x7F as \x and two hex digits.
// At most `longueur_max` bytes, then "..." after the closing quote.
inline std::string citer(std::string_view octets, std::size_t longueur_max = std::string::npos) {
    std::string s = "\"";
    for (std::size_t i = 0; i < octets.size() && i < longueur_max; ++i) {
        const auto c = static_cast<unsigned char>(octets[i]);
        if (c >= 0x20 && c < 0x7F && c != '"' && c != '\\') {
            s += static_cast<char>(c);
        } else {
            constexpr char hex[] = "0123456789abcdef";
            s += "\\x";
            s += hex[c >> 4];
            s += hex[c & 15];
        }
    }
    s += octets.size() > longueur_max ? "\"..." : "\"";
    return s;
}
