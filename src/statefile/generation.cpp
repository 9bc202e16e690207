// Writing the state as XML: one element a line, tabs for indentation, no line end after the root.
#include "fichier_xml.h"

#include "console/texte.h"
#include "format.h"
#include "state/jeu.h"
#include "systeme.h"

#include <array>
#include <cstddef>
#include <cstring>

namespace {

// The longest file, every number at its widest, takes under 13,000 bytes.
t_texte<16384> contenu;

// What surrounds the value on an element's line, "<tabs><balise>" and "</balise>\n", put together
// at compile time: a save then copies three pieces a line.
struct t_bornes {
    std::array<char, 80> octets{};
    std::size_t ouvrante = 0; // the opening's length; the closing follows it
    std::size_t taille = 0;
    std::string_view avant() const { return {octets.data(), ouvrante}; }
    std::string_view apres() const { return {octets.data() + ouvrante, taille - ouvrante}; }
};

constexpr t_bornes bornes(std::string_view tabs, std::string_view balise) {
    t_bornes b;
    for (const std::string_view morceau :
         {tabs, std::string_view("<"), balise, std::string_view(">")}) {
        for (const char c : morceau) {
            b.octets[b.taille++] = c;
        }
    }
    b.ouvrante = b.taille;
    for (const std::string_view morceau :
         {std::string_view("</"), balise, std::string_view(">\n")}) {
        for (const char c : morceau) {
            b.octets[b.taille++] = c;
        }
    }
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
PLATEAU_SANS_SUIVI void element(const t_bornes &b, std::int32_t valeur) {
    contenu.mettre(b.avant());
    contenu.mettre_nombre(valeur);
    contenu.mettre(b.apres());
}

void balise_piece(std::string_view ouverture, std::int32_t i) {
    contenu.mettre(ouverture);
    contenu.mettre_nombre(i);
    contenu.mettre(">\n");
}

// What the text was last made from: a save of an unchanged state, as when the same game is saved
// under several names, reuses it. Compared byte for byte, padding included, so that a difference
// there only makes the same text again.
struct t_source_du_texte {
    std::int32_t niveau;
    std::array<t_piece, NOMBRE_PIECES> pieces;
    t_action action;
};
t_source_du_texte source_du_texte;
bool texte_pret = false;

} // namespace

PLATEAU_SANS_SUIVI std::string_view texte_etat_xml() {
    if (texte_pret && source_du_texte.niveau == jeu.niveau &&
        std::memcmp(&source_du_texte.pieces, &jeu.piece, sizeof(jeu.piece)) == 0 &&
        std::memcmp(&source_du_texte.action, &jeu.action, sizeof(jeu.action)) == 0) {
        return contenu.vue();
    }
    source_du_texte.niveau = jeu.niveau;
    std::memcpy(&source_du_texte.pieces, &jeu.piece, sizeof(jeu.piece));
    std::memcpy(&source_du_texte.action, &jeu.action, sizeof(jeu.action));
    texte_pret = true;
    contenu.vider();
    contenu.mettre("<jeu>\n");
    for (std::int32_t i = 0; i < NOMBRE_PIECES; ++i) {
        const t_piece &p = jeu.piece[i];
        element(BORNES_NIVEAU, jeu.niveau);
        balise_piece("\t<piece", i);
        for (std::size_t e = 0; e < elements_piece.size(); ++e) {
            const t_bornes &b = BORNES_PIECE[e];
            if (elements_piece[e].champ == nullptr) {
                contenu.mettre(b.avant());
                contenu.mettre(p.nom);
                contenu.mettre(b.apres());
            } else {
                element(b, p.*elements_piece[e].champ);
            }
        }
        balise_piece("\t</piece", i);
    }
    contenu.mettre("\t<action>\n");
    for (std::size_t e = 0; e < elements_action.size(); ++e) {
        element(BORNES_ACTION[e], jeu.action.*elements_action[e].champ);
    }
    contenu.mettre("\t</action>\n");
    contenu.mettre("</jeu>");
    return contenu.vue();
}

t_resultat_ecriture ecrire_etat_xml(std::string_view nom_fichier) {
    return remplacer_fichier(nom_fichier, texte_etat_xml());
}
