// The record of the challenges won and of the days' challenges: its text, read strictly, merged.
#include "palmares.h"

#include "defis/defis.h"

#include <algorithm>
#include <charconv>
#include <string>

namespace {

// Keeps the best of a player's wins and turns that record into text and back. A t_victoire enters
// through noter, which has mention_de grade it and folds it into the t_exploit of its code;
// fusionner folds two records the same way. texte_du_palmares gets its line order from the sorted
// map and set, and lire_palmares demands that order back. Both readers fill a local record and
// move it into the caller's only once the last line has passed. serie and bilan derive their
// figures from the record and store nothing in it.
constexpr std::string_view ENTETE = "plateau-defis 2\n";
constexpr std::string_view ENTETE_1 = "plateau-defis 1\n";

constexpr std::array<std::string_view, 3> MOTS_MENTION = {"reussi", "au-par", "sans-faute"};
constexpr std::string_view SANS_INDICE = "sans-indice";
constexpr std::string_view AVEC_INDICE = "avec-indice";

// A decimal count without sign or leading zero, from 1 to 2^31 - 1.
bool compte_lu(std::string_view texte, std::int32_t &n) {
    // from_chars would take a minus sign and leading zeros, so the first character is checked
    // apart: "07" and "-3" are refused here.
    if (texte.empty() || texte.front() < '1' || texte.front() > '9') {
        return false;
    }
    const auto [fin, erreur] = std::from_chars(texte.data(), texte.data() + texte.size(), n);
    // A count too large for 32 bits sets erreur, and text left over, as in "12x", leaves fin short
    // of the end.
    return erreur == std::errc{} && fin == texte.data() + texte.size() && n >= 1;
}

// The words of a line, split at single blanks; false when there are not exactly `n`.
template <std::size_t N>
bool mots(std::string_view ligne, std::array<std::string_view, N> &m) {
    for (std::size_t k = 0; k < N; ++k) {
        const std::size_t blanc = ligne.find(' ');
        const bool dernier = k + 1 == N;
        // A missing blank must coincide with the last word. With N = 2, "a" fails at k = 0 and "a
        // b c" at k = 1.
        if (dernier != (blanc == std::string_view::npos)) {
            return false;
        }
        m[k] = ligne.substr(0, blanc);
        if (m[k].empty()) {
            return false;
        }
        ligne.remove_prefix(dernier ? ligne.size() : blanc + 1);
    }
    return true;
}

// The challenge that a code carries, when the code is the canonical one of it.
bool code_canonique_lu(std::string_view code, t_defi &d) {
    std::string raison;
    // Encoding the challenge again and comparing refuses a second spelling of the same code, which
    // would otherwise become a second key in the map.
    return code.size() == LONGUEUR_CODE && ressemble_a_un_code(code) &&
           defi_du_code(code, d, raison) && code_du_defi(d) == code;
}

bool refuser_la_ligne(t_refus_palmares &refus, std::int32_t ligne, std::string raison) {
    refus = {ligne, std::move(raison)};
    return false;
}

// An exploit whose fields cannot all be true of one challenge's wins.
bool incoherent(const t_exploit &e) {
    // No win takes fewer moves than the par, both better marks need exactly the par, and
    // sans_faute also needs a win without a hint.
    return e.palier < 1 || e.palier > 5 || e.coups < e.par ||
           (e.mention != t_mention::reussi && e.coups != e.par) ||
           (e.mention == t_mention::sans_faute && !e.sans_indice);
}

// The text's lines, each without its end; false when the last has none.
template <typename F> bool pour_chaque_ligne(std::string_view texte, F &&f) {
    std::int32_t numero = 1; // the first line is the heading
    while (!texte.empty()) {
        const std::size_t fin = texte.find('\n');
        if (fin == std::string_view::npos) {
            // An unterminated tail is handed over as an empty line with the flag false; the
            // callback decides, and its answer ends the walk.
            return f(++numero, std::string_view{}, false);
        }
        if (!f(++numero, texte.substr(0, fin), true)) {
            return false;
        }
        texte.remove_prefix(fin + 1);
    }
    return true;
}

// Reads lines of a code and a count. Neither order nor uniqueness is required: wins of one
// challenge meet in noter, which keeps the fewest moves. Such a line holds neither par nor tier,
// so resoudre has to solve the challenge to find them.
bool lire_premiere_forme(std::string_view texte, t_palmares &p, t_refus_palmares &refus) {
    t_palmares lu;
    const bool ok = pour_chaque_ligne(texte, [&](std::int32_t n, std::string_view ligne,
                                                 bool entiere) {
        std::array<std::string_view, 2> m;
        std::int32_t coups = 0;
        t_defi d;
        std::string raison;
        if (!entiere || !mots(ligne, m) || !compte_lu(m[1], coups)) {
            return refuser_la_ligne(refus, n, "la ligne n'est pas « CODE COUPS »");
        }
        if (m[0].size() != LONGUEUR_CODE || !defi_du_code(m[0], d, raison)) {
            return refuser_la_ligne(refus, n, "ce code ne porte pas un défi");
        }
        const t_resolution r = resoudre(d);
        if (r.solutions < 1) {
            return refuser_la_ligne(refus, n, "ce défi n'a pas de solution");
        }
        t_victoire v;
        // The code is rebuilt from the challenge, so the record is keyed by the canonical form
        // even when the line was not written in it.
        v.code = code_du_defi(d);
        v.coups = coups;
        v.par = static_cast<std::int32_t>(r.poses.size());
        v.palier = std::clamp(r.difficulte, 1, 5);
        v.indices = 1; // not known: no claim of a win without one
        v.annulations = 1;
        if (v.coups < v.par) {
            return refuser_la_ligne(refus, n, "moins de coups que la solution la plus courte");
        }
        noter(lu, v);
        return true;
    });
    if (ok) {
        p = std::move(lu);
    }
    return ok;
}

} // namespace

// Moves at or under the par earn at least au_par. For a par of 8: 9 moves give reussi, 8 with one
// undo au_par, 8 with no hint and no fault sans_faute.
t_mention mention_de(const t_victoire &v) {
    if (v.coups > v.par) {
        return t_mention::reussi;
    }
    const bool faute = v.annulations > 0 || v.retraits > 0 || v.refus > 0;
    return v.indices == 0 && !faute ? t_mention::sans_faute : t_mention::au_par;
}

// The first win of a code is stored whole. Later ones better each field apart, so the kept exploit
// may mix wins: against a par of 8, 9 moves without a hint, then 8 with one, leave 8 moves, au_par
// and sans_indice true. palier and par stay those of the first.
bool noter(t_palmares &p, const t_victoire &v) {
    const t_exploit nouveau{v.coups, mention_de(v), v.indices == 0, v.palier, v.par};
    bool mieux = false;
    const auto [e, premier] = p.defis.try_emplace(v.code, nouveau);
    if (premier) {
        mieux = true;
    } else {
        t_exploit &x = e->second;
        const t_exploit avant = x;
        x.coups = std::min(x.coups, nouveau.coups);
        x.mention = std::max(x.mention, nouveau.mention);
        x.sans_indice = x.sans_indice || nouveau.sans_indice;
        mieux = !(x == avant);
    }
    if (v.du_jour) {
        // The insertion stands left of the || so that it runs even when mieux is already true; the
        // other way round a new day could be lost.
        mieux = p.jours.insert(v.jour).second || mieux;
    }
    return mieux;
}

// Merging takes minimum, maximum and or, so repeating it changes nothing more. For a code in both,
// dans keeps its own palier and par.
void fusionner(t_palmares &dans, const t_palmares &autre) {
    for (const auto &[code, e] : autre.defis) {
        const auto [ici, premier] = dans.defis.try_emplace(code, e);
        if (!premier) {
            ici->second.coups = std::min(ici->second.coups, e.coups);
            ici->second.mention = std::max(ici->second.mention, e.mention);
            ici->second.sans_indice = ici->second.sans_indice || e.sans_indice;
        }
    }
    dans.jours.insert(autre.jours.begin(), autre.jours.end());
}

std::string texte_du_palmares(const t_palmares &p) {
    std::string s(ENTETE);
    for (const auto &[code, e] : p.defis) {
        s += "defi ";
        s += code;
        s += " coups ";
        s += std::to_string(e.coups);
        s += " palier ";
        s += std::to_string(e.palier);
        s += " par ";
        s += std::to_string(e.par);
        s += ' ';
        s += MOTS_MENTION[static_cast<std::size_t>(e.mention) - 1];
        s += ' ';
        s += e.sans_indice ? SANS_INDICE : AVEC_INDICE;
        s += '\n';
    }
    for (const t_date &j : p.jours) {
        s += "jour ";
        s += texte_de_la_date(j);
        s += '\n';
    }
    return s;
}

bool lire_palmares(std::string_view texte, t_palmares &p, t_refus_palmares &refus) {
    if (texte.size() > TAILLE_MAX_PALMARES) {
        return refuser_la_ligne(refus, 0, "trop long pour être un palmarès");
    }
    if (texte.starts_with(ENTETE_1)) {
        return lire_premiere_forme(texte.substr(ENTETE_1.size()), p, refus);
    }
    if (!texte.starts_with(ENTETE)) {
        return refuser_la_ligne(refus, 1, "la première ligne n'est pas « plateau-defis 2 »");
    }
    t_palmares lu;
    const bool ok = pour_chaque_ligne(texte.substr(ENTETE.size()), [&](std::int32_t n,
                                                                        std::string_view ligne,
                                                                        bool entiere) {
        if (!entiere) {
            return refuser_la_ligne(refus, n, "la dernière ligne n'a pas de fin");
        }
        if (ligne.starts_with("jour ")) {
            t_date j;
            std::string pourquoi;
            if (!lire_date(ligne.substr(5), j, pourquoi)) {
                return refuser_la_ligne(refus, n, "ce n'est pas une date AAAA-MM-JJ");
            }
            // A day must come strictly after the last one kept, so a repeated day is refused too.
            if (!lu.jours.empty() && !(*lu.jours.rbegin() < j)) {
                return refuser_la_ligne(refus, n, "les jours ne sont pas dans l'ordre");
            }
            lu.jours.insert(lu.jours.end(), j);
            return true;
        }
        std::array<std::string_view, 10> m;
        t_exploit e;
        // Even positions up to 6 hold keywords and odd ones values; 8 and 9 are the mark and the
        // hint word. The counts are written straight into e.
        if (!mots(ligne, m) || m[0] != "defi" || m[2] != "coups" || m[4] != "palier" ||
            m[6] != "par" || !compte_lu(m[3], e.coups) || !compte_lu(m[5], e.palier) ||
            !compte_lu(m[7], e.par) || (m[9] != SANS_INDICE && m[9] != AVEC_INDICE)) {
            return refuser_la_ligne(refus, n,
                           "la ligne n'est pas « defi CODE coups N palier N par N MARQUE "
                           "INDICE »");
        }
        const auto mention = std::find(MOTS_MENTION.begin(), MOTS_MENTION.end(), m[8]);
        if (mention == MOTS_MENTION.end()) {
            return refuser_la_ligne(refus, n, "la mention n'est ni reussi, ni au-par, ni sans-faute");
        }
        // The enumeration starts at 1 and the table at 0: "au-par" is at index 1 and becomes 2,
        // au_par. Writing takes the same 1 off.
        e.mention = static_cast<t_mention>(mention - MOTS_MENTION.begin() + 1);
        e.sans_indice = m[9] == SANS_INDICE;
        if (!lu.jours.empty()) {
            return refuser_la_ligne(refus, n, "un défi après les jours");
        }
        if (!lu.defis.empty() && !(lu.defis.rbegin()->first < m[1])) {
            return refuser_la_ligne(refus, n, "les défis ne sont pas dans l'ordre de leurs codes");
        }
        t_defi d;
        if (!code_canonique_lu(m[1], d)) {
            return refuser_la_ligne(refus, n, "ce code ne porte pas un défi");
        }
        if (incoherent(e)) {
            return refuser_la_ligne(refus, n, "ces coups, ce palier, ce par et cette mention ne vont pas "
                                     "ensemble");
        }
        lu.defis.emplace_hint(lu.defis.end(), std::string(m[1]), e);
        return true;
    });
    if (ok) {
        p = std::move(lu);
    }
    return ok;
}

t_serie serie(const t_palmares &p, const t_date &aujourd_hui) {
    t_serie s;
    std::int64_t precedent = 0;
    std::int32_t course = 0;
    for (const t_date &j : p.jours) {
        const std::int64_t n = jours_depuis_1970(j);
        // Days numbered 10, 11, 12 and 14 give runs of 1, 2, 3 and 1, so plus_longue ends at 3.
        course = course > 0 && n == precedent + 1 ? course + 1 : 1;
        precedent = n;
        s.plus_longue = std::max(s.plus_longue, course);
    }
    // The run that reaches today, or yesterday while today's is still to win; a day after today
    // (a clock set back) neither starts nor breaks it.
    t_date j = aujourd_hui;
    // With wins on the 8th and 9th and today the 10th, counting starts from the 9th and gives 2;
    // with the 9th missing as well, the loop does not run and the streak is 0.
    if (!p.jours.contains(j)) {
        j = date_du_numero(jours_depuis_1970(j) - 1);
    }
    while (p.jours.contains(j)) {
        ++s.actuelle;
        j = date_du_numero(jours_depuis_1970(j) - 1);
    }
    return s;
}

t_bilan bilan(const t_palmares &p) {
    t_bilan b;
    for (const auto &[code, e] : p.defis) {
        // The clamp keeps the index within the five slots whatever tier the record holds.
        const auto k = static_cast<std::size_t>(std::clamp(e.palier, 1, 5) - 1);
        ++b.reussis[k];
        // A win without fault is counted here as well, so sans_faute is a part of au_par and not
        // an addition to it.
        b.au_par[k] += e.mention != t_mention::reussi ? 1 : 0;
        b.sans_faute[k] += e.mention == t_mention::sans_faute ? 1 : 0;
    }
    return b;
}
