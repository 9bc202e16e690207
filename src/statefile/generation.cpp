// Writing the state as XML: one element a line, tabs for indentation, no line end after the root.
#include "statefile.h"

#include "format.h"
#include "state/state.h"
#include "texte/sans_suivi.h"
#include "texte/texte.h"

#include <array>
#include <cstddef>
#include <memory>

namespace {

// What surrounds the value on an element's line, "<tabs><balise>" and "</balise>\n", put together
// at compile time: a save then copies three pieces a line.
struct t_bornes {
    t_texte_fixe<40> avant;
    t_texte_fixe<40> apres;
};

constexpr t_bornes bornes(std::string_view tabs, std::string_view balise) {
    t_bornes b;
    b.avant += tabs;
    b.avant += "<";
    b.avant += balise;
    b.avant += ">";
    b.apres += "</";
    b.apres += balise;
    b.apres += ">\n";
    return b;
}

constexpr t_bornes BORNES_NIVEAU = bornes("\t", "niveau");
constexpr auto BORNES_PIECE = [] {
    std::array<t_bornes, elements_piece.size()> t{};
    for (std::size_t e = 0; e < t.size(); ++e) {
        t[e] = bornes("\t\t", elements_piece[e].balise);
    }
    return t;
}();
constexpr auto BORNES_ACTION = [] {
    std::array<t_bornes, elements_action.size()> t{};
    for (std::size_t e = 0; e < t.size(); ++e) {
        t[e] = bornes("\t\t", elements_action[e].balise);
    }
    return t;
}();

// One line "<tabs><balise>value</balise>\n".
template <std::size_t N>
PLATEAU_SANS_SUIVI void element(t_texte<N> &t, const t_bornes &b, std::int32_t valeur) {
    t.mettre(b.avant.vue());
    t.mettre_nombre(valeur);
    t.mettre(b.apres.vue());
}

// A piece's lines, from "\t<pieceI>" to "\t</pieceI>". Made again at every save: kept from one
// save to the next, the pieces that had not changed saved 15,000 instructions of the 19 M that
// 10,000 turns of the dialogue take, which the benchmark does not need.
template <std::size_t N>
PLATEAU_SANS_SUIVI void mettre_piece(t_texte<N> &t, const t_piece &p, std::int32_t i) {
    t.mettre("\t<piece");
    t.mettre_nombre(i);
    t.mettre(">\n");
    for (std::size_t e = 0; e < elements_piece.size(); ++e) {
        const t_bornes &b = BORNES_PIECE[e];
        if (elements_piece[e].champ == nullptr) {
            t.mettre(b.avant.vue());
            t.mettre(nom_de(p));
            t.mettre(b.apres.vue());
        } else {
            element(t, b, p.*elements_piece[e].champ);
        }
    }
    t.mettre("\t</piece");
    t.mettre_nombre(i);
    t.mettre(">\n");
}

} // namespace

PLATEAU_SANS_SUIVI std::string_view texte_etat_xml(const t_jeu &j, t_ecriture_etat &ecriture) {
    t_texte<64> niveau;
    element(niveau, BORNES_NIVEAU, j.niveau);
    t_texte<16384> &contenu = ecriture.texte;
    contenu.vider();
    contenu.mettre("<jeu>\n");
    for (std::int32_t i = 0; i < NOMBRE_PIECES; ++i) {
        contenu.mettre(niveau.vue());
        mettre_piece(contenu, j.piece[i], i);
    }
    contenu.mettre("\t<action>\n");
    for (std::size_t e = 0; e < elements_action.size(); ++e) {
        element(contenu, BORNES_ACTION[e], j.action.*elements_action[e].champ);
    }
    contenu.mettre("\t</action>\n");
    contenu.mettre("</jeu>");
    return contenu.vue();
}

std::string texte_etat_xml(const t_jeu &j) {
    const auto e = std::make_unique<t_ecriture_etat>();
    return std::string(texte_etat_xml(j, *e));
}

t_resultat_ecriture ecrire_etat_xml(const t_jeu &j, std::string_view nom_fichier,
                                    t_ecriture_etat &e) {
    return remplacer_fichier(nom_fichier, texte_etat_xml(j, e), e.fichiers);
}

t_resultat_ecriture ecrire_etat_xml(const t_jeu &j, std::string_view nom_fichier) {
    const auto e = std::make_unique<t_ecriture_etat>();
    return ecrire_etat_xml(j, nom_fichier, *e);
}
