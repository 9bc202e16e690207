// The file operations of the menu and their messages: saving the state, echoing a file's words.
#include "dialogue.h"

#include "console/console.h"
#include "fichiers/raisons.h"
#include "statefile/statefile.h"
#include "texte/citation.h"

#include <array>

namespace {

// Kept from one save or echo to the next, so that neither allocates after the first. A save to
// a device or to one of the program's own descriptors sends the prompts printed so far first.
t_ecriture_etat ecriture = [] {
    t_ecriture_etat e;
    e.fichiers.avant_flux = &vider_sortie;
    return e;
}();
std::array<char, std::size_t{1} << 16> tampon_mots;

} // namespace

std::int32_t generation_fichier_xml(std::string_view nom_fichier) {
    // A full disk may only show at the flush or the close: the save is done only when every
    // step succeeded.
    const t_resultat_ecriture r = ecrire_etat_xml(jeu, nom_fichier, ecriture);
    if (r.issue == t_issue_ecriture::faite) {
        return 1;
    }
    ecrire("Erreur lors de la generation fichier ");
    ecrire(nom_fichier);
    ecrire("\n\n");
    if (r.issue == t_issue_ecriture::ancien_perdu) {
        // The dialogue's message says no more than that the save failed; that the old file is
        // damaged must not go unsaid.
        std::string copie;
        ecrire_erreur(texte_local(
            "plateau: " + citer(nom_fichier) +
            ": la sauvegarde a echoue et l'ancien fichier n'a pas pu etre remis: " +
            raison_systeme(r.erreur) +
            (copie_gardee(nom_fichier, copie) ? "; l'etat d'avant est garde dans " + citer(copie)
                                              : std::string()) +
            "\n"));
    }
    return -1;
}

std::int32_t chargement_fichier_xml(std::string_view nom_fichier) {
    // Words go straight to the output, so a word of any length is echoed whole.
    const bool lu = parcourir_mots_fichier(
        nom_fichier, [](std::string_view morceau) { ecrire(morceau); }, tampon_mots);
    if (!lu) {
        ecrire("Erreur lors de la lecture du fichier ");
        ecrire(nom_fichier);
        ecrire("\n");
        return -1;
    }
    return 1;
}
