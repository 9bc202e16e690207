// What a front end keeps between visits, read back strictly: the record, its first form, the game
// with its challenge, the console's files; and the words that show them.
#include "gardes.h"

#include "defis/defis.h"
#include "session/defis_du_pilote.h"
#include "session/palmares.h"
#include "session/pilote.h"

#include <algorithm>
#include <charconv>
#include <string>

namespace {

// A name as a sentence quotes it: its first 40 characters between « », control bytes written as
// \xHH so that they show and act on nothing.
std::string cite(std::string_view texte) {
    constexpr std::size_t MAX = 40;
    std::string s = "« ";
    std::size_t caracteres = 0;
    for (std::size_t k = 0; k < texte.size(); ++k) {
        const auto c = static_cast<unsigned char>(texte[k]);
        // UTF-8 continuation bytes (10xxxxxx) aren't counted, so an accented letter is one
        // character and the cut falls before a lead byte, not inside a sequence. A name of exactly
        // 40 characters gets no ellipsis; the 41st lead byte brings it.
        const bool suite = (c & 0xC0) == 0x80;
        if (!suite && ++caracteres > MAX) {
            s += "…";
            break;
        }
        if (c < 0x20 || c == 0x7F) {
            constexpr char hex[] = "0123456789abcdef";
            // The high four bits, then the low four, each pick a digit: 0x1B gives hex[1] and
            // hex[11], written \x1b. It counts as one character of the 40 though it takes four.
            s += "\\x";
            s += hex[c >> 4];
            s += hex[c & 15];
        } else {
            s += static_cast<char>(c);
        }
    }
    return s + " »";
}

// A whole number as a line of the first form writes it: an optional minus, then digits.
bool entier(std::string_view mot, std::int32_t &n) {
    // Ten characters hold any positive 32-bit value; a longer word is refused unread. One that
    // fits here but not in n, such as 9999999999, is refused by the error from_chars returns.
    if (mot.empty() || mot.size() > 10) {
        return false;
    }
    const auto [fin, erreur] = std::from_chars(mot.data(), mot.data() + mot.size(), n);
    // The whole word must be consumed: "12a" converts to 12 but stops at the a, so it is refused.
    return erreur == std::errc{} && fin == mot.data() + mot.size() && mot.front() != '+';
}

} // namespace

t_garde_lue reprendre_le_palmares(std::string_view texte, t_palmares &p) {
    // Cleared before the empty test, so that no kept text leaves an empty record and not what the
    // caller had in p.
    p = {};
    t_garde_lue r;
    if (texte.empty()) {
        return r;
    }
    t_refus_palmares refus;
    if (!lire_palmares(texte, p, refus)) {
        // Drops whatever the failed read may have put in p, so that a damaged text is not half
        // taken.
        p = {};
        r.mise_de_cote = true;
        r.message = "Le palmarès gardé ne se lit pas (" +
                    (refus.ligne > 0 ? "ligne " + std::to_string(refus.ligne) + " : " : "") +
                    refus.raison + ") : il est mis de côté, et un nouveau commence.";
    }
    return r;
}

t_garde_lue importer_le_palmares(std::string_view texte, t_palmares &p) {
    t_garde_lue r;
    // Read into a record of its own: p is touched only by the merge, once the whole text has been
    // accepted.
    t_palmares lu;
    t_refus_palmares refus;
    if (!lire_palmares(texte, lu, refus)) {
        r.mise_de_cote = true;
        r.message = "Ce fichier n'est pas un palmarès (" +
                    (refus.ligne > 0 ? "ligne " + std::to_string(refus.ligne) + " : " : "") +
                    refus.raison + ") ; rien n'a changé.";
        return r;
    }
    // What the import brings, not what the file holds: the same file twice brings nothing.
    const t_palmares avant = p;
    fusionner(p, lu);
    std::size_t n = 0;
    for (const auto &[code, exploit] : p.defis) {
        // A challenge counts when it was absent before the merge or when its entry differs from
        // the copy; an entry the merge left equal adds nothing.
        const auto a = avant.defis.find(code);
        n += a == avant.defis.end() || !(a->second == exploit) ? 1 : 0;
    }
    // An unsigned difference of sizes: it holds as long as fusionner takes no day out of p.
    const std::size_t jours = p.jours.size() - avant.jours.size();
    if (n == 0 && jours == 0) {
        r.message = "Ce palmarès est déjà tout entier ici : rien n'a changé.";
        return r;
    }
    std::string quoi;
    if (n > 0) {
        quoi = std::to_string(n) + (n > 1 ? " défis réussis nouveaux ou mieux réussis"
                                          : " défi réussi nouveau ou mieux réussi");
    }
    if (jours > 0) {
        quoi += (quoi.empty() ? "" : ", ") + std::to_string(jours) +
                (jours > 1 ? " jours du défi du jour de plus" : " jour du défi du jour de plus");
    }
    r.message = "Palmarès importé : " + quoi + ".";
    return r;
}

std::int32_t palmares_des_numeros(std::string_view lignes, const t_pack &pack, t_palmares &p) {
    std::int32_t repris = 0;
    while (!lignes.empty()) {
        // Without a newline find gives npos, brought back to the size: the last line is read too,
        // and remove_prefix never goes past the end.
        const std::size_t fin = std::min(lignes.find('\n'), lignes.size());
        std::string_view ligne = lignes.substr(0, fin);
        lignes.remove_prefix(std::min(fin + 1, lignes.size()));
        std::array<std::int32_t, 3> v{};
        std::size_t n = 0;
        bool lue = true;
        // Words are split at single spaces, so a doubled space makes an empty word, which entier
        // refuses. "7 4 -1" gives {7, 4, -1}; a fourth word stays in ligne and has the line left
        // out below.
        while (lue && !ligne.empty() && n < v.size()) {
            const std::size_t blanc = std::min(ligne.find(' '), ligne.size());
            lue = entier(ligne.substr(0, blanc), v[n++]);
            ligne.remove_prefix(std::min(blanc + 1, ligne.size()));
        }
        const auto [numero, coups, indices] = v;
        // The range of numero is checked here, before it serves as an index: number 7 reads
        // defis[6] and codes[6].
        if (!lue || n != 3 || !ligne.empty() || numero < 1 ||
            static_cast<std::size_t>(numero) > pack.defis.size() || indices < -1) {
            continue;
        }
        const t_defi &d = pack.defis[static_cast<std::size_t>(numero - 1)];
        const t_resolution r = resoudre(d);
        t_victoire victoire;
        victoire.code = pack.codes[static_cast<std::size_t>(numero - 1)];
        victoire.numero_du_pack = numero;
        victoire.coups = coups;
        victoire.par = static_cast<std::int32_t>(r.poses.size());
        // Kept within 1 to NIVEAUX even if resoudre gives a tier outside it.
        victoire.palier = std::clamp(r.difficulte, 1, NIVEAUX);
        // What was not kept then is not claimed now: an unknown count of hints is one, and no
        // win is known to be without fault.
        victoire.indices = indices < 0 ? 1 : indices;
        victoire.annulations = 1;
        // The par is the length of the solution found, so it means nothing without one. With a par
        // of 3, "7 2 0" is left out and "7 3 0" is noted; a negative count of moves falls here
        // too.
        if (r.solutions < 1 || coups < victoire.par) {
            continue;
        }
        noter(p, victoire);
        // Counts lines carried, not distinct challenges: two good lines for the same number count
        // twice.
        ++repris;
    }
    return repris;
}

std::string_view nom_de_la_mention(t_mention m) {
    switch (m) {
    case t_mention::reussi:
        break;
    case t_mention::au_par:
        return "au_par";
    case t_mention::sans_faute:
        return "sans_faute";
    }
    return "reussi";
}

// The faultless form leaves out the hints, since that mark already means none was used.
std::string texte_de_la_carte(const t_exploit &e) {
    const std::string indices = e.sans_indice ? ", sans indice" : ", avec indices";
    switch (e.mention) {
    case t_mention::reussi:
        break;
    case t_mention::au_par:
        return "✓ au par : " + texte_des_coups(e.coups) + indices;
    case t_mention::sans_faute:
        return "★ au par sans faute : " + texte_des_coups(e.coups);
    }
    return "✓ réussi en " + texte_des_coups(e.coups) + indices;
}

std::vector<std::string> lignes_du_palmares(const t_palmares &p, const t_date &aujourd_hui) {
    std::vector<std::string> lignes;
    // serie is called only with a valid date; otherwise a default t_serie stands in for the
    // streak.
    const t_serie s = date_valide(aujourd_hui) ? serie(p, aujourd_hui) : t_serie{};
    const auto jours = [](std::int32_t n) {
        return std::to_string(n) + (n > 1 ? " jours" : " jour");
    };
    // Three cases: a streak running, none running but one in the past, none yet. The longest shown
    // is at least the current one: with 5 now and 3 recorded, it says 5.
    lignes.push_back(s.actuelle > 0 ? "Série : " + jours(s.actuelle) + " (la plus longue : " +
                                          jours(std::max(s.actuelle, s.plus_longue)) + ")."
                     : s.plus_longue > 0
                         ? "Série : aucune en cours (la plus longue : " + jours(s.plus_longue) +
                               ") ; le défi du jour en commence une."
                         : "Série : aucune encore ; le défi du jour en commence une.");
    const t_bilan b = bilan(p);
    bool des_mentions = false;
    for (std::int32_t k = 0; k < NIVEAUX; ++k) {
        const auto i = static_cast<std::size_t>(k);
        if (b.reussis[i] == 0) {
            continue;
        }
        std::string l = std::string(nom_du_niveau(k + 1)) + " : " + std::to_string(b.reussis[i]) +
                        (b.reussis[i] > 1 ? " réussis" : " réussi");
        // Only the marks earned: "0 sans faute" would say nothing to a player.
        if (b.au_par[i] > 0) {
            l += ", dont " + std::to_string(b.au_par[i]) + " au par";
            // Nested under the par because a win without fault is also one at the par, so it is a
            // part of that count.
            if (b.sans_faute[i] > 0) {
                l += " et " + std::to_string(b.sans_faute[i]) + " sans faute";
            }
            des_mentions = true;
        }
        lignes.push_back(l + ".");
    }
    // The streak's line is always there, so a size of 1 means that no tier had a win. The legend
    // comes only if a mark it explains was shown.
    if (lignes.size() == 1) {
        lignes.push_back("Aucun défi réussi encore.");
    } else if (des_mentions) {
        lignes.push_back("Au par : en aussi peu de coups que possible ; sans faute : au par, sans "
                         "indice, annulation, retrait ni pose refusée.");
    }
    return lignes;
}

// reprendre_la_partie does the work and, when it refuses, has already put p back in free play;
// only the message is rewritten here, while e.raison stays as it was.
t_effet reprendre_la_partie_gardee(t_pilote &p, std::string_view texte) {
    t_effet e = reprendre_la_partie(p, texte);
    if (e.sorte == t_sorte_effet::defi_refuse) {
        std::string raison = e.raison;
        // The reason runs on into " ; elle est mise de côté", so its final periods go.
        while (!raison.empty() && raison.back() == '.') {
            raison.pop_back();
        }
        e.message = "La partie gardée n'a pas pu être reprise : " + raison +
                    " ; elle est mise de côté, et une nouvelle commence.";
    }
    return e;
}

std::string continuer_la_partie(std::string_view texte) {
    // The text is replayed on a pilot local to this call, so asking what could be continued leaves
    // the player's own game alone.
    t_pilote p;
    commencer(p);
    // The order matters: the prefix spares replaying a free game, then the replay sets p.defi and
    // its reussi, and p.defi is tested before it is read.
    if (!texte.starts_with("plateau-defi ") ||
        reprendre_la_partie(p, texte).sorte != t_sorte_effet::partie_reprise || !p.defi ||
        p.defi->reussi) {
        return {};
    }
    return "Continuer : " + nom_du_defi(*p.defi);
}

bool nom_de_fichier_garde(std::string_view nom, std::string &message) {
    // The first rule that matches gives the reason, and an empty one means the name is accepted,
    // with message left untouched. The length is in bytes, so accented letters weigh more than
    // one: 255 pass, 256 don't.
    const std::string_view pourquoi =
        nom.empty()                               ? "un nom de fichier n'est pas vide"
        : nom == "." || nom == ".."               ? "ce nom est celui d'un dossier"
        : nom.find('/') != std::string_view::npos ? "un nom de fichier ne contient pas de /"
        : nom.find('\0') != std::string_view::npos
            ? "un nom de fichier ne contient pas de caractère nul"
        : nom.size() > 255             ? "un nom de fichier a au plus 255 octets"
        : nom.starts_with(".plateau-") ? "ce nom est celui d'un fichier provisoire du programme"
                                       : "";
    if (pourquoi.empty()) {
        return true;
    }
    // Quoted through cite because a refused name may hold anything: a NUL shows as \x00, and a
    // name over the limit is cut short.
    message = "Le fichier gardé " + cite(nom) + " est écarté : " + std::string(pourquoi) + ".";
    return false;
}

std::string fichier_garde_illisible(std::string_view nom) {
    return "Le fichier gardé " + cite(nom) + " est écarté : son contenu ne se lit pas.";
}

std::string garde_mise_de_cote(std::string_view quoi, std::string_view raison) {
    // Without a reason the parentheses go too, so the sentence has no empty pair.
    return "Ce que le navigateur gardait pour " + std::string(quoi) + " ne se lit pas" +
           (raison.empty() ? std::string() : " (" + std::string(raison) + ")") +
           " : c'est mis de côté, et la page repart sans.";
}
