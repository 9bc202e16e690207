// The tools of the challenges that print and end: the search's answer and the code of a
// challenge, its picture, and the generator writing challenges and their pack.txt.
#include "commande.h"

#include "texte/citation.h"
#include "console/console.h"
#include "fichiers/raisons.h"
#include "defis/defis.h"
#include "ecran/ecran.h"
#include "ecran/calendrier.h"
#include "ecran/progres.h"
#include "fichiers/lecture.h"
#include "session/palmares.h"
#include "session/partage.h"
#include "session/pilote.h"
#include "images/images.h"
#include "statefile/statefile.h"
#include "fichiers/noms.h"
#include "fichiers/sauvegarde.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <optional>
#include <cstdint>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

namespace {

// "1 défi réussi", "2 défis réussis".
std::string compter(std::size_t n, std::string_view un, std::string_view plusieurs) {
    return std::to_string(n) + std::string(n > 1 ? plusieurs : un);
}

// A challenge named on the command line, or the line that refuses it (status 1): one challenge
// (a file, a code, a number of the pack that comes with the game), not a pack. `numero`, when
// asked, gets its number in that pack, 0 when it is none of it.
bool defi_nomme(const t_commande_lue &c, const char *nom, t_defi &d,
                std::int32_t *numero = nullptr) {
    t_defis_choisis choix;
    std::string raison;
    if (!choisir_les_defis(nom, c.sorte, choix, raison)) {
        dire_erreur("plateau: " + cite(nom) + ": " + raison);
        return false;
    }
    using t_quoi = t_defis_choisis::t_quoi;
    if (choix.quoi != t_quoi::un_defi && choix.quoi != t_quoi::defi_du_pack) {
        dire_erreur("plateau: " + cite(nom) + ": c'est un pack de " +
                    std::to_string(choix.pack.pack.defis.size()) +
                    " défis ; un seul défi se donne ici (un fichier, un code ou un numéro)");
        return false;
    }
    d = choix.defi;
    if (numero != nullptr) {
        *numero = choix.quoi == t_quoi::defi_du_pack ? choix.numero
                                                     : numero_dans_le_pack(pack_livre(), d);
    }
    return true;
}

// The challenge that the line names: DEFI, or with --jour the challenge of that day.
bool defi_de_la_ligne(const t_commande_lue &c, t_defi &d) {
    if (!c.jour) {
        return defi_nomme(c, c.defi, d);
    }
    if (!defi_du_jour(c.date, d)) {
        dire_erreur("plateau: le défi du jour " + texte_de_la_date(c.date) +
                    " n'a pas pu être fait");
        return false;
    }
    return true;
}

int resoudre_defi(const t_commande_lue &c) {
    t_defi d;
    if (!defi_de_la_ligne(c, d)) {
        return 1;
    }
    ecrire(texte_du_programme(c.mode == t_mode::code ? code_du_defi(d) + "\n"
                                                     : texte_resolution(resoudre(d))));
    return statut_final(0);
}

int image_du_defi(const t_commande_lue &c, const char *nom) {
    t_defi d;
    std::int32_t numero = 0;
    if (!defi_nomme(c, nom, d, &numero)) {
        return 1;
    }
    // Drawn as its code gives it back, so that every save of one challenge draws the same
    // (which tower is the first is none of it); numbered as in the pack, else as its file says.
    t_defi canonique;
    std::string raison;
    if (!defi_du_code(code_du_defi(d), canonique, raison)) {
        canonique = d; // none that the rules built fails to come back
    }
    const t_but but = but_du_defi(canonique);
    std::vector<t_marque_image> marques;
    for (std::int32_t m = 0; m < but.nombre_de_marques; ++m) {
        marques.push_back({but.marques[m].piece, but.marques[m].cases});
    }
    std::string svg;
    image_svg_defi(disposition(canonique), canonique.silhouette, marques,
                   numero > 0 ? numero : d.etat.niveau, resoudre(canonique).difficulte, svg);
    ecrire(svg);
    return statut_final(0);
}

// The challenges asked, written into the folder with their pack.txt; nothing written when a
// name they would take is there already.
int generer_des_defis(const t_commande_lue &c) {
    std::uint64_t nombre = 0;
    if (!entier(c.nombre, nombre) || nombre < 1 || nombre > 999) {
        return erreur_de_commande("--generer demande un nombre de défis de 1 à 999, pas " +
                                  cite(c.nombre));
    }
    const std::string dossier = c.dossier;
    std::error_code erreur;
    if (!std::filesystem::is_directory(dossier, erreur) &&
        !std::filesystem::create_directory(dossier, erreur)) {
        dire_erreur("plateau: " + citer(dossier) +
                    ": le dossier n'a pas pu être créé : " + raison_systeme(erreur.value()));
        return 1;
    }
    const auto n = static_cast<std::int32_t>(nombre);
    std::vector<std::string> chemins;
    for (std::int32_t k = 1; k <= n + 1; ++k) {
        // A state file does not carry its kind: its name does.
        const std::int32_t niveau = c.difficulte != 0 ? c.difficulte : difficulte_du_pack(k, n);
        const t_sorte sorte = c.sorte ? *c.sorte
                                      : SORTE_DU_NIVEAU[static_cast<std::size_t>(
                                            std::clamp(niveau, 1, NIVEAUX) - 1)];
        chemins.push_back((std::filesystem::path(dossier) /
                           (k <= n ? nom_de_fichier_defi(k, n, sorte) : std::string(NOM_DU_PACK)))
                              .string());
        if (nom_existe(chemins.back())) {
            dire_erreur("plateau: " + citer(chemins.back()) +
                        " existe déjà : aucun défi n'est écrit, rien n'est écrasé");
            return 1;
        }
    }
    const std::uint64_t graine =
        c.graine ? *c.graine
                 : static_cast<std::uint64_t>(
                       std::chrono::system_clock::now().time_since_epoch().count());
    const std::vector<t_defi> defis = generer_defis(n, c.difficulte, graine, 1, c.sorte);
    std::vector<std::string> codes;
    for (std::size_t k = 0; k < defis.size(); ++k) {
        const t_resultat_ecriture r = ecrire_etat_xml(defis[k].etat, chemins[k]);
        if (r.issue != t_issue_ecriture::faite) {
            dire_erreur("plateau: " + citer(chemins[k]) +
                        ": l'écriture a échoué : " + raison_systeme(r.erreur));
            return 1;
        }
        codes.push_back(code_du_defi(defis[k]));
    }
    const std::string entete = std::to_string(codes.size()) + " défis de plateau, du plus facile " +
                               "au plus difficile (graine " + std::to_string(graine) + ")";
    const t_resultat_ecriture r = remplacer_fichier(chemins.back(), texte_du_pack(codes, entete));
    if (r.issue != t_issue_ecriture::faite) {
        dire_erreur("plateau: " + citer(chemins.back()) +
                    ": l'écriture a échoué : " + raison_systeme(r.erreur));
        return 1;
    }
    if (defis.size() < static_cast<std::size_t>(n)) {
        dire_erreur("plateau: seulement " + std::to_string(defis.size()) + " défis sur " +
                    std::to_string(n) + " trouvés pour cette difficulté");
        return 1;
    }
    ecrire(texte_du_programme(std::to_string(n) + (n > 1 ? " défis écrits" : " défi écrit") +
                              " dans " + dossier + ", avec pack.txt (graine " +
                              std::to_string(graine) + ")\n"));
    return statut_final(0);
}

// The progress that the screen keeps, read as the screen reads it; what became of it said on
// standard error. False when it is nowhere to be kept.
bool progres_du_joueur(t_progres &p) {
    const std::string note = charger_progres(
        p, chemin_du_progres(std::getenv("XDG_STATE_HOME"), std::getenv("HOME")));
    if (!note.empty()) {
        dire_erreur("plateau: " + note);
    }
    return !p.chemin.empty();
}

// --progres: the record written out; --progres FICHIER: one taken in, read strictly, merged.
int progres(const t_commande_lue &c) {
    t_progres p;
    if (c.progres == nullptr) {
        progres_du_joueur(p);
        ecrire(texte_du_programme(texte_du_palmares(p.palmares)));
        return statut_final(0);
    }
    std::string octets;
    int erreur = 0;
    const t_lecture_reguliere lu =
        lire_fichier_regulier(c.progres, octets, TAILLE_MAX_PALMARES, erreur);
    if (lu != t_lecture_reguliere::lu) {
        dire_erreur("plateau: " + cite(c.progres) + ": " +
                    (lu == t_lecture_reguliere::absent       ? std::string("il n'existe pas")
                     : lu == t_lecture_reguliere::impossible ? raison_systeme(erreur)
                     : lu == t_lecture_reguliere::trop_long
                         ? std::string("trop long pour être un palmarès")
                         : std::string("ce n'est pas un fichier ordinaire")) +
                    " ; rien n'a changé");
        return 1;
    }
    t_palmares apporte;
    t_refus_palmares refus;
    if (!lire_palmares(octets, apporte, refus)) {
        dire_erreur("plateau: " + cite(c.progres) + ": " +
                    (refus.ligne > 0 ? "ligne " + std::to_string(refus.ligne) + ": " : "") +
                    refus.raison + " ; rien n'a changé");
        return 1;
    }
    if (!progres_du_joueur(p) || !p.gardable) {
        dire_erreur("plateau: les progrès ne peuvent pas être gardés ici ; rien n'a changé");
        return 1;
    }
    bool garde = false;
    const std::string message = ajouter_au_progres(p, apporte, garde);
    if (!garde) {
        dire_erreur("plateau: " + message);
        return 1;
    }
    if (!message.empty()) {
        dire_erreur("plateau: " + message);
    }
    ecrire(texte_du_programme(
        "Palmarès de " + std::string(c.progres) + " ajouté à " + p.chemin + " : " +
        compter(p.palmares.defis.size(), " défi réussi", " défis réussis") + ", " +
        compter(p.palmares.jours.size(), " jour du défi du jour", " jours du défi du jour") +
        ".\n"));
    return statut_final(0);
}

// --partager DEFI: the result of its best win, as a player shares it.
int partager(const t_commande_lue &c) {
    t_defi d;
    if (!defi_de_la_ligne(c, d)) {
        return 1;
    }
    t_progres p;
    progres_du_joueur(p);
    const std::optional<t_resultat> r = resultat_du_palmares(p.palmares, d, aujourd_hui_local());
    if (!r) {
        dire_erreur("plateau: " +
                    (c.jour ? "le défi du jour " + texte_de_la_date(c.date) : cite(c.defi)) +
                    ": ce défi n'est pas encore réussi ; rien à partager");
        return 1;
    }
    ecrire(texte_du_programme(texte_du_resultat(*r, "")));
    return statut_final(0);
}

} // namespace

int jouer_les_defis(const t_commande_lue &c) {
    t_defis_choisis choix;
    std::string raison;
    if (!choisir_les_defis(c.defi, c.sorte, choix, raison)) {
        dire_erreur("plateau: " + cite(c.defi != nullptr ? c.defi : "") + ": " + raison);
        return 1;
    }
    return jouer_des_defis_a_l_ecran(choix);
}

int outil_des_defis(const t_commande_lue &c) {
    switch (c.mode) {
    case t_mode::generer:
        return generer_des_defis(c);
    case t_mode::progres:
        return progres(c);
    case t_mode::partager:
        return partager(c);
    case t_mode::defi:
        return image_du_defi(c, c.defi);
    default:
        return resoudre_defi(c);
    }
}
