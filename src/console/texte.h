// Helpers of the console and the file layer: the one white-space test, numbers from words, a
// fixed-capacity text put together in place, quoting bytes for a terminal, the system's reasons
// in the user's language, and system calls retried when a signal cuts them.
#pragma once

#include <array>
#include <cassert>
#include <cerrno>
#include <charconv>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <system_error>

// Marks a loop that only copies or scans bytes: a coverage-guided fuzzer learns nothing from its
// compares, which would otherwise take most of its time.
#if defined(__clang__)
#define PLATEAU_SANS_SUIVI __attribute__((no_sanitize("coverage")))
#else
#define PLATEAU_SANS_SUIVI
#endif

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

// Runs a system call again as long as a signal interrupted it (-1 with EINTR), and gives its
// last result.
template <class F> auto sans_interruption(F appel) {
    for (;;) {
        const auto r = appel();
        if (r >= 0 || errno != EINTR) {
            return r;
        }
    }
}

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

// The system's reason for an error number, in the language of the user's LC_MESSAGES (as the C
// library has it), else as the C locale says it.
std::string raison_systeme(int erreur);
