// The state display: the board as cell codes, top row first, then every piece's attributes.
#include "images.h"

#include "state/state.h"

#include <array>
#include <cassert>
#include <charconv>
#include <cstdlib>
#include <cstring>
#include <type_traits>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

// A loop that only copies or compares bytes: a coverage-guided fuzzer learns nothing from it.
#if defined(__clang__)
#define SANS_SUIVI __attribute__((no_sanitize("coverage")))
#else
#define SANS_SUIVI
#endif

namespace {

// The digits of the small numbers that nearly every field shows (a code, a row, -1), looked up
// and stored four bytes at a time; the length in the last byte.
constexpr std::int32_t PETIT_MIN = -9;
constexpr std::int32_t PETIT_MAX = 99;
constexpr auto PETITS = [] {
    std::array<std::array<char, 4>, PETIT_MAX - PETIT_MIN + 1> t{};
    for (std::int32_t n = PETIT_MIN; n <= PETIT_MAX; ++n) {
        auto &e = t[static_cast<std::size_t>(n - PETIT_MIN)];
        std::int32_t k = 0;
        std::int32_t v = n;
        if (v < 0) {
            e[k++] = '-';
            v = -v;
        }
        if (v >= 10) {
            e[k++] = static_cast<char>('0' + v / 10);
        }
        e[k++] = static_cast<char>('0' + v % 10);
        e[3] = static_cast<char>(k);
    }
    return t;
}();

// Writers into a part whose room was checked once for its widest text: each number takes at
// most 11 bytes and a small one stores 4, so a part keeps 3 bytes of slack past its widest.
constexpr std::size_t CHIFFRES_MAX = 11; // "-2147483648"

SANS_SUIVI char *poser_nombre(char *p, std::int32_t n) {
    // Unsigned, so that the shift by PETIT_MIN cannot overflow at either end of the range.
    const std::uint32_t i = static_cast<std::uint32_t>(n) - static_cast<std::uint32_t>(PETIT_MIN);
    if (i < PETITS.size()) [[likely]] {
        std::memcpy(p, PETITS[i].data(), 4);
        return p + PETITS[i][3];
    }
    return std::to_chars(p, p + CHIFFRES_MAX, n).ptr;
}

// Every name comes from the catalogue, whose longest has 20 characters; room is kept for more.
constexpr std::size_t NOM_MAX = 32;

// A piece block's lines after the name, in the order shown: each label, padded so that it is
// copied at one fixed size, and the field whose value follows it.
constexpr std::size_t ETIQUETTE_MAX = 24;
struct t_champ_affiche {
    std::array<char, ETIQUETTE_MAX> etiquette{};
    std::size_t longueur = 0;
    std::int32_t t_piece::*champ = nullptr;
};
constexpr t_champ_affiche champ_affiche(std::string_view etiquette, std::int32_t t_piece::*champ) {
    t_champ_affiche c;
    for (const char o : etiquette) {
        c.etiquette.at(c.longueur++) = o;
    }
    c.champ = champ;
    return c;
}
constexpr std::array<t_champ_affiche, 10> CHAMPS_AFFICHES = {{
    champ_affiche("\nID : ", &t_piece::id),
    champ_affiche("\nDANS LE JEU : ", &t_piece::dans_le_jeu),
    champ_affiche("\nROTATION POSSIBLE : ", &t_piece::rotation_possible),
    champ_affiche("\nROTATION : ", &t_piece::rotation),
    champ_affiche("\nLIGNE : ", &t_piece::ligne),
    champ_affiche("\nCOLONNE : ", &t_piece::colonne),
    champ_affiche("\nHAUTEUR : ", &t_piece::hauteur),
    champ_affiche("\nLARGEUR : ", &t_piece::largeur),
    champ_affiche("\nPIECE SOLUTION : ", &t_piece::piece_solution),
    champ_affiche("\nPRIORITE_SOLUTION : ", &t_piece::priorite_solution),
}};

constexpr std::string_view DEBUT_BLOC = "NOM : ";
constexpr std::string_view FIN_BLOC = "\n\n";
constexpr std::size_t BLOC_MAX = [] {
    std::size_t n = DEBUT_BLOC.size() + NOM_MAX + FIN_BLOC.size();
    for (const t_champ_affiche &c : CHAMPS_AFFICHES) {
        n += c.longueur + CHIFFRES_MAX;
    }
    return n;
}();
constexpr std::size_t LIGNE_MAX = TAILLE_PLATEAU * (CHIFFRES_MAX + 1) + 1;

// The fixed-size copies write past the text's end: a label up to its padding, a small number up
// to four bytes.
struct t_bloc {
    std::array<char, BLOC_MAX + ETIQUETTE_MAX> octets;
    std::string_view vue(const char *fin) const {
        return {octets.data(), static_cast<std::size_t>(fin - octets.data())};
    }
};

SANS_SUIVI std::string_view rendre_ligne(t_bloc &t,
                                         const std::array<std::int32_t, TAILLE_PLATEAU> &cases) {
    static_assert(LIGNE_MAX <= BLOC_MAX);
    char *p = t.octets.data();
    for (std::int32_t code : cases) {
        p = poser_nombre(p, code);
        *p++ = ' ';
    }
    *p++ = '\n';
    return t.vue(p);
}

// `longueur_nom` is the length of the piece's name.
SANS_SUIVI std::string_view rendre_piece(t_bloc &t, const t_piece &piece,
                                         std::size_t longueur_nom) {
    // The whole field at one fixed size, then only its name counts: the room past it is slack.
    static_assert(LARGEUR_NOM <= NOM_MAX);
    char *p = t.octets.data();
    std::memcpy(p, DEBUT_BLOC.data(), DEBUT_BLOC.size());
    p += DEBUT_BLOC.size();
    std::memcpy(p, piece.nom.data(), LARGEUR_NOM);
    p += longueur_nom;
    // Unrolled, so that each label and field is known where it is copied.
#if defined(__GNUC__)
#pragma GCC unroll 10
#endif
    for (const t_champ_affiche &c : CHAMPS_AFFICHES) {
        std::memcpy(p, c.etiquette.data(), ETIQUETTE_MAX);
        p = poser_nombre(p + c.longueur, piece.*c.champ);
    }
    std::memcpy(p, FIN_BLOC.data(), FIN_BLOC.size());
    p += FIN_BLOC.size();
    return t.vue(p);
}

// Byte for byte and without a call: this runs for every piece at every turn. A record has no
// padding (see state.h), so equal bytes are equal fields. Sixteen bytes at a time where the
// processor has the instructions for it (x86-64 always does), else eight; the rest (a record's
// size differs between 64- and 32-bit builds) by eight then four.
template <class T> SANS_SUIVI bool memes_octets(const T &a, const T &b) {
    static_assert(sizeof(T) % 4 == 0 && std::has_unique_object_representations_v<T>);
    const auto *x = reinterpret_cast<const unsigned char *>(&a);
    const auto *y = reinterpret_cast<const unsigned char *>(&b);
    std::uint64_t difference = 0;
    std::size_t i = 0;
#if defined(__SSE2__)
    __m128i larges = _mm_setzero_si128();
    for (; i + 16 <= sizeof(T); i += 16) {
        larges = _mm_or_si128(
            larges, _mm_xor_si128(_mm_loadu_si128(reinterpret_cast<const __m128i *>(x + i)),
                                  _mm_loadu_si128(reinterpret_cast<const __m128i *>(y + i))));
    }
    difference = _mm_movemask_epi8(_mm_cmpeq_epi8(larges, _mm_setzero_si128())) != 0xFFFF;
#endif
    for (; i + 8 <= sizeof(T); i += 8) {
        std::uint64_t u;
        std::uint64_t v;
        std::memcpy(&u, x + i, 8);
        std::memcpy(&v, y + i, 8);
        difference |= u ^ v;
    }
    if constexpr (sizeof(T) % 8 != 0) {
        if (i < sizeof(T)) {
            std::uint32_t u;
            std::uint32_t v;
            std::memcpy(&u, x + i, 4);
            std::memcpy(&v, y + i, 4);
            difference |= u ^ v;
        }
    }
    return difference == 0;
}

constexpr std::string_view PIED = "0-1-2-3-4-5 ( colonne )\n";

// Parts of the display by index.
constexpr std::size_t PARTIES = t_affichage::PARTIES;
constexpr std::size_t PARTIE_PIED = TAILLE_PLATEAU;
static_assert(TAILLE_PLATEAU * LIGNE_MAX + PIED.size() + NOMBRE_PIECES * BLOC_MAX <=
                  std::tuple_size_v<decltype(t_affichage::texte)>,
              "the widest display fits the text's room");

// Puts `nouveau` in the place of part k; the rest moves only when that part's length changed.
// Inline, as the member it was: out of line it costs some 15 instructions a turn.
inline void remplacer(t_affichage &a, std::size_t k, std::string_view nouveau) {
    const std::size_t ancien = a.debut[k + 1] - a.debut[k];
    if (nouveau.size() != ancien) {
        const std::size_t fin = a.debut[PARTIES];
        if (fin - ancien + nouveau.size() > a.texte.size()) [[unlikely]] {
            assert(!"t_affichage: capacity exceeded");
            std::abort();
        }
        std::memmove(a.texte.data() + a.debut[k] + nouveau.size(), a.texte.data() + a.debut[k + 1],
                     fin - a.debut[k + 1]);
        for (std::size_t i = k + 1; i <= PARTIES; ++i) {
            a.debut[i] = a.debut[i] - ancien + nouveau.size();
        }
    }
    std::memcpy(a.texte.data() + a.debut[k], nouveau.data(), nouveau.size());
}

} // namespace

// A part's record is compared byte for byte with the one it was rendered from: a record has no
// padding, so equal bytes are equal fields, the name's characters included.
SANS_SUIVI std::string_view texte_affichage(t_affichage &a, const t_jeu &j) {
    if (!a.pret) {
        // Every part empty, then each rendered in its place.
        a.debut.fill(0);
        remplacer(a, PARTIE_PIED, PIED);
    }
    for (std::int32_t ligne = TAILLE_PLATEAU - 1; ligne >= 0; --ligne) {
        if (!a.pret || !memes_octets(a.lignes_montrees[ligne], j.matrice_etat[ligne])) {
            t_bloc t;
            remplacer(a, static_cast<std::size_t>(TAILLE_PLATEAU - 1 - ligne),
                      rendre_ligne(t, j.matrice_etat[ligne]));
            a.lignes_montrees[ligne] = j.matrice_etat[ligne];
        }
    }
    for (std::int32_t k = 0; k < NOMBRE_PIECES; ++k) {
        const t_piece &p = j.piece[k];
        if (!a.pret || !memes_octets(a.pieces_montrees[k], p)) {
            t_bloc t;
            // A name seldom changes: its length is worked out again only when it did.
            std::size_t &longueur = a.longueurs_noms[static_cast<std::size_t>(k)];
            if (!a.pret || !memes_octets(a.pieces_montrees[k].nom, p.nom)) {
                longueur = nom_de(p).size();
            }
            remplacer(a, PARTIE_PIED + 1 + static_cast<std::size_t>(k),
                      rendre_piece(t, p, longueur));
            std::memcpy(&a.pieces_montrees[k], &p, sizeof(t_piece));
        }
    }
    a.pret = true;
    return {a.texte.data(), a.debut[PARTIES]};
}
