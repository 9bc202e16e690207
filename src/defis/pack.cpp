// Packs: the text of the generator's pack.txt, and a pack from outside read strictly, line by
// line.
#include "defis.h"

#include <string>
#include <string_view>

std::string texte_du_pack(std::span<const t_defi> defis, std::string_view entete) {
    std::string s;
    if (!entete.empty()) {
        s.append("# ").append(entete).append("\n");
    }
    for (const t_defi &d : defis) {
        s.append(code_du_defi(d)).append("\n");
    }
    return s;
}

namespace {

// The line without its comment and the blanks around it.
std::string_view utile(std::string_view ligne) {
    ligne = ligne.substr(0, ligne.find('#'));
    const auto blanc = [](char c) { return c == ' ' || c == '\t' || c == '\r'; };
    while (!ligne.empty() && blanc(ligne.front())) {
        ligne.remove_prefix(1);
    }
    while (!ligne.empty() && blanc(ligne.back())) {
        ligne.remove_suffix(1);
    }
    return ligne;
}

// Calls `f(numero, ligne)` for each line that holds something.
template <class F> void chaque_ligne(std::string_view texte, F f) {
    std::int32_t numero = 0;
    while (!texte.empty()) {
        const std::size_t fin = texte.find('\n');
        const std::string_view ligne = utile(texte.substr(0, fin));
        ++numero;
        if (!ligne.empty()) {
            f(numero, ligne);
        }
        texte.remove_prefix(fin == std::string_view::npos ? texte.size() : fin + 1);
    }
}

} // namespace

t_pack_lu lire_pack(std::string_view texte) {
    t_pack_lu lu;
    std::int32_t codes = 0;
    chaque_ligne(texte, [&](std::int32_t, std::string_view) { ++codes; });
    if (codes > CODES_MAX_DANS_UN_PACK) {
        lu.raison = "ce pack a " + std::to_string(codes) + " codes, et un pack en a au plus " +
                    std::to_string(CODES_MAX_DANS_UN_PACK) + " : il n'est pas ouvert";
        return lu;
    }
    chaque_ligne(texte, [&](std::int32_t numero, std::string_view ligne) {
        if (ligne.find_first_of(" \t") != std::string_view::npos) {
            lu.refusees.push_back({numero, "une ligne porte un seul code"});
            return;
        }
        t_defi d;
        std::string raison;
        if (defi_du_code(ligne, d, raison)) {
            lu.defis.push_back(d);
        } else {
            lu.refusees.push_back({numero, raison});
        }
    });
    return lu;
}
