// Texts put together in place: a fixed-capacity buffer filled at run time, and one filled at
// compile time.
#pragma once

#include "texte/sans_suivi.h"

#include <array>
#include <cassert>
#include <charconv>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string_view>

// Capacities are worked out for the widest text their users can make, so running past one is a
// programming error: it stops the program rather than cutting a text short without a word.
template <std::size_t N> class t_texte {
  public:
    PLATEAU_SANS_SUIVI void mettre(std::string_view s) {
        if (s.empty()) {
            return; // an empty view may carry a null pointer, which memcpy must not see
        }
        verifier_place(s.size());
        std::memcpy(octets_.data() + taille_, s.data(), s.size());
        taille_ += s.size();
    }
    PLATEAU_SANS_SUIVI void mettre_nombre(std::int32_t n) {
        std::array<char, 11> chiffres; // "-2147483648"
        char *fin = chiffres.data();
        // Nearly every number written is a code, a row or -1: those without the general path.
        if (n >= -9 && n <= 99) {
            if (n < 0) {
                *fin++ = '-';
                n = -n;
            }
            if (n >= 10) {
                *fin++ = static_cast<char>('0' + n / 10);
            }
            *fin++ = static_cast<char>('0' + n % 10);
        } else {
            fin = std::to_chars(chiffres.data(), chiffres.data() + chiffres.size(), n).ptr;
        }
        mettre({chiffres.data(), static_cast<std::size_t>(fin - chiffres.data())});
    }
    void vider() { taille_ = 0; }
    std::size_t taille() const { return taille_; }
    std::size_t reste() const { return N - taille_; }
    std::string_view vue() const { return {octets_.data(), taille_}; }

  private:
    void verifier_place(std::size_t n) const {
        if (n > N - taille_) [[unlikely]] {
            assert(!"t_texte: capacity exceeded");
            std::abort();
        }
    }
    std::array<char, N> octets_;
    std::size_t taille_ = 0;
};

// A text put together at compile time from pieces, in a fixed room: tags and prompts whose parts
// are all known before the program runs. Running past the room stops the compilation.
template <std::size_t N> struct t_texte_fixe {
    std::array<char, N> octets{};
    std::size_t taille = 0;
    constexpr t_texte_fixe &operator+=(std::string_view s) {
        for (const char c : s) {
            octets.at(taille++) = c;
        }
        return *this;
    }
    constexpr std::string_view vue() const { return {octets.data(), taille}; }
};
