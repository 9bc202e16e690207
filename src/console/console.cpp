// Buffered standard input and output, flushed only when the program may have to wait.
#include "console.h"

#include <array>
#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <cstring>

#ifdef _WIN32
#ifndef NOMINMAX
#define NOMINMAX
#endif
#define WIN32_LEAN_AND_MEAN
#include <io.h>
#include <windows.h>
namespace {
// Standard input and output stay in text mode, as for any console program there: CR LF in,
// CR LF out, Ctrl-Z ends input.
int lire_entree(char *octets, std::size_t n) {
    return _read(0, octets, static_cast<unsigned int>(n));
}
int ecrire_sortie(const char *octets, std::size_t n) {
    return _write(1, octets, static_cast<unsigned int>(n));
}
} // namespace
#else
#include <unistd.h>
namespace {
ssize_t lire_entree(char *octets, std::size_t n) { return read(0, octets, n); }
ssize_t ecrire_sortie(const char *octets, std::size_t n) { return write(1, octets, n); }
} // namespace
#endif

namespace {

constexpr std::size_t TAILLE_TAMPON = std::size_t{1} << 16;

// White space as the C locale's isspace sees it.
constexpr std::array<bool, 256> table_blancs = [] {
    std::array<bool, 256> t{};
    for (unsigned char c : {' ', '\t', '\n', '\v', '\f', '\r'}) {
        t[c] = true;
    }
    return t;
}();

inline bool est_blanc(char c) { return table_blancs[static_cast<unsigned char>(c)]; }

std::array<char, TAILLE_TAMPON> tampon_entree;
const char *lu = nullptr;      // next unread byte
const char *fin_lue = nullptr; // end of the bytes at hand
bool entree_finie = false;
bool entree_en_memoire = false;
std::string_view reste_memoire;
std::size_t morceau_memoire = 0;

std::array<char, TAILLE_TAMPON> tampon_sortie;
std::size_t nb_sortie = 0;
std::string *capture_sortie = nullptr;
bool sortie_perdue = false;

t_action_fin_entree action_fin_entree = nullptr;

std::string mot_lu; // kept between reads so that its room is reused

void ecrire_descripteur(const char *octets, std::size_t n) {
    while (n > 0 && !sortie_perdue) {
        const auto ecrits = ecrire_sortie(octets, n < TAILLE_TAMPON ? n : TAILLE_TAMPON);
        if (ecrits < 0) {
            if (errno == EINTR) {
                continue;
            }
            sortie_perdue = true; // nobody reads us any more; the dialogue still runs to its end
            return;
        }
        octets += ecrits;
        n -= static_cast<std::size_t>(ecrits);
    }
}

void ecrire_sans_tampon(const char *octets, std::size_t n) {
    if (capture_sortie != nullptr) {
        capture_sortie->append(octets, n);
    } else {
        ecrire_descripteur(octets, n);
    }
}

// Brings more input. Returns false once input has ended, and keeps saying so.
bool remplir() {
    if (entree_finie) {
        return false;
    }
    if (entree_en_memoire) {
        if (reste_memoire.empty()) {
            entree_finie = true;
            return false;
        }
        const std::size_t n = morceau_memoire > 0 && morceau_memoire < reste_memoire.size()
                                  ? morceau_memoire
                                  : reste_memoire.size();
        lu = reste_memoire.data();
        fin_lue = lu + n;
        reste_memoire.remove_prefix(n);
        return true;
    }
    // The read may wait for the user, who must see the prompt first.
    vider_sortie();
    for (;;) {
        const auto n = lire_entree(tampon_entree.data(), tampon_entree.size());
        if (n > 0) {
            lu = tampon_entree.data();
            fin_lue = lu + n;
            return true;
        }
        if (n < 0 && errno == EINTR) {
            continue;
        }
        entree_finie = true; // end of file, or an input that can no longer be read
        return false;
    }
}

[[noreturn]] void terminer() {
    vider_sortie();
    if (action_fin_entree != nullptr) {
        action_fin_entree();
    }
    std::exit(0);
}

// Skips white space up to the next word; ends the program if there is none.
void aller_au_mot() {
    for (;;) {
        while (lu != fin_lue) {
            if (!est_blanc(*lu)) {
                return;
            }
            ++lu;
        }
        if (!remplir()) {
            terminer();
        }
    }
}

void abandonner_ligne() {
    for (;;) {
        while (lu != fin_lue) {
            if (*lu++ == '\n') {
                return;
            }
        }
        if (!remplir()) {
            return; // the next read ends the program
        }
    }
}

} // namespace

bool lire_nombre(std::int32_t &valeur) {
    aller_au_mot();
    constexpr std::int64_t limite = std::int64_t{1} << 31; // magnitude of the lowest value
    bool negatif = false;
    bool premier = true;
    bool bien_forme = true;
    std::int32_t chiffres = 0;
    std::int64_t grandeur = 0;
    for (;;) {
        if (lu == fin_lue && !remplir()) {
            break;
        }
        const char c = *lu;
        if (est_blanc(c)) {
            break;
        }
        ++lu;
        if (premier && (c == '+' || c == '-')) {
            negatif = c == '-';
        } else if (c >= '0' && c <= '9') {
            ++chiffres;
            if (grandeur <= limite) { // past the limit the exact value no longer matters
                grandeur = grandeur * 10 + (c - '0');
            }
        } else {
            bien_forme = false;
        }
        premier = false;
    }
    if (!bien_forme || chiffres == 0 || grandeur > (negatif ? limite : limite - 1)) {
        abandonner_ligne();
        return false;
    }
    valeur = static_cast<std::int32_t>(negatif ? -grandeur : grandeur);
    return true;
}

std::string_view lire_mot() {
    aller_au_mot();
    mot_lu.clear();
    for (;;) {
        const char *debut = lu;
        while (lu != fin_lue && !est_blanc(*lu)) {
            ++lu;
        }
        mot_lu.append(debut, static_cast<std::size_t>(lu - debut));
        if (lu != fin_lue || !remplir()) {
            return mot_lu;
        }
    }
}

void ecrire(std::string_view texte) {
    if (texte.size() > tampon_sortie.size() - nb_sortie) {
        vider_sortie();
        if (texte.size() > tampon_sortie.size()) {
            ecrire_sans_tampon(texte.data(), texte.size());
            return;
        }
    }
    std::memcpy(tampon_sortie.data() + nb_sortie, texte.data(), texte.size());
    nb_sortie += texte.size();
}

void ecrire_nombre(std::int32_t n) {
    std::array<char, 12> chiffres;
    const auto resultat = std::to_chars(chiffres.data(), chiffres.data() + chiffres.size(), n);
    ecrire({chiffres.data(), static_cast<std::size_t>(resultat.ptr - chiffres.data())});
}

void vider_sortie() {
    if (nb_sortie > 0) {
        ecrire_sans_tampon(tampon_sortie.data(), nb_sortie);
        nb_sortie = 0;
    }
}

void console_preparer() {
#ifdef _WIN32
    // Accented letters are single Windows-1252 bytes; a real console must show them as such.
    // Pipes and files get the same bytes and are left alone.
    DWORD mode = 0;
    if (GetConsoleMode(GetStdHandle(STD_OUTPUT_HANDLE), &mode) != 0) {
        SetConsoleOutputCP(1252);
    }
#endif
}

void console_sur_fin_entree(t_action_fin_entree action) { action_fin_entree = action; }

void console_entree_memoire(std::string_view octets, std::size_t morceau) {
    entree_en_memoire = true;
    morceau_memoire = morceau;
    entree_finie = false;
    reste_memoire = octets;
    lu = nullptr;
    fin_lue = nullptr;
}

void console_sortie_memoire(std::string *capture) {
    vider_sortie();
    capture_sortie = capture;
    sortie_perdue = false;
}
