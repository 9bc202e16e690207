// The challenge of the day: a date read and checked, its weekday, and the challenge that the
// generator makes from the date alone.
#include "defis.h"

#include <cstdint>
#include <string>

namespace {

// Century years count only when 400 divides them: 2000 has a 29 February, 2100 does not.
bool bissextile(std::int32_t annee) {
    return (annee % 4 == 0 && annee % 100 != 0) || annee % 400 == 0;
}

// `mois` must already be known to lie in 1 to 12, since it indexes the table; both callers test
// the month first.
std::int32_t jours_du_mois(std::int32_t annee, std::int32_t mois) {
    constexpr std::int32_t JOURS[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return mois == 2 && bissextile(annee) ? 29 : JOURS[mois - 1];
}

// A seed from the date alone, far from the pack's and from small seeds typed by hand.
constexpr std::uint64_t SEL_DU_JOUR = 0x6A6F7572u; // "jour"
constexpr std::uint64_t AUTRES_GRAINES = 8;

} // namespace

// Days since 1970-01-01 (the civil calendar's count, by eras of 400 years).
std::int64_t jours_depuis_1970(const t_date &d) {
    // The year is counted from March, so that a leap day falls at its very end; January and
    // February belong to the year before.
    const std::int64_t a = d.annee - (d.mois <= 2 ? 1 : 0);
    const std::int64_t ere = a / 400;
    const std::int64_t annee_de_l_ere = a - ere * 400;
    // March is 0 and February 11. The next line's (153 * m + 2) / 5 gives the days before month m:
    // 31 for April (m = 1), 306 for January (m = 10).
    const std::int64_t m = d.mois > 2 ? d.mois - 3 : d.mois + 9;
    const std::int64_t jour_de_l_annee = (153 * m + 2) / 5 + d.jour - 1;
    const std::int64_t jour_de_l_ere =
        annee_de_l_ere * 365 + annee_de_l_ere / 4 - annee_de_l_ere / 100 + jour_de_l_annee;
    // An era has 146097 days, and 719468 is what the sum gives for 1970-01-01: 4 * 146097 +
    // 135080, hence day 0.
    return ere * 146097 + jour_de_l_ere - 719468;
}

// The inverse of jours_depuis_1970, through the same years starting in March.
t_date date_du_numero(std::int64_t n) {
    n += 719468;
    const std::int64_t ere = n / 146097;
    const std::int64_t jour_de_l_ere = n - ere * 146097;
    // Takes the leap days out before dividing by 365. The last term matters only on the era's
    // final day: 146096 - 100 + 4 - 1 = 145999 gives year 399, where 146000 would give 400.
    const std::int64_t annee_de_l_ere =
        (jour_de_l_ere - jour_de_l_ere / 1460 + jour_de_l_ere / 36524 - jour_de_l_ere / 146096) /
        365;
    const std::int64_t jour_de_l_annee =
        jour_de_l_ere - (365 * annee_de_l_ere + annee_de_l_ere / 4 - annee_de_l_ere / 100);
    const std::int64_t m = (5 * jour_de_l_annee + 2) / 153;
    const std::int64_t mois = m < 10 ? m + 3 : m - 9;
    return {static_cast<std::int32_t>(annee_de_l_ere + ere * 400 + (mois <= 2 ? 1 : 0)),
            static_cast<std::int32_t>(mois),
            static_cast<std::int32_t>(jour_de_l_annee - (153 * m + 2) / 5 + 1)};
}

bool date_valide(const t_date &d) {
    // The month's test must come before jours_du_mois, which the && then skips for a bad month.
    return d.annee >= 1970 && d.annee <= 9999 && d.mois >= 1 && d.mois <= 12 && d.jour >= 1 &&
           d.jour <= jours_du_mois(d.annee, d.mois);
}

// `date` is written only on success; on failure `raison` holds the sentence to show.
bool lire_date(std::string_view texte, t_date &date, std::string &raison) {
    const bool forme = texte.size() == 10 && texte[4] == '-' && texte[7] == '-';
    std::int32_t valeurs[3] = {0, 0, 0};
    bool chiffres = forme;
    for (std::size_t k = 0; chiffres && k < texte.size(); ++k) {
        if (k == 4 || k == 7) {
            continue;
        }
        if (texte[k] < '0' || texte[k] > '9') {
            chiffres = false;
            break;
        }
        // Positions 0 to 3 feed the year, 5 and 6 the month, 8 and 9 the day.
        std::int32_t &v = valeurs[k < 4 ? 0 : k < 7 ? 1 : 2];
        v = v * 10 + (texte[k] - '0');
    }
    if (!chiffres) {
        raison = "une date s'écrit AAAA-MM-JJ, par exemple 2027-01-02";
        return false;
    }
    const t_date d{valeurs[0], valeurs[1], valeurs[2]};
    if (d.annee < 1970) {
        raison = "les défis du jour commencent le 1970-01-01";
        return false;
    }
    if (d.mois < 1 || d.mois > 12) {
        raison = "le mois va de 01 à 12";
        return false;
    }
    if (d.jour < 1 || d.jour > jours_du_mois(d.annee, d.mois)) {
        raison = "ce mois n'a que " + std::to_string(jours_du_mois(d.annee, d.mois)) + " jours";
        return false;
    }
    date = d;
    return true;
}

std::string texte_de_la_date(const t_date &d) {
    std::string s = std::to_string(d.annee);
    s.insert(0, s.size() < 4 ? 4 - s.size() : 0, '0');
    s += d.mois < 10 ? "-0" : "-";
    s += std::to_string(d.mois);
    s += d.jour < 10 ? "-0" : "-";
    s += std::to_string(d.jour);
    return s;
}

std::int32_t jour_de_la_semaine(const t_date &d) {
    // 1970-01-01 was a Thursday.
    return static_cast<std::int32_t>((jours_depuis_1970(d) + 3) % 7) + 1;
}

bool defi_du_jour(const t_date &date, t_defi &d) {
    if (!date_valide(date)) {
        return false;
    }
    const std::int32_t niveau =
        NIVEAU_DU_JOUR[static_cast<std::size_t>(jour_de_la_semaine(date) - 1)];
    // At most 99991231, which fits in 32 bits.
    const std::int32_t numero = date.annee * 10000 + date.mois * 100 + date.jour;
    // The day fills the high 32 bits. The retries add at most 7 << 16 to the low half, which never
    // carries, so two days cannot share a seed.
    const auto graine = static_cast<std::uint64_t>(jours_depuis_1970(date)) << 32 | SEL_DU_JOUR;
    // The generator's tries are bounded; another seed of the same day in the rare case they ran
    // out, so that every day has its challenge.
    for (std::uint64_t autre = 0; autre < AUTRES_GRAINES; ++autre) {
        const std::vector<t_defi> faits = generer_defis(1, niveau, graine + (autre << 16), numero);
        if (!faits.empty()) {
            d = faits.front();
            d.jour = static_cast<std::int32_t>(jours_depuis_1970(date)) + 1;
            return true;
        }
    }
    return false;
}
