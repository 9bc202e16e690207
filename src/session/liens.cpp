// The page's links, read to their last byte, and the packs they carry.
#include "liens.h"

#include "defis/defis.h"
#include "session/defis_du_pilote.h"
#include "session/pilote.h"

#include <algorithm>
#include <string>

namespace {

// Turns a page fragment, or a wish to go on in a pack, into a call to one of the play functions,
// and hands back the t_effet that tells what happened. A single challenge or a day starts at once
// through suivre_lien. A pack is read first by lire_le_lien_de_pack; its t_pack then goes to
// jouer_le_suivant_du_pack, which finds its place from the code of p.defi and starts the challenge
// through jouer_defi_du_lien.
t_effet refus(std::string raison, std::string message) {
    t_effet e;
    e.sorte = t_sorte_effet::defi_refuse;
    e.raison = std::move(raison);
    e.message = std::move(message);
    return e;
}

} // namespace

t_effet suivre_lien(t_pilote &p, std::string_view fragment) {
    constexpr std::string_view DEFI = "defi=";
    constexpr std::string_view JOUR = "jour";
    if (fragment.starts_with(DEFI)) {
        return jouer_code(p, fragment.substr(DEFI.size()));
    }
    if (fragment == JOUR) {
        return jouer_defi_du_jour(p, p.aujourd_hui);
    }
    // The bare word was handled above, so a fragment that still starts with it is longer and the
    // index stays in range.
    if (fragment.starts_with(JOUR) && fragment[JOUR.size()] == '=') {
        t_date date;
        std::string raison;
        if (!lire_date(fragment.substr(JOUR.size() + 1), date, raison)) {
            return refus(raison, "Ce lien ne porte pas un jour : " + raison + " ; rien n'a changé.");
        }
        return jouer_defi_du_jour(p, date);
    }
    return {};
}

t_lien_de_pack lire_le_lien_de_pack(std::string_view fragment) {
    t_lien_de_pack r;
    std::string raison;
    if (!fragment.starts_with(DEBUT_DE_LIEN_DE_PACK) ||
        !lire_lien_de_pack(fragment.substr(DEBUT_DE_LIEN_DE_PACK.size()), r.pack, raison)) {
        r.message = "Ce lien ne porte pas un pack : " + raison + " ; rien n'a changé.";
        return r;
    }
    const std::size_t n = r.pack.pack.defis.size();
    // A pack may be read and yet hold no challenge; the message then quotes the first refused
    // code, if there is one, and lu stays false.
    if (n == 0) {
        r.message = "Ce lien ne porte pas un pack : aucun de ses codes ne porte un défi";
        if (!r.pack.refusees.empty()) {
            r.message += " (le " + r.pack.refusees.front().ou + " : " +
                         r.pack.refusees.front().raison + ")";
        }
        r.message += " ; rien n'a changé.";
        return r;
    }
    r.lu = true;
    r.message = "Pack du lien : " + std::to_string(n) + (n > 1 ? " défis." : " défi.");
    for (const t_entree_refusee &x : r.pack.refusees) {
        r.message += " Le " + x.ou + " est écarté : " + x.raison + ".";
    }
    return r;
}

t_effet jouer_defi_du_lien(t_pilote &p, const t_pack &pack, std::int32_t numero) {
    if (numero < 1 || static_cast<std::size_t>(numero) > pack.defis.size()) {
        return refus("le défi " + std::to_string(numero) + " n'est pas dans le pack du lien",
                     "Le pack du lien n'a pas de défi " + std::to_string(numero) + ".");
    }
    const auto k = static_cast<std::size_t>(numero - 1);
    // defis and codes share one index. When the code is that of the challenge in progress, only
    // its link number changes, so the moves already played stay.
    if (p.defi && p.defi->code == pack.codes[k]) {
        p.defi->numero_du_lien = numero;
        t_effet e;
        e.sorte = t_sorte_effet::defi_repris;
        e.message = nom_du_defi(*p.defi) + " reprend où il en était.";
        return e;
    }
    return jouer_defi(p, pack.defis[k], std::nullopt, numero);
}

t_effet jouer_le_suivant_du_pack(t_pilote &p, const t_pack &pack, const t_palmares &palmares) {
    const auto n = pack.codes.size();
    const auto ici = p.defi ? std::find(pack.codes.begin(), pack.codes.end(), p.defi->code)
                            : pack.codes.end();
    if (ici != pack.codes.end() && ici + 1 != pack.codes.end()) {
        // ici is a place from 0 and numbers start at 1, hence + 2: on index 1, challenge 2, the
        // call asks for 3.
        return jouer_defi_du_lien(p, pack, static_cast<std::int32_t>(ici - pack.codes.begin()) + 2);
    }
    for (std::size_t k = 0; k < n; ++k) {
        // The challenge being played is passed over even when palmares does not hold it; the
        // search starts from the front, so an earlier gap is filled first.
        if (pack.codes.begin() + static_cast<std::ptrdiff_t>(k) != ici &&
            !palmares.defis.contains(pack.codes[k])) {
            return jouer_defi_du_lien(p, pack, static_cast<std::int32_t>(k) + 1);
        }
    }
    t_effet e;
    e.sorte = t_sorte_effet::tous_reussis;
    e.message = "Tous les défis de ce pack sont réussis.";
    e.suite = t_suite::liste_des_defis;
    return e;
}
