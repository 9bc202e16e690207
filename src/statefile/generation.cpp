// Writing the state as XML: one element a line, tabs for indentation, no line end after the root.
#include "fichier_xml.h"

#include "console/console.h"
#include "state/jeu.h"
#include "systeme.h"

namespace {

// The longest file, every number at its widest, takes under 13,000 bytes.
t_texte<16384> contenu;

void mettre(std::string_view texte) { contenu.mettre(texte); }
void mettre_nombre(std::int32_t n) { contenu.mettre_nombre(n); }

// One line "<tabs><nom>value</nom>\n".
void element(std::string_view tabs, std::string_view nom, std::int32_t valeur) {
    mettre(tabs);
    mettre("<");
    mettre(nom);
    mettre(">");
    mettre_nombre(valeur);
    mettre("</");
    mettre(nom);
    mettre(">\n");
}

void composer() {
    contenu.vider();
    mettre("<jeu>\n");
    for (std::int32_t i = 0; i < NOMBRE_PIECES; ++i) {
        const t_piece &p = jeu.piece[i];
        element("\t", "niveau", jeu.niveau);
        mettre("\t<piece");
        mettre_nombre(i);
        mettre(">\n");
        element("\t\t", "id", p.id);
        mettre("\t\t<nom>");
        mettre(p.nom);
        mettre("</nom>\n");
        element("\t\t", "rotation", p.rotation);
        element("\t\t", "rotation_possible", p.rotation_possible);
        element("\t\t", "dans_le_jeu", p.dans_le_jeu);
        element("\t\t", "piece_de_depart", p.piece_de_depart);
        element("\t\t", "colonne", p.colonne);
        element("\t\t", "ligne", p.ligne);
        element("\t\t", "largeur", p.largeur);
        element("\t\t", "hauteur", p.hauteur);
        element("\t\t", "piece_solution", p.piece_solution);
        element("\t\t", "priorite_solution", p.priorite_solution);
        mettre("\t</piece");
        mettre_nombre(i);
        mettre(">\n");
    }
    mettre("\t<action>\n");
    element("\t\t", "choix_piece", jeu.action.choix_piece);
    element("\t\t", "choix_rotation", jeu.action.choix_rotation);
    element("\t\t", "choix_position_colonne", jeu.action.choix_position_colonne);
    element("\t\t", "choix_mode_de_jeu", jeu.action.choix_mode_de_jeu);
    element("\t\t", "choix_enlever_ou_ajouter_piece", jeu.action.choix_enlever_ou_ajouter_piece);
    mettre("\t</action>\n");
    mettre("</jeu>");
}

} // namespace

std::int32_t generation_fichier_xml(std::string_view nom_fichier) {
    const int f = ouvrir_en_ecriture(nom_fichier);
    bool reussi = f >= 0;
    if (reussi) {
        composer();
        reussi = ecrire_fichier(f, contenu.vue().data(), contenu.taille());
        // A full disk may only show at the close: the save is done only if that succeeds too.
        reussi = fermer_fichier(f) && reussi;
    }
    if (!reussi) {
        ecrire("Erreur lors de la generation fichier ");
        ecrire(nom_fichier);
        ecrire("\n\n");
        return -1;
    }
    return 1;
}
