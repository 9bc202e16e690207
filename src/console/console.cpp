// Buffered standard input and output, flushed only when the program may have to wait.
#include "console.h"

#include "fichiers/interruption.h"
#include "texte/blancs.h"
#include "texte/nombres.h"
#include "texte/sans_suivi.h"
#include "texte/texte.h"

#include <array>
#include <cassert>
#include <cerrno>
#include <cstdlib>
#include <string>

#ifdef _WIN32
#ifndef NOMINMAX
#define NOMINMAX
#endif
#define WIN32_LEAN_AND_MEAN
#include <io.h>
#include <windows.h>
namespace {
bool est_un_terminal() { return _isatty(1) != 0; }
// Standard input and output stay in text mode, as for any console program there: CR LF in,
// CR LF out, Ctrl-Z ends input.
int lire_l_entree(char *octets, std::size_t n) {
    return _read(0, octets, static_cast<unsigned int>(n));
}
int ecrire_la_sortie(const char *octets, std::size_t n) {
    return _write(1, octets, static_cast<unsigned int>(n));
}
int ecrire_erreur_systeme(const char *octets, std::size_t n) {
    return _write(2, octets, static_cast<unsigned int>(n));
}
} // namespace
#else
#include <clocale>
#include <cstring>
#include <langinfo.h>
#include <unistd.h>
#ifdef __EMSCRIPTEN__
#include <emscripten.h>
// Under node every standard stream looks like a terminal from inside; node itself knows.
// clang-format off
EM_JS(int, sortie_est_un_terminal, (), {
    try {
        return process.stdout.isTTY ? 1 : 0;
    } catch (e) {
        return 0;
    }
});
// clang-format on
namespace {
bool est_un_terminal() { return sortie_est_un_terminal() != 0; }
#else
namespace {
bool est_un_terminal() { return isatty(1) != 0; }
#endif
ssize_t lire_l_entree(char *octets, std::size_t n) { return read(0, octets, n); }
ssize_t ecrire_la_sortie(const char *octets, std::size_t n) { return write(1, octets, n); }
ssize_t ecrire_erreur_systeme(const char *octets, std::size_t n) { return write(2, octets, n); }
} // namespace
#endif

namespace {

constexpr std::size_t TAILLE_TAMPON = std::size_t{1} << 16;
// Output goes in writes of up to 128 KiB: a long piped session spends half as long in the system.
constexpr std::size_t TAILLE_SORTIE = std::size_t{1} << 17;

std::int64_t lire_entree_standard(char *octets, std::size_t n) {
    return sans_interruption([&] { return lire_l_entree(octets, n); });
}

std::int64_t ecrire_sortie_standard(const char *octets, std::size_t n) {
#ifdef __EMSCRIPTEN__
    // Node makes its pipes non-blocking, whoever reads them: a full pipe is only a wait there.
    for (;;) {
        const auto ecrits = sans_interruption([&] { return ecrire_la_sortie(octets, n); });
        if (ecrits >= 0 || errno != EAGAIN) {
            return ecrits;
        }
    }
#else
    return sans_interruption([&] { return ecrire_la_sortie(octets, n); });
#endif
}

t_source source = &lire_entree_standard;
t_puits puits = &ecrire_sortie_standard;

std::array<char, TAILLE_TAMPON> tampon_entree;
const char *lu = nullptr;      // next unread byte
const char *fin_lue = nullptr; // end of the bytes at hand
bool source_tarie = false;     // the source said it has no more
bool fin_signalee = false;     // a reader has reported the end to its caller

t_texte<TAILLE_SORTIE> tampon_sortie;
bool sortie_perdue = false;
int erreur_sortie = 0;     // errno of the write that lost the output, 0 when the sink said nothing
char dernier_octet = '\n'; // of all the output so far: nothing yet counts as a finished line

// What console_preparer found: standard output is a terminal, whose character set is UTF-8; the
// locale's character set is UTF-8.
bool terminal = false;
bool terminal_utf8 = false;
bool locale_utf8 = false;
bool terminal_declare = false; // a front end said what the sink is: nothing to look at

std::string mot_lu; // a word that spans two fills; kept so that its room is reused

void ecrire_puits(const char *octets, std::size_t n) {
    while (n > 0 && !sortie_perdue) {
        const std::int64_t ecrits = puits(octets, n < TAILLE_SORTIE ? n : TAILLE_SORTIE);
        if (ecrits <= 0) {
            // Nobody takes our output any more; the dialogue still runs to the end of input.
            erreur_sortie = ecrits < 0 ? errno : 0;
            sortie_perdue = true;
            return;
        }
        octets += ecrits;
        n -= static_cast<std::size_t>(ecrits);
    }
}

// Brings more input. Returns false once input has ended, and keeps saying so.
bool remplir() {
    if (source_tarie) {
        return false;
    }
    // The read may wait for the user, who must see the prompt first.
    vider_sortie();
    const std::int64_t n = source(tampon_entree.data(), tampon_entree.size());
    if (n <= 0) {
        source_tarie = true; // end of file, or an input that can no longer be read
        return false;
    }
    lu = tampon_entree.data();
    fin_lue = lu + n;
    return true;
}

// Skips white space up to the next word; false when input ends first.
bool aller_au_mot() {
    for (;;) {
        while (lu != fin_lue) {
            if (!est_blanc(*lu)) {
                return true;
            }
            ++lu;
        }
        if (!remplir()) {
            fin_signalee = true;
            return false;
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
            return; // the next read reports the end
        }
    }
}

} // namespace

std::int32_t lire_nombre(std::int32_t &valeur) {
    // Nearly every answer is a short number lying whole in the buffer: it is read in one pass.
    // Anything else (a long or signed-only word, a word cut by the buffer's end) takes the
    // general path, which reads it from the same place.
    const char *p = lu;
    while (p != fin_lue && est_blanc(*p)) {
        ++p;
    }
    if (p != fin_lue) {
        const bool negatif = *p == '-';
        p += negatif || *p == '+';
        const char *const chiffres = p;
        std::int32_t v = 0;
        while (p != fin_lue && p - chiffres < 9 && static_cast<unsigned char>(*p - '0') <= 9) {
            v = v * 10 + (*p - '0');
            ++p;
        }
        if (p != chiffres && p != fin_lue && est_blanc(*p)) {
            lu = p;
            valeur = negatif ? -v : v;
            return LECTURE_NOMBRE;
        }
    }
    std::string_view mot;
    if (!lire_mot(mot)) {
        return LECTURE_FIN;
    }
    if (!nombre_du_mot(mot, valeur)) {
        abandonner_ligne();
        return LECTURE_REFUSEE;
    }
    return LECTURE_NOMBRE;
}

bool lire_mot(std::string_view &mot) {
    if (!aller_au_mot()) {
        return false;
    }
    const char *debut = lu;
    while (lu != fin_lue && !est_blanc(*lu)) {
        ++lu;
    }
    if (lu != fin_lue) { // the common case: the word lies whole in the buffer
        mot = {debut, static_cast<std::size_t>(lu - debut)};
        return true;
    }
    mot_lu.assign(debut, static_cast<std::size_t>(lu - debut));
    while (remplir()) {
        debut = lu;
        while (lu != fin_lue && !est_blanc(*lu)) {
            ++lu;
        }
        mot_lu.append(debut, static_cast<std::size_t>(lu - debut));
        if (lu != fin_lue) {
            break;
        }
    }
    mot = mot_lu;
    return true;
}

bool entree_finie() { return fin_signalee; }

namespace {

// Out of line, so that the common path of ecrire stays small enough to be inlined.
[[gnu::noinline]] PLATEAU_SANS_SUIVI void ecrire_hors_tampon(std::string_view texte) {
    vider_sortie();
    if (texte.size() > tampon_sortie.reste()) {
        ecrire_puits(texte.data(), texte.size());
    } else {
        tampon_sortie.mettre(texte);
    }
}

} // namespace

PLATEAU_SANS_SUIVI void ecrire(std::string_view texte) {
    if (texte.empty()) {
        return;
    }
    dernier_octet = texte.back();
    if (texte.size() > tampon_sortie.reste()) [[unlikely]] {
        ecrire_hors_tampon(texte);
        return;
    }
    tampon_sortie.mettre(texte);
}

std::string_view accent_en_utf8(char octet) {
    switch (octet) {
    case '\xE0':
        return "\xC3\xA0"; // à
    case '\xE8':
        return "\xC3\xA8"; // è
    case '\xE9':
        return "\xC3\xA9"; // é
    case '\xEA':
        return "\xC3\xAA"; // ê
    default:
        return {};
    }
}

void ecrire_message(std::string_view texte) {
    assert(accents_connus(texte));
    if (!terminal_utf8) {
        ecrire(texte);
        return;
    }
    while (!texte.empty()) {
        std::size_t n = 0;
        while (n < texte.size() && static_cast<unsigned char>(texte[n]) < 0x80) {
            ++n;
        }
        ecrire(texte.substr(0, n));
        if (n < texte.size()) {
            const std::string_view utf8 = accent_en_utf8(texte[n]);
            ecrire(utf8.empty() ? texte.substr(n, 1) : utf8);
            ++n;
        }
        texte.remove_prefix(n);
    }
}

namespace {

// Latin-1's letters are Windows-1252's own bytes; any other character becomes "?".
std::string en_1252(std::string_view utf8) {
    std::string s;
    s.reserve(utf8.size());
    for (std::size_t i = 0; i < utf8.size();) {
        const auto o = static_cast<unsigned char>(utf8[i]);
        if (o < 0x80) {
            s += utf8[i++];
            continue;
        }
        // The length of the character, then its code point.
        const std::size_t n = o >= 0xF0 ? 4 : o >= 0xE0 ? 3 : o >= 0xC0 ? 2 : 1;
        std::uint32_t point = n == 1 ? 0xFFFD : o & (0x7F >> n);
        for (std::size_t k = 1; k < n; ++k) {
            const auto suite = i + k < utf8.size() ? static_cast<unsigned char>(utf8[i + k]) : 0;
            point = (suite & 0xC0) == 0x80 ? (point << 6) | (suite & 0x3F) : 0xFFFD;
        }
        s += point >= 0xA0 && point <= 0xFF ? static_cast<char>(point) : '?';
        i += n;
    }
    return s;
}

} // namespace

std::string texte_local(std::string_view utf8) {
    return terminal_utf8 ? std::string(utf8) : en_1252(utf8);
}

std::string texte_du_programme(std::string_view utf8) {
    return locale_utf8 ? std::string(utf8) : en_1252(utf8);
}

void ecrire_nombre(std::int32_t n) {
    dernier_octet = '0';
    if (tampon_sortie.reste() < 11) {
        vider_sortie();
    }
    tampon_sortie.mettre_nombre(n);
}

void vider_sortie() {
    if (tampon_sortie.taille() > 0) {
        ecrire_puits(tampon_sortie.vue().data(), tampon_sortie.taille());
        tampon_sortie.vider();
    }
}

void ecrire_erreur(std::string_view texte) {
    vider_sortie();
    while (!texte.empty()) {
        const auto ecrits =
            sans_interruption([&] { return ecrire_erreur_systeme(texte.data(), texte.size()); });
        if (ecrits <= 0) {
            return; // nowhere left to say it
        }
        texte.remove_prefix(static_cast<std::size_t>(ecrits));
    }
}

void console_declarer_terminal(bool utf8) {
    terminal_declare = true;
    terminal = true;
    terminal_utf8 = utf8;
    locale_utf8 = utf8;
}

void console_preparer() {
    if (terminal_declare) {
        return;
    }
    terminal = est_un_terminal();
#ifndef _WIN32
    // Only the character set is taken from the locale, and only to be told it: numbers and words
    // are read the same in every locale.
    if (std::setlocale(LC_CTYPE, "") != nullptr) {
        const char *jeu_de_caracteres = nl_langinfo(CODESET);
        locale_utf8 =
            jeu_de_caracteres != nullptr && (std::strcmp(jeu_de_caracteres, "UTF-8") == 0 ||
                                             std::strcmp(jeu_de_caracteres, "utf8") == 0);
    }
    std::setlocale(LC_CTYPE, "C");
    // The dialogue writes UTF-8 only at a terminal: on a pipe its bytes are the described ones.
    terminal_utf8 = terminal && locale_utf8;
#endif
#ifdef _WIN32
    // Accented letters are single Windows-1252 bytes; a real console must show them as such.
    // Pipes and files get the same bytes and are left alone.
    DWORD mode = 0;
    if (GetConsoleMode(GetStdHandle(STD_OUTPUT_HANDLE), &mode) != 0) {
        SetConsoleOutputCP(1252);
    }
    // The program's own texts follow the console's code page: UTF-8 only where the user made it
    // so for the output of a pipe or a file.
    locale_utf8 = GetConsoleOutputCP() == CP_UTF8;
#endif
}

bool console_couleurs() {
    const char *sans = std::getenv("NO_COLOR");
    const char *sorte = std::getenv("TERM");
    // A dumb terminal shows escape sequences as they are.
    const bool bete = sorte != nullptr && std::string_view(sorte) == "dumb";
    return terminal && !bete && (sans == nullptr || *sans == '\0');
}

bool sortie_perdue_definitivement(int &erreur) {
    vider_sortie();
    erreur = erreur_sortie;
    return sortie_perdue;
}

void terminer_sortie() {
    if (terminal && dernier_octet != '\n') {
        ecrire("\n");
    }
    vider_sortie();
}

void console_brancher(t_source nouvelle_source, t_puits nouveau_puits) {
    vider_sortie();
    source = nouvelle_source != nullptr ? nouvelle_source : &lire_entree_standard;
    puits = nouveau_puits != nullptr ? nouveau_puits : &ecrire_sortie_standard;
    lu = nullptr;
    fin_lue = nullptr;
    source_tarie = false;
    fin_signalee = false;
    sortie_perdue = false;
    erreur_sortie = 0;
    dernier_octet = '\n';
}
