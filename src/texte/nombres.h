// Numbers from words: what counts as a whole 32-bit number wherever the program reads one.
#pragma once

#include <charconv>
#include <cstdint>
#include <string_view>
#include <system_error>

// A word is a number when it is one whole: an optional sign, decimal digits, a value within 32
// bits ("+-1", "1.5" and "12abc" are none). `valeur` is written only for a number.
inline bool nombre_du_mot(std::string_view mot, std::int32_t &valeur) {
    // Nearly every word is a short number: up to nine digits cannot leave 32 bits, so they are
    // read here without the general path.
    const bool signe = !mot.empty() && (mot.front() == '+' || mot.front() == '-');
    if (const std::size_t chiffres = mot.size() - signe; chiffres >= 1 && chiffres <= 9) {
        std::int32_t v = 0;
        for (std::size_t i = signe; i < mot.size(); ++i) {
            const auto d = static_cast<std::uint32_t>(static_cast<unsigned char>(mot[i]) - '0');
            if (d > 9) {
                return false;
            }
            v = v * 10 + static_cast<std::int32_t>(d);
        }
        valeur = signe && mot.front() == '-' ? -v : v;
        return true;
    }
    if (!mot.empty() && mot.front() == '+') {
        mot.remove_prefix(1);
        if (!mot.empty() && mot.front() == '-') {
            return false;
        }
    }
    const char *const fin = mot.data() + mot.size();
    std::int32_t v = 0;
    const auto [arret, erreur] = std::from_chars(mot.data(), fin, v);
    if (erreur != std::errc{} || arret != fin) {
        return false;
    }
    valeur = v;
    return true;
}
