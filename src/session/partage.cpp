// The text of a result to share.
#include "partage.h"

#include <array>
#include <string>

// Builds the two-line text of a shared result: a line of figures, then a way to play the same
// challenge, as a link made with fragment_du_resultat when an address is given and as a command
// otherwise. A challenge of the day is named by its date in both lines, another by its code.
std::string_view nom_du_palier(std::int32_t palier) {
    constexpr std::array<std::string_view, 5> NOMS = {"facile", "moyen", "difficile", "expert",
                                                      "maître"};
    return palier >= 1 && palier <= 5 ? NOMS[static_cast<std::size_t>(palier - 1)] : "";
}

std::string fragment_du_resultat(const t_resultat &r) {
    return r.du_jour ? "#jour=" + texte_de_la_date(r.jour) : "#defi=" + r.code;
}

std::string texte_du_resultat(const t_resultat &r, std::string_view adresse) {
    constexpr std::string_view POINT = " · ";
    std::string s = r.du_jour ? "Défi du jour " + texte_de_la_date(r.jour) : "Défi " + r.code;
    if (!nom_du_palier(r.palier).empty()) {
        s += POINT;
        s += nom_du_palier(r.palier);
    }
    s += POINT;
    s += std::to_string(r.coups);
    s += r.coups > 1 ? " coups" : " coup";
    if (r.par > 0) {
        s += " (par " + std::to_string(r.par) + ")";
    }
    s += POINT;
    // A negative count means that there were hints but their number is unknown, as
    // resultat_du_palmares gives it.
    s += r.indices == 0   ? std::string("sans indice")
         : r.indices < 0  ? std::string("avec indice")
         : r.indices == 1 ? std::string("1 indice")
                          : std::to_string(r.indices) + " indices";
    if (r.du_jour && r.serie > 0) {
        s += POINT;
        s += "série " + std::to_string(r.serie);
    }
    s += '\n';
    if (!adresse.empty()) {
        // Whatever fragment the address already had is cut off; with no '#', find gives npos and
        // the whole address is kept.
        s += adresse.substr(0, adresse.find('#'));
        s += fragment_du_resultat(r);
    } else {
        s += r.du_jour ? "plateau --defi --jour " + texte_de_la_date(r.jour)
                       : "plateau --defi " + r.code;
    }
    s += '\n';
    return s;
}
