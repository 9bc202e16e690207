// Packs of challenges: the one that comes with the game, and those that come from outside (a
// player's file, a link), read code by code.
#include "defis.h"

#include <map>
#include <string>
#include <string_view>

namespace {

// Characters, not bytes: what a player counts.
std::size_t caracteres(std::string_view texte) {
    // UTF-8 writes a character beyond ASCII as one lead byte and continuation bytes of the form
    // 10xxxxxx. Leaving out the latter counts characters: "é" is the bytes C3 A9 and counts once.
    std::size_t n = 0;
    for (const char c : texte) {
        n += (static_cast<unsigned char>(c) & 0xC0) != 0x80 ? 1 : 0;
    }
    return n;
}

// The result is a view into `texte`, so it lives no longer than the caller's text. The carriage
// return is among the blanks so that a line ending in "\r\n", cut at its "\n", leaves none behind
// its code.
std::string_view sans_blancs(std::string_view texte) {
    constexpr std::string_view BLANCS = " \t\r";
    const std::size_t debut = texte.find_first_not_of(BLANCS);
    if (debut == std::string_view::npos) {
        return {};
    }
    // The search from the end must find something, since the one from the front did. For "  ab "
    // the two give 2 and 3, hence a length of 2.
    return texte.substr(debut, texte.find_last_not_of(BLANCS) - debut + 1);
}

// One entry of a pack, at rank `numero` (`ou` in words): taken, or refused with its reason.
class t_lecteur {
  public:
    // Emptying the result here drops what an earlier reading left in it. Both readers build this
    // object only after their checks on size, so a text refused by those leaves the caller's `lu`
    // as it was.
    explicit t_lecteur(t_pack_lu &lu) : lu_(lu) { lu_ = {}; }
    void lire(std::int32_t numero, std::string ou, std::string_view code) {
        t_defi d;
        std::string raison;
        if (!defi_du_code(code, d, raison)) {
            lu_.refusees.push_back({numero, std::move(ou), std::move(raison)});
            return;
        }
        // Duplicates are looked for by the code written back from the challenge as read, not by
        // the text received: two texts that read as one challenge count as one.
        std::string canonique = code_du_defi(d);
        // `emplace` takes a copy of `ou`, which the refusal below still needs, and leaves an entry
        // already there alone: `deja->second` is then the place where the code was first taken.
        const auto [deja, nouveau] = vus_.emplace(canonique, ou);
        if (!nouveau) {
            lu_.refusees.push_back(
                {numero, std::move(ou), "ce défi est déjà dans le pack (" + deja->second + ")"});
            return;
        }
        // Both lists grow together, so one index gives a challenge and its code;
        // `numero_dans_le_pack` turns an index in `codes` into the challenge's number.
        lu_.pack.defis.push_back(std::move(d));
        lu_.pack.codes.push_back(std::move(canonique));
    }

  private:
    t_pack_lu &lu_;
    std::map<std::string, std::string> vus_; // each code taken, and where
};

// True means refuse, and only then is `raison` written. A count of exactly `DEFIS_PAR_PACK_MAX`
// still passes.
bool trop_ou_aucun(std::size_t codes, std::string_view quoi, std::string &raison) {
    if (codes == 0) {
        raison = std::string(quoi) + " ne porte aucun code de défi";
        return true;
    }
    if (codes > DEFIS_PAR_PACK_MAX) {
        raison = std::string(quoi) + " porte " + std::to_string(codes) +
                 " codes de défi ; un pack en a au plus " + std::to_string(DEFIS_PAR_PACK_MAX);
        return true;
    }
    return false;
}

} // namespace

t_pack pack_livre() {
    t_pack p;
    for (std::int32_t k = 1; k <= static_cast<std::int32_t>(pack_de_defis().size()); ++k) {
        t_defi d;
        // Every challenge keeps its number; one that did not read (none does not) matches nothing.
        const bool lu = defi_du_pack(k, d);
        p.codes.push_back(lu ? code_du_defi(d) : std::string());
        p.defis.push_back(std::move(d));
    }
    return p;
}

// Two challenges are the same here when their codes are. Numbers start at 1, which leaves 0 to say
// that the pack does not have it; with duplicates the first one answers.
std::int32_t numero_dans_le_pack(const t_pack &pack, const t_defi &d) {
    const std::string code = code_du_defi(d);
    for (std::size_t k = 0; k < pack.codes.size(); ++k) {
        if (pack.codes[k] == code) {
            return static_cast<std::int32_t>(k + 1);
        }
    }
    return 0;
}

// True means that at least one line was taken, not that every line was: the others wait in
// `lu.refusees` with their reasons. The lines are kept as views into the caller's text until they
// are read.
bool lire_pack(std::string_view texte, t_pack_lu &lu, std::string &raison) {
    // The lines that hold a code, counted before any is read: a pack too long is refused whole.
    std::vector<std::pair<std::int32_t, std::string_view>> lignes;
    std::int32_t numero = 0;
    while (!texte.empty()) {
        const std::size_t fin = texte.find('\n');
        std::string_view ligne = texte.substr(0, fin);
        // A last line without a newline gives `npos`, and the whole rest goes; otherwise the
        // newline goes too. From "a\nb", two characters are removed and "b" is left.
        texte.remove_prefix(fin == std::string_view::npos ? texte.size() : fin + 1);
        // Blank and comment lines count as well, so that a refusal names the line as an editor
        // shows it.
        ++numero;
        // The comment is cut before the blanks are, so "ABC  # note" gives "ABC". A line without
        // '#' is kept whole, `substr` stopping at its end.
        ligne = sans_blancs(ligne.substr(0, ligne.find('#')));
        if (!ligne.empty()) {
            lignes.emplace_back(numero, ligne);
        }
    }
    if (trop_ou_aucun(lignes.size(), "ce pack", raison)) {
        return false;
    }
    t_lecteur lecteur(lu);
    for (const auto &[n, code] : lignes) {
        lecteur.lire(n, "ligne " + std::to_string(n), code);
    }
    // Lines that all fail are no pack: an empty list would say nothing of why.
    if (lu.pack.defis.empty() && !lu.refusees.empty()) {
        raison = "aucune de ses lignes ne porte un défi ; " + lu.refusees.front().ou + " : " +
                 lu.refusees.front().raison;
        return false;
    }
    return true;
}

// Each line of the heading gets its own '#', without which `lire_pack` would take the second one
// for a code.
std::string texte_du_pack(std::span<const std::string> codes, std::string_view entete) {
    std::string s;
    while (!entete.empty()) {
        const std::size_t fin = entete.find('\n');
        s.append("# ").append(entete.substr(0, fin)).append("\n");
        entete.remove_prefix(fin == std::string_view::npos ? entete.size() : fin + 1);
    }
    for (const std::string &code : codes) {
        s.append(code).append("\n");
    }
    return s;
}

std::string lien_du_pack(std::span<const std::string> codes) {
    std::string s;
    for (const std::string &code : codes) {
        // The dot goes before a code once the string holds something: "A" and "B" give "A.B".
        s.append(s.empty() ? "" : ".").append(code);
    }
    return s;
}

bool lire_lien_de_pack(std::string_view texte, t_pack_lu &lu, std::string &raison) {
    if (const std::size_t n = caracteres(texte); n > LONGUEUR_LIEN_DE_PACK_MAX) {
        raison = "ce lien de pack a " + std::to_string(n) +
                 " caractères ; un lien de pack en a au plus " +
                 std::to_string(LONGUEUR_LIEN_DE_PACK_MAX);
        return false;
    }
    std::vector<std::string_view> codes;
    // Without this test, an empty text would give one empty code instead of none, and the refusal
    // for holding no code would not come.
    if (!texte.empty()) {
        std::size_t debut = 0;
        for (std::size_t fin = texte.find('.'); fin != std::string_view::npos;
             fin = texte.find('.', debut)) {
            // Empty pieces are kept, so that ranks follow the dots: "A..B" gives three codes, and
            // B is number 3.
            codes.push_back(texte.substr(debut, fin - debut));
            debut = fin + 1;
        }
        codes.push_back(texte.substr(debut));
    }
    if (trop_ou_aucun(codes.size(), "ce lien de pack", raison)) {
        return false;
    }
    t_lecteur lecteur(lu);
    for (std::size_t k = 0; k < codes.size(); ++k) {
        const auto n = static_cast<std::int32_t>(k + 1);
        lecteur.lire(n, "code " + std::to_string(n), codes[k]);
    }
    // True says that the codes were gone through, even when each was refused: the caller has to
    // look at `lu.refusees`.
    return true;
}

bool defi_du_pack(std::int32_t numero, t_defi &d) {
    const auto pack = pack_de_defis();
    if (numero < 1 || numero > static_cast<std::int32_t>(pack.size())) {
        return false;
    }
    const t_defi_du_pack &p = pack[static_cast<std::size_t>(numero - 1)];
    t_sorte sorte = t_sorte::simple;
    std::string raison;
    if (!sorte_du_nom(p.sorte, sorte) || !defi_du_code(p.code, d, raison)) {
        return false;
    }
    // The code alone cannot tell the challenge's rank in the pack, nor does the table leave its
    // kind to it: both are set once the code has been read.
    d.etat.niveau = numero;
    changer_de_sorte(d, sorte);
    return true;
}
