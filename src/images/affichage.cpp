// The state display: the board as cell codes, top row first, then every piece's attributes.
#include "images.h"

#include "state/jeu.h"

#include <array>
#include <cassert>
#include <charconv>
#include <cstdlib>
#include <cstring>

// A loop that only copies or compares bytes: a coverage-guided fuzzer learns nothing from it.
#if defined(__clang__)
#define SANS_SUIVI __attribute__((no_sanitize("coverage")))
#else
#define SANS_SUIVI
#endif

namespace {

// One part of the display put together in place. Capacities are worked out for the widest part
// (a piece block with every number at its widest), so running past one is a programming error.
template <std::size_t N> struct t_morceau {
    std::array<char, N> octets;
    std::size_t taille = 0;
    SANS_SUIVI void mettre(std::string_view s) {
        if (s.size() > N - taille) [[unlikely]] {
            assert(!"t_morceau: capacity exceeded");
            std::abort();
        }
        if (!s.empty()) {
            std::memcpy(octets.data() + taille, s.data(), s.size());
            taille += s.size();
        }
    }
    SANS_SUIVI void mettre_nombre(std::int32_t n) {
        std::array<char, 11> chiffres; // "-2147483648"
        char *fin = chiffres.data();
        // Nearly every number shown is a code, a row or -1: those without the general path.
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
        const auto k = static_cast<std::size_t>(fin - chiffres.data());
        if (k > N - taille) [[unlikely]] {
            assert(!"t_morceau: capacity exceeded");
            std::abort();
        }
        for (std::size_t i = 0; i < k; ++i) {
            octets[taille + i] = chiffres[i];
        }
        taille += k;
    }
    std::string_view vue() const { return {octets.data(), taille}; }
};

using t_bloc = t_morceau<320>;

void rendre_ligne(t_bloc &t, const std::array<std::int32_t, TAILLE_PLATEAU> &cases) {
    for (std::int32_t code : cases) {
        t.mettre_nombre(code);
        t.mettre(" ");
    }
    t.mettre("\n");
}

void rendre_piece(t_bloc &t, const t_piece &p) {
    t.mettre("NOM : ");
    t.mettre(p.nom);
    t.mettre("\nID : ");
    t.mettre_nombre(p.id);
    t.mettre("\nDANS LE JEU : ");
    t.mettre_nombre(p.dans_le_jeu);
    t.mettre("\nROTATION POSSIBLE : ");
    t.mettre_nombre(p.rotation_possible);
    t.mettre("\nROTATION : ");
    t.mettre_nombre(p.rotation);
    t.mettre("\nLIGNE : ");
    t.mettre_nombre(p.ligne);
    t.mettre("\nCOLONNE : ");
    t.mettre_nombre(p.colonne);
    t.mettre("\nHAUTEUR : ");
    t.mettre_nombre(p.hauteur);
    t.mettre("\nLARGEUR : ");
    t.mettre_nombre(p.largeur);
    t.mettre("\nPIECE SOLUTION : ");
    t.mettre_nombre(p.piece_solution);
    t.mettre("\nPRIORITE_SOLUTION : ");
    t.mettre_nombre(p.priorite_solution);
    t.mettre("\n\n");
}

constexpr std::string_view PIED = "0-1-2-3-4-5 ( colonne )\n";

// The parts of the display in order: six board lines, the footer, ten piece blocks.
constexpr std::size_t PARTIES = TAILLE_PLATEAU + 1 + NOMBRE_PIECES;
constexpr std::size_t PARTIE_PIED = TAILLE_PLATEAU;

// The display follows every turn, and a turn changes at most a piece or two. The whole text is
// kept in one piece, so that it goes out in one copy; a part is rendered again only when what it
// shows may have changed, and the rest moves only when that part's length changed.
//
// A part's record is compared byte for byte with the one it was rendered from: equal bytes are
// equal fields, whatever lies in the padding, while padding that differs only renders a part
// again to the same text. Its name points into the catalogue, so the same name is the same view.
struct t_affichage {
    std::array<char, 6 * 80 + 32 + NOMBRE_PIECES * 320> texte;
    std::array<std::size_t, PARTIES + 1> debut{}; // where each part starts; the last, the end
    t_matrice lignes_montrees{};
    std::array<t_piece, NOMBRE_PIECES> pieces_montrees{};
    bool pret = false;

    // Puts `nouveau` in the place of part k.
    void remplacer(std::size_t k, std::string_view nouveau) {
        const std::size_t ancien = debut[k + 1] - debut[k];
        if (nouveau.size() != ancien) {
            const std::size_t fin = debut[PARTIES];
            if (fin - ancien + nouveau.size() > texte.size()) [[unlikely]] {
                assert(!"t_affichage: capacity exceeded");
                std::abort();
            }
            std::memmove(texte.data() + debut[k] + nouveau.size(), texte.data() + debut[k + 1],
                         fin - debut[k + 1]);
            for (std::size_t i = k + 1; i <= PARTIES; ++i) {
                debut[i] = debut[i] - ancien + nouveau.size();
            }
        }
        std::memcpy(texte.data() + debut[k], nouveau.data(), nouveau.size());
    }
};

t_affichage affichage;

} // namespace

SANS_SUIVI std::string_view texte_affichage(const t_jeu &j) {
    t_affichage &a = affichage;
    if (!a.pret) {
        // Every part empty, then each rendered in its place.
        a.debut.fill(0);
        a.remplacer(PARTIE_PIED, PIED);
    }
    if (!a.pret || std::memcmp(&a.lignes_montrees, &j.matrice_etat, sizeof(t_matrice)) != 0) {
        for (std::int32_t ligne = TAILLE_PLATEAU - 1; ligne >= 0; --ligne) {
            if (!a.pret || a.lignes_montrees[ligne] != j.matrice_etat[ligne]) {
                t_bloc t;
                rendre_ligne(t, j.matrice_etat[ligne]);
                a.remplacer(static_cast<std::size_t>(TAILLE_PLATEAU - 1 - ligne), t.vue());
                a.lignes_montrees[ligne] = j.matrice_etat[ligne];
            }
        }
    }
    if (!a.pret || std::memcmp(&a.pieces_montrees, &j.piece, sizeof(j.piece)) != 0) {
        for (std::int32_t k = 0; k < NOMBRE_PIECES; ++k) {
            const t_piece &p = j.piece[k];
            if (!a.pret || std::memcmp(&a.pieces_montrees[k], &p, sizeof(t_piece)) != 0) {
                t_bloc t;
                rendre_piece(t, p);
                a.remplacer(PARTIE_PIED + 1 + static_cast<std::size_t>(k), t.vue());
                std::memcpy(&a.pieces_montrees[k], &p, sizeof(t_piece));
            }
        }
    }
    a.pret = true;
    return {a.texte.data(), a.debut[PARTIES]};
}
