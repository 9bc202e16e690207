// Writing the state as XML: one element a line, tabs for indentation, no line end after the root.
#include "fichier_xml.h"

#include "console/texte.h"
#include "format.h"
#include "state/jeu.h"
#include "systeme.h"

namespace {

// The longest file, every number at its widest, takes under 13,000 bytes.
t_texte<16384> contenu;

// One line "<tabs><balise>value</balise>\n".
PLATEAU_SANS_SUIVI void element(std::string_view tabs, std::string_view balise,
                                std::int32_t valeur) {
    contenu.mettre(tabs);
    contenu.mettre("<");
    contenu.mettre(balise);
    contenu.mettre(">");
    contenu.mettre_nombre(valeur);
    contenu.mettre("</");
    contenu.mettre(balise);
    contenu.mettre(">\n");
}

void balise_piece(std::string_view ouverture, std::int32_t i) {
    contenu.mettre(ouverture);
    contenu.mettre_nombre(i);
    contenu.mettre(">\n");
}

} // namespace

PLATEAU_SANS_SUIVI std::string_view texte_etat_xml() {
    contenu.vider();
    contenu.mettre("<jeu>\n");
    for (std::int32_t i = 0; i < NOMBRE_PIECES; ++i) {
        const t_piece &p = jeu.piece[i];
        element("\t", "niveau", jeu.niveau);
        balise_piece("\t<piece", i);
        for (const t_element_piece &e : elements_piece) {
            if (e.champ == nullptr) {
                contenu.mettre("\t\t<nom>");
                contenu.mettre(p.nom);
                contenu.mettre("</nom>\n");
            } else {
                element("\t\t", e.balise, p.*e.champ);
            }
        }
        balise_piece("\t</piece", i);
    }
    contenu.mettre("\t<action>\n");
    for (const t_element_action &e : elements_action) {
        element("\t\t", e.balise, jeu.action.*e.champ);
    }
    contenu.mettre("\t</action>\n");
    contenu.mettre("</jeu>");
    return contenu.vue();
}

t_resultat_ecriture ecrire_etat_xml(std::string_view nom_fichier) {
    return remplacer_fichier(nom_fichier, texte_etat_xml());
}
