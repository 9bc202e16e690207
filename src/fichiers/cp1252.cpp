// Windows-1252 read into UTF-8, and the check of UTF-8 that decides when a name needs it.
#include "cp1252.h"

#include <cstddef>
#include <utility>

// Checks UTF-8 one sequence at a time, and rewrites a string byte by byte from Windows-1252. The
// check must come first: the rewriting accepts any bytes, so text already in UTF-8 would be
// encoded a second time. An empty string passes the check.
bool est_utf8(std::string_view t) {
    for (std::size_t i = 0; i < t.size();) {
        const auto o = static_cast<unsigned char>(t[i]);
        // C0 and C1 could only start forms longer than needed, and F5 upward only numbers past
        // U+10FFFF.
        const std::size_t n = o < 0x80                ? 1
                              : o >= 0xC2 && o < 0xE0 ? 2
                              : o >= 0xE0 && o < 0xF0 ? 3
                              : o >= 0xF0 && o < 0xF5 ? 4
                                                      : 0;
        if (n == 0 || i + n > t.size()) {
            return false;
        }
        for (std::size_t k = 1; k < n; ++k) {
            if ((static_cast<unsigned char>(t[i + k]) & 0xC0) != 0x80) {
                return false;
            }
        }
        // Neither a longer form than needed, nor a surrogate, nor past U+10FFFF.
        const auto o1 = static_cast<unsigned char>(n > 1 ? t[i + 1] : 0);
        if ((o == 0xE0 && o1 < 0xA0) || (o == 0xED && o1 >= 0xA0) || (o == 0xF0 && o1 < 0x90) ||
            (o == 0xF4 && o1 >= 0x90)) {
            return false;
        }
        i += n;
    }
    return true;
}

void depuis_1252(std::string &t) {
    static constexpr char16_t de_80_a_9f[32] = {
        0x20AC, 0x81,   0x201A, 0x192,  0x201E, 0x2026, 0x2020, 0x2021, 0x2C6,  0x2030, 0x160,
        0x2039, 0x152,  0x8D,   0x17D,  0x8F,   0x90,   0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
        0x2013, 0x2014, 0x2DC,  0x2122, 0x161,  0x203A, 0x153,  0x9D,   0x17E,  0x178};
    std::string u;
    for (const char c : t) {
        const auto o = static_cast<unsigned char>(c);
        // Only 80 to 9F differ from Unicode's numbers; E9 stays U+00E9 and becomes C3 A9.
        const char32_t p = o >= 0x80 && o < 0xA0 ? de_80_a_9f[o - 0x80] : o;
        if (p < 0x80) {
            u += static_cast<char>(p);
        } else if (p < 0x800) {
            u += static_cast<char>(0xC0 | (p >> 6));
            u += static_cast<char>(0x80 | (p & 0x3F));
        } else {
            // Three bytes are enough, as the table's entries are 16-bit: 80 gives U+20AC, written
            // E2 82 AC.
            u += static_cast<char>(0xE0 | (p >> 12));
            u += static_cast<char>(0x80 | ((p >> 6) & 0x3F));
            u += static_cast<char>(0x80 | (p & 0x3F));
        }
    }
    t = std::move(u);
}
